/*
 * Runs Qt's integer check on the typed text and hands the result to TilingVerdict, which decides
 * what the field reports.
 */
#include "Plugins/Tiling/CTilingIntValidator.h"

#include "Plugins/Tiling/TilingValidation.h"

namespace ORV::Tile
{

CTilingIntValidator::CTilingIntValidator(QObject* parent, char const* name) : QIntValidator(parent)
{
    PrepareTilingValidator(*this, name);
}

CTilingIntValidator::CTilingIntValidator(int bottom, int top, QObject* parent, char const* name)
    : QIntValidator(bottom, top, parent)
{
    PrepareTilingValidator(*this, name);
}

CTilingIntValidator::~CTilingIntValidator() = default;

QValidator::State CTilingIntValidator::validate(QString& text, int& position) const
{
    // TilingVerdict needs the cursor as it was on entry, and the base call receives it by
    // reference.
    int const start = position;
    return TilingVerdict(text, start, QIntValidator::validate(text, position));
}

} // namespace ORV::Tile
