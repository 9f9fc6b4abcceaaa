/*
 * Patterns and filter texts live in function-local statics, so each is built once and then shared
 * by reference. The pattern accessors come from one macro; the text accessors are written out.
 */
#include "Common/Code/Utilities/FileConstants.h"

namespace Common
{
namespace Utilities
{

#define ORVELLA_PATTERN(name, expression)                                                                            \
    QRegularExpression const& name()                                                                                 \
    {                                                                                                                \
        static QRegularExpression const pattern(QStringLiteral(expression));                                         \
        return pattern;                                                                                              \
    }

// The C++ literal uses up one level of backslashes: this one reaches the regular expression as
// [\\/], a class of one backslash and a slash.
ORVELLA_PATTERN(kFileSep, "[\\\\/]")
ORVELLA_PATTERN(kFileTrailingSep, "[\\\\/]$")
ORVELLA_PATTERN(kExtSep, "\\.")
ORVELLA_PATTERN(kExtBoundPattern, "[()]")
ORVELLA_PATTERN(kExtDelimiterPattern, "\\s+")
ORVELLA_PATTERN(kWildcardFileNamePattern, "(\\*\\.\\w+\\s*)+")

#undef ORVELLA_PATTERN

CString const& kFilterSeparator()
{
    static CString const text(";;");
    return text;
}

CString const& kFilterExtensionDelimiter()
{
    static CString const text(" ");
    return text;
}

CString const& kAllFilesFilter()
{
    // kWildcardFileNamePattern needs a word character after the dot, so it matches "*.tif" but
    // finds nothing in this text.
    static CString const text("All Files (*.*)");
    return text;
}

} // namespace Utilities
} // namespace Common
