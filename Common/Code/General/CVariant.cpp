/*
 * Wraps a QVariant with a small set of kinds, conversions to the program's string type, and
 * ordering. GetKind() reduces the stored Qt type to one of those kinds, and the conversions and
 * comparisons branch on it. Comparing two variants converts the right one to the kind of the left
 * one before ordering them.
 */
#include "Common/Code/General/CVariant.h"

#include <QByteArray>
#include <QObject>

#include <cmath>
#include <string>

namespace Common
{
namespace
{
constexpr int kDoubleDecimals = 16;

CString FromWide(wchar_t const* text) { return text ? CString(std::wstring(text)) : CString(); }

// Needs nothing but operator<, so it serves int, double and bool alike; false orders before true.
template <class T> int Order(T const& a, T const& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Sixteen decimals, plus one for each power of ten a small magnitude lies below 0.1.
int DecimalsFor(double value)
{
    double magnitude = std::fabs(value);
    int decimals = kDoubleDecimals;
    // Zero has to leave here, since multiplying it by ten would never reach 0.1 and the loop
    // wouldn't end.
    if (magnitude == 0.0 || !std::isfinite(magnitude))
        return decimals;
    // For 0.005 two steps lead to 0.5, so 18 decimals are used and the leading zeroes don't cost
    // significant digits.
    while (magnitude < 0.1)
    {
        magnitude *= 10.0;
        ++decimals;
    }
    return decimals;
}
} // namespace

CVariant::CVariant() = default;
CVariant::CVariant(double value) : QVariant(value) {}
CVariant::CVariant(int value) : QVariant(value) {}
CVariant::CVariant(long long value) : QVariant(static_cast<qlonglong>(value)) {}
// Stored as an int, so GetKind() gives eInt and toString() "1" or "0"; operator=(bool) stores a
// real bool.
CVariant::CVariant(bool value) : QVariant(value ? 1 : 0) {}
// The cast stores a plain QString, which GetKind() recognises as eString. The comparison flag and
// buffers of the CString aren't kept.
CVariant::CVariant(CString const& value) : QVariant(static_cast<QString const&>(value)) {}
CVariant::CVariant(char const* value) : QVariant(QByteArray(value)) {}
// A null pointer is stored as an empty text, so the variant is still valid and of kind eString.
CVariant::CVariant(wchar_t const* value) : QVariant(static_cast<QString const&>(FromWide(value))) {}
CVariant::CVariant(QVariant const& other) : QVariant(other) {}
CVariant::CVariant(CVariant const& other) : QVariant(other) {}
CVariant::~CVariant() = default;

CVariant& CVariant::operator=(CVariant const& other)
{
    QVariant::operator=(other);
    return *this;
}

CVariant& CVariant::operator=(QVariant const& other)
{
    QVariant::operator=(other);
    return *this;
}

CVariant& CVariant::operator=(bool value)
{
    QVariant::operator=(QVariant(value));
    return *this;
}

CVariant& CVariant::operator=(int value)
{
    QVariant::operator=(QVariant(value));
    return *this;
}

CVariant& CVariant::operator=(double value)
{
    QVariant::operator=(QVariant(value));
    return *this;
}

CVariant& CVariant::operator=(long long value)
{
    QVariant::operator=(QVariant(static_cast<qlonglong>(value)));
    return *this;
}

CVariant& CVariant::operator=(CString const& value)
{
    QVariant::operator=(QVariant(static_cast<QString const&>(value)));
    return *this;
}

// Reads the bytes as UTF-8 and stores text; null gives an empty text.
CVariant& CVariant::operator=(char const* value) { return *this = CString(value); }

CVariant& CVariant::operator=(wchar_t const* value) { return *this = FromWide(value); }

CVariant::EKind CVariant::GetKind() const
{
    if (!isValid())
        return eInvalid;
    switch (typeId())
    {
    case QMetaType::QString:
        return eString;
    case QMetaType::Int:
        return eInt;
    case QMetaType::Bool:
        return eBool;
    case QMetaType::Double:
        return eDouble;
    case QMetaType::QByteArray:
        return eCString;
    case QMetaType::LongLong:
        return eLongLong;
    default:
        return eOther;
    }
}

double CVariant::GetDouble() const { return QVariant::toDouble(); }
int CVariant::GetInteger() const { return QVariant::toInt(); }
long long CVariant::GetLongLong() const { return QVariant::toLongLong(); }
bool CVariant::GetBoolean() const { return toBool(); }
CString CVariant::GetString() const { return toString(); }

bool CVariant::toBool() const
{
    if (GetKind() == eString)
    {
        CString const text(QVariant::toString());
        // Qt would take nearly any non-empty text, even "no", as true. Here the text must be one
        // of the known words: "yes" is true, while "no" and "2" are false.
        return text.IsBoolean() && text.ToBoolean();
    }
    return QVariant::toBool();
}

CString CVariant::toString() const
{
    switch (GetKind())
    {
    case eString:
        // The qualified call is needed: a plain toString() would call this method again without
        // end.
        return CString(QVariant::toString());
    case eInt:
        return CString::FromInteger(QVariant::toInt());
    case eBool:
        // Translated at each call, so the word depends on the translator installed at that moment.
        return CString(toBool() ? QObject::tr("true") : QObject::tr("false"));
    case eDouble:
    {
        double const value = QVariant::toDouble();
        // Format 'f' avoids exponents, and trailing zeroes stay: 2.5 reads "2.5000000000000000".
        return CString(QString::number(value, 'f', DecimalsFor(value)));
    }
    default:
        return CString();
    }
}

// The comparisons with a plain value first convert this variant to the type of the right-hand
// side, so the text "10" meets a number as 10.
bool CVariant::operator<(double value) const { return GetDouble() < value; }
bool CVariant::operator<=(double value) const { return GetDouble() <= value; }
bool CVariant::operator>(double value) const { return GetDouble() > value; }
bool CVariant::operator>=(double value) const { return GetDouble() >= value; }
bool CVariant::operator<(int value) const { return GetInteger() < value; }
bool CVariant::operator<=(int value) const { return GetInteger() <= value; }
bool CVariant::operator>(int value) const { return GetInteger() > value; }
bool CVariant::operator>=(int value) const { return GetInteger() >= value; }
// With false below true, < holds only for false against true, and <= fails only for true against
// false.
bool CVariant::operator<(bool value) const { return !toBool() && value; }
bool CVariant::operator<=(bool value) const { return !toBool() || value; }
bool CVariant::operator>(bool value) const { return toBool() && !value; }
bool CVariant::operator>=(bool value) const { return toBool() || !value; }
bool CVariant::operator<(CString const& value) const { return toString() < value; }
bool CVariant::operator<=(CString const& value) const { return QString::compare(toString(), value) <= 0; }
bool CVariant::operator>(CString const& value) const { return QString::compare(toString(), value) > 0; }
bool CVariant::operator>=(CString const& value) const { return QString::compare(toString(), value) >= 0; }
bool CVariant::operator<(wchar_t const* value) const { return *this < FromWide(value); }
bool CVariant::operator<=(wchar_t const* value) const { return *this <= FromWide(value); }
bool CVariant::operator>(wchar_t const* value) const { return *this > FromWide(value); }
bool CVariant::operator>=(wchar_t const* value) const { return *this >= FromWide(value); }

// Sets order to a negative, zero or positive value and returns true, or returns false and leaves
// order alone when the left kind has no ordering. The left kind decides the conversion: int 2
// against the text "10" compares 2 with 10 and gives -1.
bool CVariant::CompareWith(CVariant const& other, int& order) const
{
    switch (GetKind())
    {
    case eString:
    {
        CString const a = toString();
        CString const b = other.toString();
        order = a < b ? -1 : QString::compare(a, b);
        return true;
    }
    case eInt:
        order = Order(GetInteger(), other.GetInteger());
        return true;
    case eBool:
        order = Order(toBool(), other.toBool());
        return true;
    case eDouble:
        order = Order(GetDouble(), other.GetDouble());
        return true;
    default:
        return false;
    }
}

// When CompareWith() finds no ordering, all four operators return false, so >= can't be replaced
// by the negation of <.
bool CVariant::operator<(CVariant const& other) const
{
    int order = 0;
    return CompareWith(other, order) && order < 0;
}

bool CVariant::operator<=(CVariant const& other) const
{
    int order = 0;
    return CompareWith(other, order) && order <= 0;
}

bool CVariant::operator>(CVariant const& other) const
{
    int order = 0;
    return CompareWith(other, order) && order > 0;
}

bool CVariant::operator>=(CVariant const& other) const
{
    int order = 0;
    return CompareWith(other, order) && order >= 0;
}

} // namespace Common
