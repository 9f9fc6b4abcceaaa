#pragma once

#include <cstddef>
#include <string>

namespace Common::Geo
{

// Reads a latitude or longitude typed as decimal degrees or as degrees, minutes and seconds
// ("45d30m15s", "45d30'15''N", "12d30mW", "-45d30m"). The sign is the user's: a leading '-' or a
// final south or west letter makes the whole value negative. Every component is checked; text
// that is not a well-formed angle fails, and the value is then 0.
class CDMSScanner
{
public:
    enum ECode : int
    {
        eSuccess = 0,
        eEmptyText = -1,
        eCharacterNotAllowed = -2,
        eTrailingText = -3, // a number after the last component
        eDegreesNotNumber = -4,
        eMinutesNotNumber = -5,
        eSecondsNotNumber = -6, // also a hemisphere letter before any component
        eDegreesTwice = -7,
        eMinutesTwice = -8,
        eSecondsTwice = -9,
        eNumberTooLong = -10 // more than kMaxNumberLength characters between two markers
    };

    static constexpr std::size_t kMaxNumberLength = 255;

    // The code; value gets the angle in degrees, 0.0 on every failure.
    static int Parse(char const* text, double& value);

    // The decimal reading of a plain unsigned or signed number in the C conventions; false when
    // the text is not one whole number.
    static bool ReadNumber(std::string const& text, double& value);

private:
    enum EComponent
    {
        eDegrees = 0,
        eMinutes = 1,
        eSeconds = 2
    };

    explicit CDMSScanner(std::string text) : m_text(std::move(text)) {}

    int Scan();
    bool IsFinalSouthLetter(std::size_t index) const;
    int TakeMarker(EComponent component);
    int TakeHemisphereLetter();
    int TakeNumber(EComponent component);
    bool AllRead() const { return m_read[eDegrees] && m_read[eMinutes] && m_read[eSeconds]; }
    double Value() const;

    std::string m_text;
    std::string m_number;
    double m_values[3] = {0.0, 0.0, 0.0};
    bool m_read[3] = {false, false, false};
    bool m_negative = false;
};

} // namespace Common::Geo
