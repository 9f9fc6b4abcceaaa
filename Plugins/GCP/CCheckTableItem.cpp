#include "Plugins/GCP/CCheckTableItem.h"

#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"
#include "Plugins/GCP/CPointTable.h"

namespace ORV::GCP
{

CCheckTableItem::CCheckTableItem(CPointTable* table, QString const& key, bool checked, Common::CString const&)
    : QCheckBox(table), m_key(key), m_table(table)
{
    setChecked(checked);
    if (!connect(this, &QCheckBox::toggled, this, &CCheckTableItem::OnToggled))
        throw Common::CExceptionQTSignalConnectionFailed("GCP/CCheckTableItem", __LINE__);
}

CCheckTableItem::~CCheckTableItem() = default;

void CCheckTableItem::OnToggled(bool)
{
    m_table->ProcessCheckboxState(this);
}

} // namespace ORV::GCP
