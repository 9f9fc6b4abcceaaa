#include "Common/Code/Utilities/CMiscUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Common
{
namespace Utilities
{
namespace
{
constexpr long kMicrosecondsPerSecond = 1000000;
}

CString const& kSeparator()
{
    static CString const text(":\n");
    return text;
}

QRegularExpression const& kTrailingDotPattern()
{
    static QRegularExpression const pattern(QStringLiteral("\\s*(?:\\.\\s*)+$"));
    return pattern;
}

QRegularExpression const& kTrailingDotOrSeparatorPattern()
{
    static QRegularExpression const pattern(QStringLiteral("\\s*(?:[-:.]\\s*)+$"));
    return pattern;
}

CString CMiscUtils::FormatMessage(CString const& first, CString const& second)
{
    CString result(QString(first).remove(kTrailingDotOrSeparatorPattern()));
    CString const tail(QString(second).remove(kTrailingDotPattern()));
    if (!tail.isEmpty())
    {
        if (!result.isEmpty())
            result.append(kSeparator());
        result.append(tail);
    }
    if (!result.isEmpty())
        result.append(QLatin1Char(kDot));
    return result;
}

CString CMiscUtils::GetDoubleText(double value, int precision, int maxExtraDigits)
{
    double magnitude = std::fabs(value);
    int extra = 0;
    while (magnitude < 1.0 && extra < maxExtraDigits)
    {
        magnitude *= 10.0;
        ++extra;
    }
    int const decimals = std::max(0, precision) + extra;
    CString text(QString::number(value, 'f', decimals));
    text.RemoveTrailingCharacters("0", ".");
    return text;
}

void CMiscUtils::profileTimerStart() { gettimeofday(&s_profileStart, nullptr); }

void CMiscUtils::profileTimerEnd()
{
    gettimeofday(&s_profileEnd, nullptr);
    std::printf("That call took %f ms. \n", profileElapsedMilliseconds());
}

double CMiscUtils::profileElapsedMilliseconds()
{
    long seconds = s_profileEnd.tv_sec - s_profileStart.tv_sec;
    long microseconds = s_profileEnd.tv_usec - s_profileStart.tv_usec;
    if (microseconds < 0)
    {
        --seconds;
        microseconds += kMicrosecondsPerSecond;
    }
    return static_cast<double>(seconds * kMicrosecondsPerSecond + microseconds) / 1000.0;
}

} // namespace Utilities
} // namespace Common
