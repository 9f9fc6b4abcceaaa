#pragma once

#include <QStyledItemDelegate>

namespace ORV::GCP
{

class CPointTable;

// The point table's cell editors: a line edit with the column's validator, whose commit goes
// through the table's own reading of the text (CPointTable::CommitCellText) rather than the model.
class CPointTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CPointTableDelegate(CPointTable* table);
    ~CPointTableDelegate() override;

    QWidget* createEditor(QWidget* parent, QStyleOptionViewItem const& option,
                          QModelIndex const& index) const override;
    void setEditorData(QWidget* editor, QModelIndex const& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, QModelIndex const& index) const override;
    void destroyEditor(QWidget* editor, QModelIndex const& index) const override;

    // The editor open now, or null.
    QWidget* GetOpenEditor() const { return m_openEditor; }

private:
    CPointTable* m_table;
    mutable QWidget* m_openEditor = nullptr;
};

} // namespace ORV::GCP
