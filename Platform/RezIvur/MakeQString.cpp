/*
 * Both directions go through std::wstring, which QString can read and write.
 */
#include "Platform/RezIvur/MakeQString.h"

namespace RezIvur
{

QString MakeQString(BString const& text)
{
    return QString::fromStdWString(text.ToWString());
}

BString MakeBString(QString const& text)
{
    return BString(text.toStdWString());
}

} // namespace RezIvur
