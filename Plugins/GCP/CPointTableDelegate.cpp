#include "Plugins/GCP/CPointTableDelegate.h"

#include "Core/Geo/CWorldPointValidator.h"
#include "Plugins/GCP/CPointTable.h"
#include "Plugins/GCP/CTableItem.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpression>

namespace ORV::GCP
{

CPointTableDelegate::CPointTableDelegate(CPointTable* table) : QStyledItemDelegate(table), m_table(table) {}

CPointTableDelegate::~CPointTableDelegate() = default;

QWidget* CPointTableDelegate::createEditor(QWidget* parent, QStyleOptionViewItem const&,
                                           QModelIndex const& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    switch (index.column())
    {
    case CPointTable::kColumnXPixel:
    case CPointTable::kColumnYPixel:
        editor->setValidator(new QIntValidator(0, CPointTable::kMaxPixel, editor));
        break;
    case CPointTable::kColumnXWorld:
        editor->setValidator(new Core::Geo::CWorldPointValidator(
            QRegularExpression(Core::Geo::CWorldPointValidator::kDmsPatternLatitude()), editor));
        break;
    case CPointTable::kColumnYWorld:
        editor->setValidator(new Core::Geo::CWorldPointValidator(
            QRegularExpression(Core::Geo::CWorldPointValidator::kDmsPatternLongitude()), editor));
        break;
    default:
        break;
    }
    m_openEditor = editor;
    return editor;
}

void CPointTableDelegate::setEditorData(QWidget* editor, QModelIndex const& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(index.data(Qt::DisplayRole).toString());
    if (auto* item = dynamic_cast<CTableItem*>(m_table->item(index.row(), index.column())))
        item->SetOriginalText(line->text());
}

void CPointTableDelegate::setModelData(QWidget* editor, QAbstractItemModel*, QModelIndex const& index) const
{
    m_table->CommitCellText(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text());
}

void CPointTableDelegate::destroyEditor(QWidget* editor, QModelIndex const& index) const
{
    if (editor == m_openEditor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

} // namespace ORV::GCP
