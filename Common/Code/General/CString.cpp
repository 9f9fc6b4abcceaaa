/*
 * Implements a Qt string that converts to and from the other text forms a caller may need, and
 * that can be ordered naturally. Incoming text is turned into UTF-16 by the constructors and
 * factories; outgoing text is either returned by value or lent from two buffers that the object
 * owns, one wide and one length-prefixed. Those buffers are rebuilt on each request and dropped on
 * assignment, so a borrowed pointer is short-lived. Every object also carries a flag, taken from a
 * static default at construction or copied from another string, that decides how operator< orders
 * it.
 */
#include "Common/Code/General/CString.h"

#include <QObject>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "Common/Code/General/CException.h"

namespace Common
{
namespace
{
constexpr char32_t kReplacementCharacter = 0xFFFD;
// The length prefix is a single unsigned byte, so 255 is the largest count it can hold.
constexpr int kMaxPascalLength = 255;

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// UTF-32 to UTF-16, reading up to the first zero unit. Characters beyond the 16-bit range
// become surrogate pairs; values that are no character become U+FFFD.
QString FromUtf32(std::wstring const& text)
{
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (wchar_t const unit : text)
    {
        char32_t c = static_cast<char32_t>(unit);
        if (c == 0)
            break;
        // A lone surrogate value is no character in UTF-32, and letting it through would leave
        // unpaired halves in the UTF-16 text.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = kReplacementCharacter;
        if (c >= 0x10000)
        {
            // The offset above 0x10000 has 20 bits: the upper ten go into the first unit and the
            // lower ten into the second. U+1F600 has the offset 0xF600, which gives 0xD83D and
            // 0xDE00.
            out.append(QChar(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10))));
            out.append(QChar(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))));
        }
        else
        {
            out.append(QChar(static_cast<char16_t>(c)));
        }
    }
    return out;
}

// UTF-16 to UTF-32, surrogate pairs combined; an unpaired surrogate becomes U+FFFD.
std::wstring ToUtf32(QString const& text)
{
    std::wstring out;
    out.reserve(static_cast<std::size_t>(text.size()));
    qsizetype const n = text.size();
    for (qsizetype i = 0; i < n; ++i)
    {
        char32_t const u = text.at(i).unicode();
        // The bounds test must come before at(i + 1), since a high surrogate may be the last unit.
        if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(text.at(i + 1).unicode()))
        {
            char32_t const low = text.at(i + 1).unicode();
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            // The low half is used up here as well; without this step the next round would see it
            // as unpaired and add U+FFFD.
            ++i;
        }
        else if (IsHighSurrogate(u) || IsLowSurrogate(u))
        {
            out += static_cast<wchar_t>(kReplacementCharacter);
        }
        else
        {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

// A null pointer becomes an empty text, so callers need not test for it.
QString FromCString(char const* text) { return text ? QString::fromUtf8(text) : QString(); }

// Compares two runs of digits by value without converting them, so their length can't overflow a
// number. The longer run wins; for equal lengths the first differing digit, kept in bias, decides.
// For "12" against "9" the bias is -1 after the first digit, but the second digit has no partner,
// so the result is +1. Leading zeroes must already be skipped, or they would count towards the
// length.
int RunCompare(CString const& a, int i, CString const& b, int j)
{
    int bias = 0;
    for (int k = 0;; ++k)
    {
        bool const xDigit = i + k < a.length() && a.at(i + k).isDigit();
        bool const yDigit = j + k < b.length() && b.at(j + k).isDigit();
        if (!xDigit && !yDigit)
            return bias;
        if (!xDigit)
            return -1;
        if (!yDigit)
            return +1;
        if (bias == 0)
        {
            QChar const x = a.at(i + k);
            QChar const y = b.at(j + k);
            if (x < y)
                bias = -1;
            else if (x > y)
                bias = +1;
        }
    }
}
} // namespace

// The default is read once, at construction; changing it later leaves existing strings as they
// are.
CString::CString() : m_naturalCompare(s_naturalCompareDefault) {}

CString::CString(char const* text) : QString(FromCString(text)), m_naturalCompare(s_naturalCompareDefault) {}

CString::CString(QString const& text) : QString(text), m_naturalCompare(s_naturalCompareDefault) {}

CString::CString(QString&& text) : QString(std::move(text)), m_naturalCompare(s_naturalCompareDefault) {}

// Copies the text and the comparison flag but not the conversion buffers, which the copy builds
// for itself when asked.
CString::CString(CString const& other) : QString(other), m_naturalCompare(other.m_naturalCompare) {}

CString::CString(CString&& other) noexcept
    : QString(std::move(static_cast<QString&>(other))), m_naturalCompare(other.m_naturalCompare)
{
}

// Ends at the first zero unit, even when the wide string is longer.
CString::CString(std::wstring const& text) : QString(FromUtf32(text)), m_naturalCompare(s_naturalCompareDefault)
{
}

CString::CString(unsigned short const* utf16)
    : QString(utf16 ? QString::fromUtf16(reinterpret_cast<char16_t const*>(utf16)) : QString()),
      m_naturalCompare(s_naturalCompareDefault)
{
}

// A null pointer gives an empty text whatever the count says.
CString::CString(QChar const* characters, unsigned int count)
    : QString(characters, characters ? static_cast<qsizetype>(count) : 0), m_naturalCompare(s_naturalCompareDefault)
{
}

// Like a C string, the bytes end at the first zero byte.
CString::CString(QByteArray const& bytes)
    : QString(QString::fromUtf8(bytes.constData(), qstrnlen(bytes.constData(), static_cast<uint>(bytes.size())))),
      m_naturalCompare(s_naturalCompareDefault)
{
}

CString::CString(QChar character) : QString(character), m_naturalCompare(s_naturalCompareDefault) {}

CString::~CString() = default;

CString& CString::operator=(CString const& other)
{
    if (this != &other)
    {
        // Ends the life of pointers lent earlier by wchar() and p_str(), which would otherwise go
        // on showing the old text.
        CleanupBuffers();
        QString::operator=(other);
        m_naturalCompare = other.m_naturalCompare;
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    if (this != &other)
    {
        CleanupBuffers();
        QString::operator=(std::move(static_cast<QString&>(other)));
        m_naturalCompare = other.m_naturalCompare;
    }
    return *this;
}

// Only the text is replaced; unlike assignment from a CString, this keeps the comparison flag.
CString& CString::operator=(QString const& text)
{
    CleanupBuffers();
    QString::operator=(text);
    return *this;
}

CString& CString::operator=(char const* text)
{
    CleanupBuffers();
    QString::operator=(FromCString(text));
    return *this;
}

CString CString::FromPascalString(unsigned char const* pascal)
{
    if (!pascal)
        return CString();
    int const length = pascal[0];
    char const* bytes = reinterpret_cast<char const*>(pascal + 1);
    // The length byte is an upper limit: a zero byte inside the text ends it earlier. Bytes are
    // read as ISO 8859-1, one character each, matching what p_str() writes.
    return CString(QString::fromLatin1(bytes, qstrnlen(bytes, static_cast<uint>(length))));
}

CString CString::FromInteger(int value) { return CString(QString::number(value, 10)); }

CString CString::FromFloat(float value, char format, int precision, bool trimZeroes)
{
    // Widening keeps the float's own rounding error, so 0.1f with format 'f' and ten decimals
    // reads "0.1000000015".
    return FromDouble(static_cast<double>(value), format, precision, trimZeroes);
}

CString CString::FromDouble(double value, char format, int precision, bool trimZeroes)
{
    CString text(QString::number(value, format, precision));
    if (trimZeroes)
        text.TrimZeroes();
    return text;
}

CString const& CString::Empty() { return s_emptyString(); }

CString const& CString::kEllipse()
{
    static CString const text("...");
    return text;
}

CString const& CString::kDoubleQuote()
{
    static CString const text("\"");
    return text;
}

CString const& CString::kSingleQuote()
{
    static CString const text("'");
    return text;
}

std::string CString::ToString() const { return toUtf8().toStdString(); }

// Goes through wchar(), so it replaces the buffer lent by an earlier wchar() call and stops at the
// first zero unit in the text.
std::wstring CString::ToWString() const { return std::wstring(wchar()); }

RezIvur::BString CString::ToBString() const
{
    return RezIvur::BString::FromUcs2Buffer(uc_str(), static_cast<std::size_t>(length()));
}

// Points into the string's own UTF-16 data instead of a separate buffer, so any change to the text
// can invalidate it.
unsigned short const* CString::uc_str() const { return reinterpret_cast<unsigned short const*>(utf16()); }

wchar_t const* CString::wchar() const
{
    m_wide.reset();
    std::wstring const wide = ToUtf32(*this);
    // One unit more than the text, for the closing zero; an empty text thus still yields a valid
    // pointer.
    m_wide = std::make_unique<wchar_t[]>(wide.size() + 1);
    std::copy(wide.begin(), wide.end(), m_wide.get());
    m_wide[wide.size()] = L'\0';
    return m_wide.get();
}

unsigned char const* CString::p_str() const
{
    // Tested before the old buffer is released, so a pointer from an earlier call survives the
    // exception.
    if (length() > kMaxPascalLength)
        throw CException(kErrorTooLongForPascalString(), CException::eNormal, CEXCEPTION_LOCATION);
    m_pascal.reset();
    QByteArray const bytes = toLatin1();
    auto const n = static_cast<std::size_t>(bytes.size());
    // Holds the length byte and the text with no closing zero: "abc" is stored as 3, 'a', 'b',
    // 'c'. Readers must rely on the length byte.
    m_pascal = std::make_unique<unsigned char[]>(n + 1);
    m_pascal[0] = static_cast<unsigned char>(n);
    std::memcpy(m_pascal.get() + 1, bytes.constData(), n);
    return m_pascal.get();
}

CString::ConstDataWrapper CString::toLocal8Bit() const { return ConstDataWrapper(QString::toLocal8Bit()); }

bool CString::IsNumeric() const
{
    bool ok = false;
    // Parses in the C locale whatever the user's settings: "1e5" is accepted, while "1,5" and an
    // empty text are not.
    toDouble(&ok);
    return ok;
}

// True for an empty text. The test runs per UTF-16 unit, so a letter stored as a surrogate pair
// fails it.
bool CString::IsAlphaNumeric() const
{
    for (QChar const c : *this)
    {
        if (!c.isLetterOrNumber())
            return false;
    }
    return true;
}

// Reports whether a character lies beyond ASCII, that is above 0x7F.
bool CString::IsUnicode() const
{
    for (QChar const c : *this)
    {
        if (c.unicode() > 0x7F)
            return true;
    }
    return false;
}

bool CString::IsQuoted(CString const& quote) const
{
    if (quote.isEmpty() || length() < 2)
        return false;
    QChar const q = quote.at(0);
    return at(0) == q || at(length() - 1) == q;
}

// Goes by digit value, so the zeroes of other scripts count as well as '0'.
bool CString::IsZero(QChar const& c) { return c.isDigit() && c.digitValue() == 0; }

bool CString::IsSpaceOrZero(QChar const& c) { return c.isSpace() || IsZero(c); }

bool CString::IsBoolean() const
{
    // The words are stored in upper case, so raising the text makes the match ignore case.
    // Surrounding spaces aren't trimmed, so " yes" is no match.
    QString const upper = toUpper();
    for (CString const* word : {&kBooleanT(), &kBooleanTrue(), &kBooleanPoundTrue(), &kBooleanY(), &kBooleanYes(),
                                &kBoolean1(), &kBooleanF(), &kBooleanFalse(), &kBooleanPoundFalse(), &kBooleanN(),
                                &kBooleanNo(), &kBoolean0()})
    {
        if (upper == *word)
            return true;
    }
    return false;
}

// False means either a word for false or a text that is no boolean at all; call IsBoolean() first
// where the difference matters.
bool CString::ToBoolean() const
{
    QString const upper = toUpper();
    for (CString const* word :
         {&kBooleanY(), &kBooleanYes(), &kBooleanT(), &kBooleanTrue(), &kBooleanPoundTrue(), &kBoolean1()})
    {
        if (upper == *word)
            return true;
    }
    return false;
}

void CString::RemoveTrailingCharacters(CString const& trailing, CString const& separator)
{
    // Without the separator nothing is cut, which protects whole numbers: with "0" and "." the
    // text "100" stays, "1.500" becomes "1.5" and "2.00" becomes "2".
    if (separator.isEmpty() || !contains(separator, Qt::CaseSensitive))
        return;
    if (!trailing.isEmpty())
    {
        while (endsWith(trailing, Qt::CaseSensitive))
            chop(1);
    }
    if (endsWith(separator, Qt::CaseSensitive))
        chop(1);
}

void CString::TrimZeroes()
{
    qsizetype const point = lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return;
    qsizetype end = length();
    // Stops at the point, so zeroes before it are kept. "1.500" ends as "1.5"; for "2.000" the end
    // meets the point, which is then dropped too, leaving "2".
    while (end - 1 > point && at(end - 1) == QLatin1Char('0'))
        --end;
    if (end - 1 == point)
        truncate(point);
    else
        truncate(end);
}

CString CString::substr(int start, int count) const
{
    // Any negative count means the rest of the text.
    CString result(mid(start, count < 0 ? -1 : count));
    // The new string was built with the static default, so the flag has to be carried over by
    // hand.
    result.m_naturalCompare = m_naturalCompare;
    return result;
}

// A maximum shorter than the filler leaves only the filler, never negative counts.
CString CString::GetClipped(int maxLength, EClipLocation location, CString const& filler) const
{
    CString result(*this);
    int const n = static_cast<int>(length());
    if (n <= maxLength)
        return result;
    int const k = std::max(0, maxLength - static_cast<int>(filler.length()));
    switch (location)
    {
    case eClipStart:
        result = CString(filler + right(k));
        break;
    case eClipMiddle:
    {
        // Both ends get the same share, so an odd remainder loses one character. Ten characters
        // "abcdefghij" clipped to 8 with "..." leave k = 5 and h = 2, giving "ab...ij", 7 long.
        int const h = k / 2;
        result = CString(left(h) + filler + right(h));
        break;
    }
    case eClipEnd:
        result = CString(left(k) + filler);
        break;
    default:
        break;
    }
    result.m_naturalCompare = m_naturalCompare;
    return result;
}

// Splits at exact, case-sensitive matches of the whole delimiter and drops empty tokens: "a,,b"
// with "," gives "a" and "b". An empty delimiter gives no tokens, not the whole text.
std::vector<CString> CString::Tokenize(CString delimiter) const
{
    std::vector<CString> tokens;
    qsizetype const d = delimiter.length();
    if (d == 0)
        return tokens;
    qsizetype const n = length();
    qsizetype s = 0;
    qsizetype p = 0;
    while (p + d <= n)
    {
        if (QStringView(*this).mid(p, d) == delimiter)
        {
            if (p > s)
                tokens.emplace_back(mid(s, p - s));
            // Skips the whole delimiter, so matches can't overlap.
            p += d;
            s = p;
        }
        else
        {
            ++p;
        }
    }
    if (s < n)
        tokens.emplace_back(mid(s));
    return tokens;
}

// The result takes the static comparison default, not this string's flag; simplified() does the
// same.
CString CString::toLower() const { return CString(QString::toLower()); }

CString CString::simplified() const { return CString(QString::simplified()); }

QStringList CString::split(char separator) const
{
    return QString::split(QChar::fromLatin1(separator), Qt::SkipEmptyParts);
}

// The flag of the left operand alone picks the order. Natural order also ignores case, so texts
// that differ only in case count as equal there.
bool CString::operator<(CString const& other) const
{
    if (m_naturalCompare)
        return strnatcmp(*this, other, true) < 0;
    return QString::compare(*this, other, Qt::CaseSensitive) < 0;
}

// Walks both texts together, skipping spaces and zeroes before each compared character and
// weighing digit runs by value. "a10" comes after "a9", and "007" equals "7", so a result of 0
// doesn't mean that the texts are identical.
int CString::strnatcmp(CString const& a, CString const& b, bool foldCase)
{
    int const na = static_cast<int>(a.length());
    int const nb = static_cast<int>(b.length());
    if (na == 0)
        return nb == 0 ? 0 : -1;
    if (nb == 0)
        return +1;
    int i = 0;
    int j = 0;
    while (i < na)
    {
        if (j >= nb)
            return +1;
        while (i < na && IsSpaceOrZero(a.at(i)))
            ++i;
        while (j < nb && IsSpaceOrZero(b.at(j)))
            ++j;
        // Skipping may have used up either text, and at() must not be called past the end.
        if (i >= na)
            return j >= nb ? 0 : -1;
        if (j >= nb)
            return +1;
        QChar ca = a.at(i);
        QChar cb = b.at(j);
        if (ca.isDigit() && cb.isDigit())
        {
            // A result of 0 means equal runs; the walk then continues through them digit by digit.
            int const runs = RunCompare(a, i, b, j);
            if (runs != 0)
                return runs;
        }
        if (ca.isNull() && cb.isNull())
        {
            std::wstring const wa = ToUtf32(a);
            std::wstring const wb = ToUtf32(b);
            int const r = std::wcscmp(wa.c_str(), wb.c_str());
            return r < 0 ? -1 : (r > 0 ? +1 : 0);
        }
        if (foldCase)
        {
            ca = ca.toUpper();
            cb = cb.toUpper();
        }
        if (ca < cb)
            return -1;
        if (ca > cb)
            return +1;
        ++i;
        ++j;
    }
    // The first text is used up. Whatever remains of the second puts it later, even a zero: "a"
    // comes before "a0".
    return j >= nb ? 0 : -1;
}

int CString::naturalCompare(CString const& other, bool foldCase) const { return strnatcmp(*this, other, foldCase); }

// Const because the buffers are mutable caches and not part of the text.
void CString::CleanupBuffers() const
{
    m_wide.reset();
    m_pascal.reset();
}

CString const& s_emptyString()
{
    static CString const text;
    return text;
}

// Defines an accessor around a function-local static, whose initialisation on first call is
// thread-safe in C++. The returned reference stays valid until static destruction.
#define ORVELLA_STRING_CONSTANT(name, literal)                                                                       \
    CString const& name()                                                                                            \
    {                                                                                                                \
        static CString const text(literal);                                                                          \
        return text;                                                                                                 \
    }

ORVELLA_STRING_CONSTANT(kBooleanT, "T")
ORVELLA_STRING_CONSTANT(kBooleanTrue, "TRUE")
ORVELLA_STRING_CONSTANT(kBooleanPoundTrue, "#TRUE")
ORVELLA_STRING_CONSTANT(kBooleanY, "Y")
ORVELLA_STRING_CONSTANT(kBooleanYes, "YES")
ORVELLA_STRING_CONSTANT(kBoolean1, "1")
ORVELLA_STRING_CONSTANT(kBooleanF, "F")
ORVELLA_STRING_CONSTANT(kBooleanFalse, "FALSE")
ORVELLA_STRING_CONSTANT(kBooleanPoundFalse, "#FALSE")
ORVELLA_STRING_CONSTANT(kBooleanN, "N")
ORVELLA_STRING_CONSTANT(kBooleanNo, "NO")
ORVELLA_STRING_CONSTANT(kBoolean0, "0")

#undef ORVELLA_STRING_CONSTANT

CString const& kErrorTooLongForPascalString()
{
    // Translated once, on first use; a translator installed later doesn't change it.
    static CString const text(QObject::tr("[Internal Error]: Pascal strings cannot be longer than 255 characters."));
    return text;
}

} // namespace Common
