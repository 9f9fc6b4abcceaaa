#include "Plugins/GCP/CPointTableScriptCell.h"

#include "Plugins/GCP/CCheckTableItem.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CPointTable.h"

namespace ORV::GCP
{

namespace
{
// The use box is clicked, as a user clicks it, when "1" (used) or "0" (not used) asks for the other
// state.
bool SetUsed(CPointTable& table, int row, QString const& text)
{
    CCheckTableItem* const box = table.GetCheckBox(row);
    if (!box || (text != QLatin1String("1") && text != QLatin1String("0")) || !box->isEnabled())
        return false;
    if (box->isChecked() != (text == QLatin1String("1")))
        box->click();
    return true;
}
} // namespace

bool CPointTableScriptCell::Play(QDialog& dialog, int row, int column, QString const& text)
{
    auto* gcp = qobject_cast<CGCPDialog*>(&dialog);
    auto* table = gcp ? gcp->findChild<CPointTable*>(QStringLiteral("m_pointTable")) : nullptr;
    if (!table || row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount())
        return false;
    table->setCurrentCell(row, column);
    if (column == CPointTable::kColumnUsed)
        return SetUsed(*table, row, text);
    return table->CommitCellText(row, column, text);
}

} // namespace ORV::GCP
