/*
 * Supplies the text helpers used around reference files: splitting lines in place, reading and
 * printing angles and numbers, comparing text, stamping times and reading lines with any usual
 * ending. The functions keep no state between calls, and numbers go through BCLocale so that
 * parsing and printing use one set of rules. ParseString and WritableLabel depend on each other's
 * view of quotes: the first ends a quoted token at the next double quote, and the second removes
 * such quotes from labels before they are written.
 */
#include "georeference/BRefUtils.h"

#include "georeference/BCLocale.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace GeoReferenceManager
{
namespace
{
constexpr char kQuote = '"';

bool IsDelimiter(char c, char const* delimiters)
{
    // strchr also finds the terminator of the delimiter list, so without the first test the end of
    // the text would count as a delimiter and the skipping loops would run past it.
    return c != '\0' && std::strchr(delimiters, c) != nullptr;
}

char const* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
char const* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Guards the day and month name tables against indexes out of range and holds the year to 0
// through 9999. Second 60 is allowed for leap seconds.
bool IsPrintableTime(tm const& time)
{
    return time.tm_wday >= 0 && time.tm_wday <= 6 && time.tm_mon >= 0 && time.tm_mon <= 11 &&
           time.tm_mday >= 1 && time.tm_mday <= 31 && time.tm_hour >= 0 && time.tm_hour <= 23 &&
           time.tm_min >= 0 && time.tm_min <= 59 && time.tm_sec >= 0 && time.tm_sec <= 60 &&
           time.tm_year >= -1900 && time.tm_year <= 9999 - 1900;
}

// The number in text[first, last) read the way atof reads it.
double NumberAt(std::string const& text, std::size_t first, std::size_t last)
{
    // An empty range is normal: a seven-character angle has no degrees, giving first 1 and last 0.
    // Subtracting those would wrap and make substr take the rest of the text.
    if (first >= last)
        return 0.0;
    return BCLocale::ToDouble(text.substr(first, last - first).c_str());
}
} // namespace

// Cuts the text in place and stores pointers into it, so the tokens live only as long as the
// buffer. Delimiters inside double quotes belong to the token: "a b" 5 gives two tokens, a b and
// 5. Text that is empty or holds only delimiters gives 0.
int BRefUtils::ParseString(char* text, char const* delimiters, char** tokens, int maxTokens)
{
    if (text == nullptr || delimiters == nullptr || tokens == nullptr || maxTokens < 1)
        return 0;
    char* p = text;
    while (IsDelimiter(*p, delimiters))
        ++p;
    bool quoted = false;
    if (*p == kQuote)
    {
        ++p;
        quoted = true;
    }
    tokens[0] = p;
    if (*p == '\0')
        return 0;

    int count = 0;
    while (*p != '\0')
    {
        if (quoted)
        {
            if (*p == kQuote)
            {
                *p = '\0';
                quoted = false;
            }
            ++p;
        }
        else if (IsDelimiter(*p, delimiters))
        {
            *p++ = '\0';
            // Returns before tokens[maxTokens] could be written; the rest of the text stays
            // unsplit.
            if (++count == maxTokens)
                return count;
            while (IsDelimiter(*p, delimiters))
                ++p;
            // Trailing delimiters do not start another token, so a comma at the end of a line adds
            // nothing to the count.
            if (*p == '\0')
                return count;
            tokens[count] = p;
        }
        else if (*p == kQuote)
        {
            *p++ = '\0';
            // Moves the start of the current token past the opening quote, so that the quote is
            // not part of it.
            tokens[count] = p;
            quoted = true;
        }
        else
        {
            ++p;
        }
    }
    return count + 1;
}

// Writes text such as Thu Jan  1 00:00:00 GMT 1970 with a newline. Longer text is cut and still
// returns 1; invalid arguments or an unprintable time return 0 and leave out untouched.
int BRefUtils::erstime(tm* time, char* out, int maxLength)
{
    if (out == nullptr || time == nullptr || maxLength < 0 || !IsPrintableTime(*time))
        return 0;
    // asctime's layout, written here so that the text is bounded and locale-free.
    std::string const stamp =
        BCLocale::Format("%.3s %.3s%3d %.2d:%.2d:%.2d GMT %d\n", kDayNames[time->tm_wday],
                         kMonthNames[time->tm_mon], time->tm_mday, time->tm_hour, time->tm_min,
                         time->tm_sec, 1900 + time->tm_year);
    std::size_t const length = std::min(stamp.size(), static_cast<std::size_t>(maxLength));
    std::memcpy(out, stamp.data(), length);
    // The terminator comes on top of maxLength, so out must have room for maxLength + 1 bytes.
    out[length] = '\0';
    return 1;
}

int BRefUtils::MyStringNICompare(char const* a, char const* b, unsigned long count)
{
    if (count == 0 || a == b)
        return 0;
    // Null sorts before any text; two nulls were already found equal above.
    if (a == nullptr || b == nullptr)
        return a == nullptr ? -1 : 1;
    for (unsigned long i = 0; i < count; ++i)
    {
        // The cast matters because tolower is undefined for negative values, which a signed char
        // gives for bytes above 127.
        int const ca = std::tolower(static_cast<unsigned char>(a[i]));
        int const cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

double BRefUtils::ConvertTextLatLonToDouble(RezIvur::BString text)
{
    std::string const bytes = text.Ascii();
    std::size_t const length = bytes.size();
    // The lower limit must stay at 7 or more, since length - 7 would otherwise wrap.
    if (length < kMinLatLonText || length > kMaxLatLonText)
        return std::numeric_limits<double>::quiet_NaN();
    // Fields are cut from the end: five characters of seconds, two of minutes, the rest degrees.
    // In -0453036.00 these are 36.00, 30 and 045, making 45.51 before the sign. The first
    // character is never read as a digit.
    double const seconds = NumberAt(bytes, length - 5, length) / 3600.0;
    double const minutes = NumberAt(bytes, length - 7, length - 5) / 60.0;
    double const degrees = NumberAt(bytes, 1, length - 7);
    double const value = degrees + minutes + seconds;
    return bytes[0] == '-' ? -value : value;
}

bool BRefUtils::ParseColonDMS(char const* text, double& degrees)
{
    if (text == nullptr)
        return false;
    auto const skip = [](char const*& p) {
        while (*p == ' ' || *p == '\t' || *p == '"')
            ++p;
    };
    char const* cursor = text;
    skip(cursor);
    bool const negative = *cursor == '-';
    double parts[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (;;)
    {
        // A third colon arrives here with three numbers already read and is refused, before
        // parts[3] could be written.
        if (count == 3 || !BCLocale::ReadReal(cursor, parts[count]))
            return false;
        ++count;
        if (*cursor != ':')
            break;
        ++cursor;
    }
    skip(cursor);
    // Accepts plain degrees or all three fields; 12:30 is refused, as is anything left after the
    // number.
    if (*cursor != '\0' || (count != 1 && count != 3))
        return false;
    if (count == 1)
    {
        degrees = parts[0];
        return true;
    }
    if (parts[1] < 0.0 || parts[2] < 0.0)
        return false;
    // The sign is the text's: -0:30:00 is half a degree west or south.
    double const value = std::fabs(parts[0]) + parts[1] / 60.0 + parts[2] / 3600.0;
    // The sign is applied to the sum, so -12:30:00 gives -12.5. Adding the minutes to -12 directly
    // would give -11.5.
    degrees = negative ? -value : value;
    return std::isfinite(degrees);
}

std::string BRefUtils::PlainDecimal(double value)
{
    constexpr int kSignificantDigits = 17;
    // log10 has no finite result for these values, so they cannot reach the conversion to int
    // below. Negative zero is printed without its sign.
    if (value == 0.0 || !std::isfinite(value))
        return BCLocale::Format("%.*f", kSignificantDigits - 1, value == 0.0 ? 0.0 : value);
    int const exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // For 123.456 the exponent is 2, leaving 14 decimals after three whole digits, 17 in all. From
    // 1e17 upwards the difference is negative and is held at 0.
    int const decimals = std::max(0, kSignificantDigits - 1 - exponent);
    return BCLocale::Format("%.*f", decimals, value);
}

RezIvur::BString BRefUtils::WritableLabel(RezIvur::BString const& label)
{
    RezIvur::BString written = label;
    for (wchar_t& c : written)
    {
        // A double quote would end the label early when read back, and a line break would split
        // its row. Each is replaced by one character, so the length stays the same.
        if (c == L'"')
            c = L'\'';
        else if (c == L'\n' || c == L'\r')
            c = L' ';
    }
    return written;
}

RezIvur::BString BRefUtils::GetSafeLine(std::unique_ptr<std::basic_fstream<wchar_t>>& stream)
{
    using Traits = std::basic_fstream<wchar_t>::traits_type;
    constexpr std::size_t kGrowth = 1024;
    // A missing, failed or finished stream gives the same empty text as a blank line, so callers
    // must check the stream to tell them apart.
    if (!stream || !stream->good() || Traits::eq_int_type(stream->peek(), Traits::eof()))
        return RezIvur::BString();
    std::string line;
    line.reserve(kGrowth);
    for (;;)
    {
        Traits::int_type const next = stream->get();
        if (Traits::eq_int_type(next, Traits::eof()))
            break;
        // Keeps the low eight bits of each wide character, one byte per character, which
        // FromLatin1 widens again at the end.
        char const c = static_cast<char>(Traits::to_char_type(next) & 0xFF);
        if (c == '\n')
            break;
        if (c == '\r')
        {
            // Looks ahead so that a carriage return with a line feed counts as one ending, while a
            // lone carriage return also ends the line without losing the next character.
            Traits::int_type const after = stream->peek();
            if (!Traits::eq_int_type(after, Traits::eof()) &&
                (Traits::to_char_type(after) & 0xFF) == '\n')
                stream->get();
            break;
        }
        if (line.size() == line.capacity())
            line.reserve(line.capacity() + kGrowth);
        line += c;
    }
    return RezIvur::BString::FromLatin1(line);
}

} // namespace GeoReferenceManager
