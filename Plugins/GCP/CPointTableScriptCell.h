#pragma once

#include <QString>

class QDialog;

namespace ORV::GCP
{

// A script's text typed into a cell of the georeference dialog's point table: the cell is made
// current and the text committed as the table's editor commits what a user typed, so the table
// checks it as it checks a user's edit. In the use column, "1" and "0" click the row's box on or
// off.
class CPointTableScriptCell
{
public:
    // False when the dialog is not the georeference dialog, the cell is not in the table or the
    // table refused the text.
    static bool Play(QDialog& dialog, int row, int column, QString const& text);
};

} // namespace ORV::GCP
