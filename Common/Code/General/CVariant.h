#pragma once

#include <QVariant>

#include "Common/Code/General/CString.h"

namespace Common
{

// A number, flag or text with the system's own rules for text and boolean values (the boolean
// words of CString) and comparisons against plain values. The kinds keep the numbering of the
// original variant type, whatever Qt numbers them now.
class CVariant : public QVariant
{
public:
    enum EKind
    {
        eInvalid = 0,
        eString = 3,
        eInt = 16,
        eBool = 18,
        eDouble = 19,
        eCString = 20, // 8-bit text made from a C string; it has no text form here
        eLongLong = 33,
        eOther = -1
    };

    CVariant();
    CVariant(double value);
    CVariant(int value);
    CVariant(long long value);
    // Makes an Int variant holding 0 or 1 (assigning a bool afterwards makes a Bool variant).
    CVariant(bool value);
    CVariant(CString const& value);
    CVariant(char const* value);
    CVariant(wchar_t const* value);
    CVariant(QVariant const& other);
    CVariant(CVariant const& other);
    virtual ~CVariant();

    // Assignment makes the variant of the assigned kind, whatever it held before.
    CVariant& operator=(CVariant const& other);
    CVariant& operator=(QVariant const& other);
    CVariant& operator=(bool value);
    CVariant& operator=(int value);
    CVariant& operator=(double value);
    CVariant& operator=(long long value);
    CVariant& operator=(CString const& value);
    CVariant& operator=(char const* value);
    CVariant& operator=(wchar_t const* value);

    EKind GetKind() const;

    double GetDouble() const;
    int GetInteger() const;
    long long GetLongLong() const;
    bool GetBoolean() const;
    CString GetString() const;
    bool toBool() const;
    CString toString() const;

    operator double() const { return GetDouble(); }
    operator int() const { return GetInteger(); }
    operator long long() const { return GetLongLong(); }
    operator bool() const { return GetBoolean(); }
    operator CString() const { return GetString(); }

    bool operator<(double value) const;
    bool operator<=(double value) const;
    bool operator>(double value) const;
    bool operator>=(double value) const;
    bool operator<(int value) const;
    bool operator<=(int value) const;
    bool operator>(int value) const;
    bool operator>=(int value) const;
    bool operator<(bool value) const;
    bool operator<=(bool value) const;
    bool operator>(bool value) const;
    bool operator>=(bool value) const;
    bool operator<(CString const& value) const;
    bool operator<=(CString const& value) const;
    bool operator>(CString const& value) const;
    bool operator>=(CString const& value) const;
    bool operator<(char const* value) const { return *this < CString(value); }
    bool operator<=(char const* value) const { return *this <= CString(value); }
    bool operator>(char const* value) const { return *this > CString(value); }
    bool operator>=(char const* value) const { return *this >= CString(value); }
    bool operator<(wchar_t const* value) const;
    bool operator<=(wchar_t const* value) const;
    bool operator>(wchar_t const* value) const;
    bool operator>=(wchar_t const* value) const;
    // The kind of this variant decides how both are read; other kinds never compare.
    bool operator<(CVariant const& other) const;
    bool operator<=(CVariant const& other) const;
    bool operator>(CVariant const& other) const;
    bool operator>=(CVariant const& other) const;

private:
    // Negative, zero or positive; false when the kind of this variant does not compare.
    bool CompareWith(CVariant const& other, int& order) const;
};

} // namespace Common
