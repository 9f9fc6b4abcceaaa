#pragma once

#include <QDoubleValidator>

namespace ORV::Tile
{

// A decimal field of the Tile dialog: an empty field is acceptable, and text the base validator
// finds incomplete or out of range is refused outright. Standard notation in the C locale, so a
// decimal point and no exponent.
class CTilingDoubleValidator : public QDoubleValidator
{
public:
    CTilingDoubleValidator(QObject* parent, char const* name);
    CTilingDoubleValidator(double bottom, double top, int decimals, QObject* parent, char const* name);
    ~CTilingDoubleValidator() override;

    State validate(QString& text, int& position) const override;
};

} // namespace ORV::Tile
