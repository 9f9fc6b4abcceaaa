#pragma once

#include <QIntValidator>

namespace ORV::Tile
{

// A whole-number field of the Tile dialog: an empty field is acceptable, and text the base
// validator finds incomplete or out of range is refused outright. Numbers are read in the C
// locale, as the dialog reads them.
class CTilingIntValidator : public QIntValidator
{
public:
    CTilingIntValidator(QObject* parent, char const* name);
    CTilingIntValidator(int bottom, int top, QObject* parent, char const* name);
    ~CTilingIntValidator() override;

    State validate(QString& text, int& position) const override;
};

} // namespace ORV::Tile
