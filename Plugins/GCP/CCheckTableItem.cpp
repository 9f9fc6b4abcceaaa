/*
 * Setters, clicks and the view's own edits of the check all end in setData, which stores the value
 * and then reports real changes to the table.
 */
#include "Plugins/GCP/CCheckTableItem.h"

#include "Plugins/GCP/CPointTable.h"

namespace ORV::GCP
{

CCheckTableItem::CCheckTableItem(QString const& key, bool checked) : QTableWidgetItem(kType), m_key(key)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    // No table holds the item yet, so this first state is reported to nobody.
    setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

CCheckTableItem::~CCheckTableItem() = default;

void CCheckTableItem::setChecked(bool checked)
{
    setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CCheckTableItem::setEnabled(bool enabled)
{
    setFlags(enabled ? flags() | Qt::ItemIsEnabled : flags() & ~Qt::ItemIsEnabled);
}

void CCheckTableItem::click()
{
    if (isEnabled())
        setChecked(!isChecked());
}

void CCheckTableItem::setData(int role, QVariant const& value)
{
    // Read before the base class stores the value; setting checked on a checked item then compares
    // equal and stays silent.
    bool const was = isChecked();
    QTableWidgetItem::setData(role, value);
    if (role != Qt::CheckStateRole || isChecked() == was)
        return;
    if (auto* table = qobject_cast<CPointTable*>(tableWidget()))
        table->ProcessCheckboxState(this);
}

} // namespace ORV::GCP
