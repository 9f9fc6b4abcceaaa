#pragma once

// Texts and patterns of file paths and file-dialog filters, built on first use. The patterns are
// case-sensitive regular expressions.

#include <QRegularExpression>

#include "Common/Code/General/CString.h"

namespace Common
{
namespace Utilities
{

constexpr char kExtensionSeparator = '.';
// A slash or a backslash.
QRegularExpression const& kFileSep();
QRegularExpression const& kFileTrailingSep();
QRegularExpression const& kExtSep();
// Filters such as "Images (*.tif *.tiff)" are joined by ";;".
CString const& kFilterSeparator();
CString const& kFilterExtensionDelimiter();
CString const& kAllFilesFilter();
QRegularExpression const& kExtBoundPattern();
QRegularExpression const& kExtDelimiterPattern();
QRegularExpression const& kWildcardFileNamePattern();

} // namespace Utilities
} // namespace Common
