/*
 * Orders the point table's text cells by the text shown, not by the full value kept.
 */
#include "Plugins/GCP/CTableItem.h"

namespace ORV::GCP
{

CTableItem::CTableItem(QString const& text) : QTableWidgetItem(text) {}

CTableItem::~CTableItem() = default;

bool CTableItem::operator<(QTableWidgetItem const& other) const
{
    return Common::CString(text()).naturalCompare(Common::CString(other.text()), false) < 0;
}

} // namespace ORV::GCP
