/*
 * Reads and edits one cell of the georeference dialog's point table for a script. Both calls first
 * pass TableWithCell, which ends them early unless the dialog, its table and the cell's position
 * are there. The use column then goes to the row's check box, other columns to the cell's text.
 */
#include "Plugins/GCP/CPointTableScriptCell.h"

#include "Plugins/GCP/CCheckTableItem.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CPointTable.h"
#include "Plugins/GCP/CPointTableDelegate.h"

namespace ORV::GCP
{

namespace
{
// The use box is clicked, as a user clicks it, when "1" (used) or "0" (not used) asks for the other
// state.
bool SetUsed(CPointTable& table, int row, QString const& text)
{
    CCheckTableItem* const box = table.GetCheckBox(row);
    // A disabled box ignores click(), so the request is refused here rather than reported as
    // played.
    if (!box || (text != QLatin1String("1") && text != QLatin1String("0")) || !box->isEnabled())
        return false;
    // Asking for the state the box already has clicks nothing and still succeeds.
    if (box->isChecked() != (text == QLatin1String("1")))
        box->click();
    return true;
}

// The dialog's table when it has the cell, else none.
CPointTable* TableWithCell(QDialog& dialog, int row, int column)
{
    auto* gcp = qobject_cast<CGCPDialog*>(&dialog);
    auto* table = gcp ? gcp->findChild<CPointTable*>(QStringLiteral("m_pointTable")) : nullptr;
    if (!table || row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount())
        return nullptr;
    return table;
}
} // namespace

std::optional<QString> CPointTableScriptCell::Read(QDialog& dialog, int row, int column)
{
    CPointTable* const table = TableWithCell(dialog, row, column);
    if (!table)
        return std::nullopt;
    if (column == CPointTable::kColumnUsed)
    {
        CCheckTableItem const* const box = table->GetCheckBox(row);
        if (!box)
            return std::nullopt;
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    QTableWidgetItem const* const cell = table->item(row, column);
    // A position inside the table without an item reads as empty text, not as none.
    return cell ? cell->text() : QString();
}

QString CPointTableScriptCell::Play(QDialog& dialog, int row, int column, QString const& text)
{
    QString const notPlayed = QStringLiteral("not played");
    CPointTable* const table = TableWithCell(dialog, row, column);
    if (!table)
        return notPlayed;
    // Comes before the checks below, so a refused text still moves the current cell.
    table->setCurrentCell(row, column);
    if (column == CPointTable::kColumnUsed)
        return SetUsed(*table, row, text) ? QString() : notPlayed;
    if (!CPointTableDelegate::CanBeTyped(column, text))
        return QStringLiteral("refused by the field");
    return table->CommitCellText(row, column, text) ? QString() : notPlayed;
}

} // namespace ORV::GCP
