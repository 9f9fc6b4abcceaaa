/*
 * Holds the rules shared by the integer and decimal validators.
 */
#include "Plugins/Tiling/TilingValidation.h"

#include <QLocale>

namespace ORV::Tile
{

QValidator::State TilingVerdict(QString const& text, int position, QValidator::State baseVerdict)
{
    // Must come first: Qt's number validators call empty text Intermediate, which the next step
    // would turn into Invalid.
    if (position == 0 && text.isEmpty())
        return QValidator::Acceptable;
    return baseVerdict == QValidator::Intermediate ? QValidator::Invalid : baseVerdict;
}

void PrepareTilingValidator(QValidator& validator, char const* name)
{
    if (name != nullptr)
        validator.setObjectName(QString::fromUtf8(name));
    validator.setLocale(QLocale::c());
}

} // namespace ORV::Tile
