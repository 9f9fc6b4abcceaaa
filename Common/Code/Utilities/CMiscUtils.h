#pragma once

#include <QChar>
#include <QRegularExpression>

#include <sys/time.h>

#include "Common/Code/General/CString.h"

namespace Common
{
namespace Utilities
{

// Between the two parts of a joined message.
CString const& kSeparator();
// A run of full stops (with white space) ending the second part of a message.
QRegularExpression const& kTrailingDotPattern();
// A run of full stops, colons and dashes (with white space) ending the first part.
QRegularExpression const& kTrailingDotOrSeparatorPattern();
constexpr char kDot = '.';

class CMiscUtils
{
public:
    // "Cannot read the file" and "Bad header." become "Cannot read the file:\nBad header.".
    static CString FormatMessage(CString const& first, CString const& second);
    // Fixed-point text with precision decimals, plus up to maxExtraDigits more for values below 1,
    // trailing zeros removed.
    static CString GetDoubleText(double value, int precision, int maxExtraDigits);

    static void profileTimerStart();
    // Prints "That call took %f ms. \n" to the standard output.
    static void profileTimerEnd();
    static double profileElapsedMilliseconds();

private:
    static inline timeval s_profileStart{};
    static inline timeval s_profileEnd{};
};

} // namespace Utilities
} // namespace Common
