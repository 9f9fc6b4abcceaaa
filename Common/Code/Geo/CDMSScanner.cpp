#include "Common/Code/Geo/CDMSScanner.h"

#include "Common/Code/Geo/GeoConstants.h"
#include "Common/Code/Geo/GeoTextChecks.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Common::Geo
{
namespace
{
constexpr int kTwiceCodes[3] = {CDMSScanner::eDegreesTwice, CDMSScanner::eMinutesTwice,
                                CDMSScanner::eSecondsTwice};
constexpr int kNotNumberCodes[3] = {CDMSScanner::eDegreesNotNumber, CDMSScanner::eMinutesNotNumber,
                                    CDMSScanner::eSecondsNotNumber};

bool IsDegreesMarker(char c)
{
    return c == 'd' || c == 'D';
}

bool IsMinutesLetter(char c)
{
    return c == 'm' || c == 'M';
}

bool IsSecondsLetter(char c)
{
    return c == 's' || c == 'S' || c == '"';
}

bool IsHemisphereLetter(char c)
{
    return c == 'n' || c == 'N' || c == 'e' || c == 'E' || c == 'w' || c == 'W';
}
} // namespace

bool CDMSScanner::ReadNumber(std::string const& text, double& value)
{
    if (!IsStrNumerical(text.c_str()))
        return false;
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ') + 1;
    if (text[begin] == '+')
        ++begin;
    double parsed = 0.0;
    auto const result = std::from_chars(text.data() + begin, text.data() + end, parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

int CDMSScanner::Parse(char const* text, double& value)
{
    value = 0.0;
    if (!text || *text == '\0')
        return eEmptyText;
    for (char const* p = text; *p; ++p)
        if (!IsCharAllowed(*p))
            return eCharacterNotAllowed;
    double number = 0.0;
    if (ReadNumber(text, number))
    {
        value = number;
        return eSuccess;
    }
    CDMSScanner scanner(text);
    int const code = scanner.Scan();
    if (code == eSuccess)
        value = scanner.Value();
    return code;
}

// The last character is the south letter when it is 'S', or when it is 's' right after another
// seconds marker ("15sS", "15\"s", "15''s"); an 's' right after a number marks the seconds.
bool CDMSScanner::IsFinalSouthLetter(std::size_t index) const
{
    if (index + 1 != m_text.size())
        return false;
    char const c = m_text[index];
    if (c == 'S')
        return true;
    if (c != 's' || index == 0)
        return false;
    char const before = m_text[index - 1];
    return IsSecondsLetter(before) || before == '\'';
}

int CDMSScanner::Scan()
{
    std::size_t i = 0;
    if (m_text[0] == '-')
    {
        m_negative = true;
        i = 1;
    }
    char const last = m_text.back();
    if (last == 'w' || last == 'W' || IsFinalSouthLetter(m_text.size() - 1))
        m_negative = true;

    for (; i < m_text.size(); ++i)
    {
        char const c = m_text[i];
        int code = eSuccess;
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
        {
            if (m_number.size() >= kMaxNumberLength)
                return eNumberTooLong;
            m_number += c;
            continue;
        }
        if (IsHemisphereLetter(c) || IsFinalSouthLetter(i))
            code = TakeHemisphereLetter();
        else if (IsDegreesMarker(c))
            code = TakeMarker(eDegrees);
        else if (IsMinutesLetter(c))
            code = TakeMarker(eMinutes);
        else if (c == '\'' && i + 1 < m_text.size() && m_text[i + 1] == '\'')
        {
            ++i; // two apostrophes are one seconds marker
            code = TakeMarker(eSeconds);
        }
        else if (c == '\'')
            code = TakeMarker(eMinutes);
        else
            code = TakeMarker(eSeconds);
        if (code != eSuccess)
            return code;
    }
    if (m_number.empty())
        return eSuccess;
    // A number after the last marker is the next component ("45d30" is 45 degrees 30 minutes).
    for (EComponent component : {eDegrees, eMinutes, eSeconds})
        if (!m_read[component])
            return TakeNumber(component);
    return eTrailingText;
}

int CDMSScanner::TakeMarker(EComponent component)
{
    // A marker after all three components only closes the text ("15s\"" or "15''S").
    if (AllRead() && m_number.empty())
        return eSuccess;
    if (m_read[component])
        return kTwiceCodes[component];
    return TakeNumber(component);
}

int CDMSScanner::TakeHemisphereLetter()
{
    if (m_number.empty())
    {
        // After a component the letter only names the hemisphere; before any it has nothing to follow.
        bool const anyRead = m_read[eDegrees] || m_read[eMinutes] || m_read[eSeconds];
        return anyRead ? eSuccess : eSecondsNotNumber;
    }
    // The number before the letter is the next component ("45.5N" is 45.5 degrees).
    for (EComponent component : {eDegrees, eMinutes, eSeconds})
        if (!m_read[component])
            return TakeNumber(component);
    return eSecondsTwice;
}

int CDMSScanner::TakeNumber(EComponent component)
{
    double number = 0.0;
    // Only the whole value has a sign, given before the degrees.
    bool const signed_ = m_number.find('-') != std::string::npos;
    if (signed_ || !ReadNumber(m_number, number))
        return kNotNumberCodes[component];
    m_values[component] = number;
    m_read[component] = true;
    m_number.clear();
    return eSuccess;
}

double CDMSScanner::Value() const
{
    double const magnitude =
        m_values[eDegrees] + m_values[eMinutes] / MINUTES_PER_HOUR + m_values[eSeconds] / SECONDS_PER_HOUR;
    return m_negative ? -magnitude : magnitude;
}

} // namespace Common::Geo
