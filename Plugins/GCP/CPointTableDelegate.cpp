/*
 * Opens, fills, commits and closes the line edits in which point table cells are edited. The
 * column alone picks the validator, so one set of rules serves both the editor on screen and
 * CanBeTyped, which tests a text without any widget. A commit hands the text to the table instead
 * of writing it to the model.
 */
#include "Plugins/GCP/CPointTableDelegate.h"

#include "Core/Geo/CWorldPointValidator.h"
#include "Plugins/GCP/CPointTable.h"
#include "Plugins/GCP/CTableItem.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpression>

#include <memory>

namespace ORV::GCP
{

CPointTableDelegate::CPointTableDelegate(CPointTable* table) : QStyledItemDelegate(table), m_table(table) {}

CPointTableDelegate::~CPointTableDelegate() = default;

QWidget* CPointTableDelegate::createEditor(QWidget* parent, QStyleOptionViewItem const&,
                                           QModelIndex const& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(CreateValidator(index.column(), editor));
    // Kept for GetOpenEditor; the member is mutable because Qt declares this hook const.
    m_openEditor = editor;
    return editor;
}

QValidator* CPointTableDelegate::CreateValidator(int column, QObject* parent)
{
    switch (column)
    {
    case CPointTable::kColumnXPixel:
    case CPointTable::kColumnYPixel:
        return new QIntValidator(0, CPointTable::kMaxPixel, parent);
    case CPointTable::kColumnXWorld:
        return new Core::Geo::CWorldPointValidator(
            QRegularExpression(Core::Geo::CWorldPointValidator::kDmsPatternLatitude()), parent);
    case CPointTable::kColumnYWorld:
        return new Core::Geo::CWorldPointValidator(
            QRegularExpression(Core::Geo::CWorldPointValidator::kDmsPatternLongitude()), parent);
    // Null means no limit: setValidator accepts it and CanBeTyped lets every text through.
    default:
        return nullptr;
    }
}

bool CPointTableDelegate::CanBeTyped(int column, QString text)
{
    std::unique_ptr<QValidator> const validator(CreateValidator(column, nullptr));
    int position = static_cast<int>(text.size());
    // Intermediate passes as well, so an empty pixel text counts as typeable, while "12a" is
    // Invalid and refused.
    return !validator || validator->validate(text, position) != QValidator::Invalid;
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

QRect CPointTableDelegate::CheckIndicatorRect(QStyleOptionViewItem option, QModelIndex const& index) const
{
    // Fills in the cell's check state and text, without which the style could not place the mark;
    // option is a copy, so the caller's stays unchanged.
    initStyleOption(&option, index);
    QStyle const* const style = option.widget ? option.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, option.widget);
}

void CPointTableDelegate::destroyEditor(QWidget* editor, QModelIndex const& index) const
{
    // An older editor destroyed late must not clear the record of a newer one.
    if (editor == m_openEditor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

} // namespace ORV::GCP
