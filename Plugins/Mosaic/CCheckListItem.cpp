#include "Plugins/Mosaic/CCheckListItem.h"

#include <QString>
#include <QTreeWidget>

namespace ORV::Mosaic
{

CCheckListItem::CCheckListItem(QTreeWidget* list, QString const& title, int32_t documentID)
    : QTreeWidgetItem(list), m_documentID(documentID)
{
    // Enabled but not user-checkable: the dialog decides every tick.
    setFlags(Qt::ItemIsEnabled);
    setText(0, title);
    setCheckState(0, Qt::Unchecked);
}

CCheckListItem::~CCheckListItem() = default;

} // namespace ORV::Mosaic
