#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "Platform/RezIvur/BString.h"

namespace Common
{

// The system's one string type: Qt text that can hand itself to the coordinate platform
// (32-bit wide), the standard library, the host (UTF-16 and length-prefixed records) and the
// C runtime.
//
// 8-bit forms: the C-string and byte-array constructors, ToString() and toLocal8Bit() use UTF-8
// (the file-system and C-runtime encoding here); the length-prefixed copy holds one byte per
// character (ISO 8859-1, '?' for others) so that its length byte counts characters.
class CString : public QString
{
public:
    enum EClipLocation : int
    {
        eClipStart = 0,
        eClipMiddle = 1,
        eClipEnd = 2
    };

    // Holds an 8-bit byte string; the bytes live as long as the holder.
    class ConstDataWrapper
    {
    public:
        explicit ConstDataWrapper(QByteArray bytes) : m_bytes(std::move(bytes)) {}
        char const* data() const { return m_bytes.constData(); }
        operator char const*() const { return m_bytes.constData(); }
        int length() const { return static_cast<int>(m_bytes.size()); }
        QByteArray const& bytes() const { return m_bytes; }

    private:
        QByteArray m_bytes;
    };

    CString();
    CString(char const* text);
    CString(QString const& text);
    CString(QString&& text);
    CString(CString const& other);
    CString(CString&& other) noexcept;
    CString(std::wstring const& text);
    CString(unsigned short const* utf16);
    CString(QChar const* characters, unsigned int count);
    CString(QByteArray const& bytes);
    CString(QChar character);
    virtual ~CString();

    CString& operator=(CString const& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(QString const& text);
    CString& operator=(char const* text);
    using QString::operator=;

    static CString FromPascalString(unsigned char const* pascal);
    static CString FromInteger(int value);
    static CString FromFloat(float value, char format, int precision, bool trimZeroes);
    static CString FromDouble(double value, char format, int precision, bool trimZeroes);

    static CString const& Empty();
    static CString const& kEllipse();
    static CString const& kDoubleQuote();
    static CString const& kSingleQuote();

    static void SetUseNaturalComparisonDefault(bool use) { s_naturalCompareDefault = use; }
    static bool GetUseNaturalComparisonDefault() { return s_naturalCompareDefault; }

    // Conversions out.
    std::string ToString() const;
    std::wstring ToWString() const;
    RezIvur::BString ToBString() const;
    unsigned short const* uc_str() const;
    // Zero-terminated UTF-32 copy; valid until the next wchar(), an assignment or destruction.
    wchar_t const* wchar() const;
    // Length byte then the text; valid until the next p_str(), an assignment or destruction.
    // Throws CException for texts longer than 255 characters.
    unsigned char const* p_str() const;
    ConstDataWrapper toLocal8Bit() const;

    // Queries.
    bool IsNumeric() const;
    bool IsAlphaNumeric() const;
    bool IsUnicode() const;
    bool IsQuoted(CString const& quote) const;
    static bool IsZero(QChar const& c);
    static bool IsSpaceOrZero(QChar const& c);
    bool IsBoolean() const;
    bool ToBoolean() const;
    bool UsesNaturalComparison() const { return m_naturalCompare; }

    // Editing and derived texts.
    void SetUseNaturalComparison(bool use) { m_naturalCompare = use; }
    void RemoveTrailingCharacters(CString const& trailing, CString const& separator);
    void TrimZeroes();
    CString substr(int start, int count = -1) const;
    CString GetClipped(int maxLength, EClipLocation location, CString const& filler) const;
    std::vector<CString> Tokenize(CString delimiter) const;
    CString toLower() const;
    CString simplified() const;
    QStringList split(char separator) const;
    using QString::split;

    // Comparison.
    bool operator<(CString const& other) const;
    static int strnatcmp(CString const& a, CString const& b, bool foldCase);
    int naturalCompare(CString const& other, bool foldCase) const;

    void CleanupBuffers() const;

private:
    static inline bool s_naturalCompareDefault = false;

    mutable std::unique_ptr<wchar_t[]> m_wide;
    mutable std::unique_ptr<unsigned char[]> m_pascal;
    bool m_naturalCompare;
};

// Shared texts of the string unit. Each is built on first use, so no other unit's static
// initialisation depends on the order in which units are loaded.
CString const& s_emptyString();
CString const& kBooleanT();
CString const& kBooleanTrue();
CString const& kBooleanPoundTrue();
CString const& kBooleanY();
CString const& kBooleanYes();
CString const& kBoolean1();
CString const& kBooleanF();
CString const& kBooleanFalse();
CString const& kBooleanPoundFalse();
CString const& kBooleanN();
CString const& kBooleanNo();
CString const& kBoolean0();
CString const& kErrorTooLongForPascalString();

} // namespace Common
