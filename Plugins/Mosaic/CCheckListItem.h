#pragma once

#include <QTreeWidgetItem>

#include <cstdint>

class QString;
class QTreeWidget;

namespace ORV::Mosaic
{

// A row of the Mosaic dialog's list: a check box with a document's title, unticked at first, and the
// editor's ID of the document it stands for. The tick is the row's own mark, so it stays with its
// document when the list is sorted. The editor does not tick it on a click: the dialog does.
class CCheckListItem : public QTreeWidgetItem
{
public:
    CCheckListItem(QTreeWidget* list, QString const& title, int32_t documentID);
    ~CCheckListItem() override;

    int32_t GetDocumentID() const { return m_documentID; }
    bool IsTicked() const { return checkState(0) == Qt::Checked; }
    void SetTicked(bool ticked) { setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked); }
    bool IsEnabled() const { return (flags() & Qt::ItemIsEnabled) != 0; }

private:
    int32_t m_documentID;
};

} // namespace ORV::Mosaic
