/*
 * Converts between the wide string and its 8-bit and 16-bit forms. Narrow text enters through
 * DecodeUtf8 or FromLatin1 and 16-bit text through FromUcs2Buffer; ToUtf8 and ToUtf16 lead back
 * out, putting U+FFFD for values that have no valid encoding. Ascii and Utf8 keep their last
 * result inside the string so that they can hand out a raw pointer, and assignment drops these
 * copies. Case and white-space operations work one character at a time through the C library.
 */
#include "Platform/RezIvur/BString.h"

#include "Platform/RezIvur/BLogger.h"

#include <cstdarg>
#include <cwctype>

namespace RezIvur
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c)
{
    // Surrogates and values above U+10FFFF have no UTF-8 form, so they are replaced before the
    // length is chosen.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        // The lead byte holds the top bits and each later byte six more: U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes UTF-8; a byte that does not start a valid sequence is taken as ISO 8859-1,
// so 8-bit text from old files is never lost.
std::wstring DecodeUtf8(std::string const& in)
{
    std::wstring out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size())
    {
        // Read as unsigned, since a signed char would make bytes from 0x80 up negative and they
        // would pass the test below.
        unsigned char const b = static_cast<unsigned char>(in[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80)
        {
            out += static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0)
        {
            extra = 1;
            c = b & 0x1F;
        }
        else if ((b & 0xF0) == 0xE0)
        {
            extra = 2;
            c = b & 0x0F;
        }
        else if ((b & 0xF8) == 0xF0)
        {
            extra = 3;
            c = b & 0x07;
        }
        // A byte that starts no sequence leaves extra at 0 and is invalid here, as is a sequence
        // cut off by the end of the text.
        bool valid = extra > 0 && i + extra < in.size();
        for (int k = 1; valid && k <= extra; ++k)
        {
            unsigned char const cont = static_cast<unsigned char>(in[i + k]);
            if ((cont & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (cont & 0x3F);
        }
        // The smallest value that needs each number of extra bytes, which rejects overlong forms:
        // C0 80 decodes to 0, below 0x80, and so becomes two characters, U+00C0 and U+0080.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (valid && (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (valid)
        {
            out += static_cast<wchar_t>(c);
            i += static_cast<std::size_t>(extra) + 1;
        }
        else
        {
            // Only one byte is consumed, so the next one can still start a sequence of its own: E9
            // 41 gives U+00E9 and then A.
            out += static_cast<wchar_t>(b);
            ++i;
        }
    }
    return out;
}
} // namespace

BString::BString(wchar_t const* text) : std::wstring(text ? text : L"") {}
BString::BString(std::wstring const& text) : std::wstring(text) {}
BString::BString(std::wstring&& text) : std::wstring(std::move(text)) {}
BString::BString(char const* utf8) : std::wstring(DecodeUtf8(utf8 ? std::string(utf8) : std::string())) {}
BString::BString(std::string const& utf8) : std::wstring(DecodeUtf8(utf8)) {}
// Copies the text alone; the new string starts without cached copies.
BString::BString(BString const& other) : std::wstring(other) {}
BString::BString(BString&& other) noexcept : std::wstring(std::move(other)) {}
BString::~BString() = default;

BString& BString::operator=(BString const& other)
{
    // Self-assignment leaves the caches, and so the pointers already handed out, intact.
    if (this != &other)
    {
        std::wstring::operator=(other);
        DropCaches();
    }
    return *this;
}

BString& BString::operator=(BString&& other) noexcept
{
    std::wstring::operator=(std::move(other));
    DropCaches();
    return *this;
}

void BString::DropCaches() noexcept
{
    m_ascii.reset();
    m_utf8.reset();
}

BString BString::FromUcs2Buffer(unsigned short const* units, std::size_t length)
{
    std::wstring out;
    out.reserve(length);
    // Null units give an empty string whatever the length.
    for (std::size_t i = 0; units && i < length; ++i)
    {
        char32_t const u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            char32_t const low = units[i + 1];
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            // Skips the low half, which is already used.
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
        {
            out += static_cast<wchar_t>(kReplacement);
        }
        else
        {
            out += static_cast<wchar_t>(u);
        }
    }
    return BString(std::move(out));
}

BString BString::FromUtf8(std::string const& utf8) { return BString(utf8); }

BString BString::FromLatin1(std::string const& bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out += static_cast<wchar_t>(static_cast<unsigned char>(b));
    return BString(std::move(out));
}

char const* BString::Ascii() const
{
    // Rebuilt on each call, because inherited std::wstring operations can change the text without
    // dropping the cache. This const method replaces m_ascii, so threads that share a string must
    // lock around it.
    auto copy = std::make_unique<std::string>();
    copy->reserve(size());
    for (wchar_t c : *this)
        *copy += (static_cast<char32_t>(c) <= 0xFF) ? static_cast<char>(c) : '?';
    m_ascii = std::move(copy);
    return m_ascii->c_str();
}

char const* BString::Utf8() const
{
    // Replaces the earlier copy and ends its pointer; ToUtf8 returns a string that the caller can
    // keep.
    m_utf8 = std::make_unique<std::string>(ToUtf8());
    return m_utf8->c_str();
}

std::string BString::ToUtf8() const
{
    std::string out;
    out.reserve(size());
    for (wchar_t c : *this)
        AppendUtf8(out, static_cast<char32_t>(c));
    return out;
}

std::u16string BString::ToUtf16() const
{
    std::u16string out;
    out.reserve(size());
    for (wchar_t wc : *this)
    {
        char32_t c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = kReplacement;
        if (c >= 0x10000)
        {
            // Leaves 20 bits, ten for each surrogate: U+1F600 becomes D83D DE00, the reverse of
            // FromUcs2Buffer.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

BString BString::ToUpper() const
{
    std::wstring out(*this);
    // Maps one character to one under the current C locale, so the length stays the same.
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return BString(std::move(out));
}

BString BString::ToLower() const
{
    std::wstring out(*this);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return BString(std::move(out));
}

BString BString::Trimmed() const
{
    std::size_t first = 0;
    std::size_t last = size();
    while (first < last && std::iswspace(static_cast<wint_t>((*this)[first])))
        ++first;
    // Stopping at first keeps a string of only white space from running below its start; it yields
    // an empty string.
    while (last > first && std::iswspace(static_cast<wint_t>((*this)[last - 1])))
        --last;
    return BString(substr(first, last - first));
}

BString& BString::Trim()
{
    *this = Trimmed();
    return *this;
}

BString BString::Format(char const* format, ...)
{
    std::va_list args;
    va_start(args, format);
    // The formatted bytes are then decoded as UTF-8 by the constructor.
    std::string const text = BLogger::FormatV(format, args);
    va_end(args);
    return BString(text);
}

bool BString::EqualsNoCase(BString const& other) const
{
    return ToUpper() == static_cast<std::wstring const&>(other.ToUpper());
}

bool BString::StartsWith(BString const& prefix) const
{
    return size() >= prefix.size() && compare(0, prefix.size(), prefix) == 0;
}

bool BString::EndsWith(BString const& suffix) const
{
    // The size test must come first: for a longer suffix the subtraction would wrap and compare
    // would throw. An empty suffix matches.
    return size() >= suffix.size() && compare(size() - suffix.size(), suffix.size(), suffix) == 0;
}

BString operator+(BString const& a, BString const& b)
{
    // The casts select the std::wstring operator; without them this operator would call itself
    // without end.
    return BString(static_cast<std::wstring const&>(a) + static_cast<std::wstring const&>(b));
}

BString operator+(BString const& a, wchar_t const* b)
{
    // A null pointer counts as empty text.
    return BString(static_cast<std::wstring const&>(a) + (b ? b : L""));
}

BString operator+(wchar_t const* a, BString const& b)
{
    return BString((a ? std::wstring(a) : std::wstring()) + static_cast<std::wstring const&>(b));
}

} // namespace RezIvur
