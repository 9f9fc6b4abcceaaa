#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace RezIvur
{

// The platform's wide string: 32-bit units (UTF-32 on this system), with cached 8-bit copies.
// A pointer returned by Ascii() or Utf8() stays valid until the next call of the same
// operation on the same string, a change of the string, or its destruction.
class BString : public std::wstring
{
public:
    BString() = default;
    BString(wchar_t const* text);
    BString(std::wstring const& text);
    BString(std::wstring&& text);
    BString(char const* utf8);
    BString(std::string const& utf8);
    BString(BString const& other);
    BString(BString&& other) noexcept;
    BString& operator=(BString const& other);
    BString& operator=(BString&& other) noexcept;
    ~BString();

    // UTF-16 units, surrogate pairs combined; unpaired surrogates become U+FFFD.
    static BString FromUcs2Buffer(unsigned short const* units, std::size_t length);
    static BString FromUtf8(std::string const& utf8);
    // Each byte is one character (ISO 8859-1).
    static BString FromLatin1(std::string const& bytes);
    // printf-style formatting (wide arguments through %ls); the format is always a literal.
    static BString Format(char const* format, ...) __attribute__((format(printf, 1, 2)));

    // 8-bit copy: characters up to U+00FF as one byte each, others as '?'.
    char const* Ascii() const;
    char const* Utf8() const;
    std::string ToUtf8() const;
    std::u16string ToUtf16() const;

    std::wstring const& ToWString() const { return *this; }
    bool IsEmpty() const { return empty(); }

    BString ToUpper() const;
    BString ToLower() const;
    BString Trimmed() const;
    // Removes white space at both ends in place.
    BString& Trim();
    bool EqualsNoCase(BString const& other) const;
    bool StartsWith(BString const& prefix) const;
    bool EndsWith(BString const& suffix) const;

private:
    void DropCaches() noexcept;

    mutable std::unique_ptr<std::string> m_ascii;
    mutable std::unique_ptr<std::string> m_utf8;
};

BString operator+(BString const& a, BString const& b);
BString operator+(BString const& a, wchar_t const* b);
BString operator+(wchar_t const* a, BString const& b);

} // namespace RezIvur
