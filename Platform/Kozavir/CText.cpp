/*
 * Converts through QString, which copes with wchar_t of 16 or 32 bits; a null pointer gives an
 * empty text.
 */
#include "Platform/Kozavir/CText.h"

#include <QString>

namespace Kozavir
{

std::string CText::ToUtf8(std::wstring const& text)
{
    return QString::fromStdWString(text).toStdString();
}

std::wstring CText::FromUtf8(char const* text)
{
    return text ? QString::fromUtf8(text).toStdWString() : std::wstring();
}

std::wstring CText::FromUtf8(std::string const& text)
{
    return QString::fromStdString(text).toStdWString();
}

} // namespace Kozavir
