#pragma once

#include <QStyledItemDelegate>

class QValidator;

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

    // Where the check mark of a checkable cell is drawn in the cell's option.
    QRect CheckIndicatorRect(QStyleOptionViewItem option, QModelIndex const& index) const;

    // The editor open now, or null.
    QWidget* GetOpenEditor() const { return m_openEditor; }

    // The validator of a column's editor (none for the name), owned by parent.
    static QValidator* CreateValidator(int column, QObject* parent);
    // Whether a person could type the text into the column's editor: its validator does not refuse it.
    static bool CanBeTyped(int column, QString text);

private:
    CPointTable* m_table;
    mutable QWidget* m_openEditor = nullptr;
};

} // namespace ORV::GCP
