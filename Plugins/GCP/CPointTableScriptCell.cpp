#include "Plugins/GCP/CPointTableScriptCell.h"

#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CPointTable.h"

namespace ORV::GCP
{

bool CPointTableScriptCell::Play(QDialog& dialog, int row, int column, QString const& text)
{
    auto* gcp = qobject_cast<CGCPDialog*>(&dialog);
    auto* table = gcp ? gcp->findChild<CPointTable*>(QStringLiteral("m_pointTable")) : nullptr;
    if (!table || row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount())
        return false;
    table->setCurrentCell(row, column);
    return table->CommitCellText(row, column, text);
}

} // namespace ORV::GCP
