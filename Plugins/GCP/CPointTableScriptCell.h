#pragma once

#include <QString>

#include <optional>

class QDialog;

namespace ORV::GCP
{

// A script's text typed into a cell of the georeference dialog's point table: the cell is made
// current and the text committed as the table's editor commits what a user typed, so the table
// checks it as it checks a user's edit, after the cell's own validation. In the use column, "1" and "0" click the row's box on or
// off.
class CPointTableScriptCell
{
public:
    // The empty text when it was typed; "not played" when the dialog is not the georeference
    // dialog, the cell is not in the table or the table refused the text; "refused by the field"
    // when the cell's editor would not let a person type it.
    static QString Play(QDialog& dialog, int row, int column, QString const& text);
    // The text the cell shows, and in the use column "1" or "0" for the row's box; none when the
    // dialog is not the georeference dialog or the cell is not in the table.
    static std::optional<QString> Read(QDialog& dialog, int row, int column);
};

} // namespace ORV::GCP
