/*
 * Runs Qt's floating-point check on the typed text and lets TilingVerdict turn that answer into
 * the final one. Both constructors end in the same setup.
 */
#include "Plugins/Tiling/CTilingDoubleValidator.h"

#include "Plugins/Tiling/TilingValidation.h"

namespace ORV::Tile
{

CTilingDoubleValidator::CTilingDoubleValidator(QObject* parent, char const* name) : QDoubleValidator(parent)
{
    PrepareTilingValidator(*this, name);
    // QDoubleValidator starts in scientific notation, which would let 1e3 through.
    setNotation(StandardNotation);
}

CTilingDoubleValidator::CTilingDoubleValidator(double bottom, double top, int decimals, QObject* parent,
                                               char const* name)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    PrepareTilingValidator(*this, name);
    setNotation(StandardNotation);
}

CTilingDoubleValidator::~CTilingDoubleValidator() = default;

QValidator::State CTilingDoubleValidator::validate(QString& text, int& position) const
{
    // Saved first, since the base call may move the cursor.
    int const start = position;
    return TilingVerdict(text, start, QDoubleValidator::validate(text, position));
}

} // namespace ORV::Tile
