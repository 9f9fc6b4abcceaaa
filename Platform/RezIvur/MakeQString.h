#pragma once

#include "Platform/RezIvur/BString.h"

#include <QString>

namespace RezIvur
{

// Conversions between the platform's wide string and Qt's string; every character is kept.
QString MakeQString(BString const& text);
BString MakeBString(QString const& text);

} // namespace RezIvur
