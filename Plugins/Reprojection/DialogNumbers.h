#pragma once

#include "Common/Code/General/CString.h"

#include <QString>

namespace ORV::Reprojection
{

// A number as the Transform dialogs show it: fixed with the decimals given, without trailing zeros
// or a trailing point (12.50000000 is 12.5, 30.00000000 is 30).
inline QString FormatNumber(double value, int decimals)
{
    Common::CString text(QString::number(value, 'f', decimals));
    text.RemoveTrailingCharacters(Common::CString("0"), Common::CString("."));
    return text;
}

// The number a field holds; 0 for text that is not one.
inline double NumberOf(QString const& text)
{
    bool ok = false;
    double const value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace ORV::Reprojection
