#pragma once

#include <QValidator>

namespace ORV::Tile
{

// The verdict of a Tile dialog field: an empty field with the cursor at its start is acceptable;
// otherwise the base verdict, with Intermediate refused as Invalid.
QValidator::State TilingVerdict(QString const& text, int position, QValidator::State baseVerdict);

// Sets up a Tile dialog validator: its object name and the C locale.
void PrepareTilingValidator(QValidator& validator, char const* name);

} // namespace ORV::Tile
