/*
 * Lists the systems and datums of a loaded data source in a Qt dialog and lets custom systems be
 * removed. Show builds a fresh dialog, fills the list, hands the dialog to CDialogRunner and, once
 * it is accepted, applies the removals. While the dialog is open, RemoveSelected only takes rows
 * off the list and collects their codes in m_removedCodes; the data source itself changes in
 * ApplyChanges. The dialog outlives Show, so GetListedEntries can still read its rows afterwards.
 */
#include "Platform/Kozavir/CDataSourceEditor.h"

#include "Platform/Kozavir/CDialogRunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Kozavir::QtDialogs
{
namespace
{
// Each row carries its entry's code and custom flag as item data, so removal does not depend on
// parsing the row text.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kCustomRole = Qt::UserRole + 1;

QString FromWide(std::wstring const& text)
{
    return QString::fromStdWString(text);
}
} // namespace

CDataSourceEditor::CDataSourceEditor(DS::CDataSource* dataSource, unsigned int objectMask, QWidget* parent,
                                     char const* title, bool modal, void* userData, FilterCallback filter,
                                     std::string const& selectedCode, std::string const&, int, bool readOnly)
    : m_dataSource(dataSource), m_objectMask(objectMask), m_parent(parent), m_title(title ? title : ""),
      m_modal(modal), m_userData(userData), m_filter(filter), m_selectedCode(selectedCode),
      m_readOnly(readOnly)
{
}

CDataSourceEditor::~CDataSourceEditor()
{
    delete m_dialog;
}

int CDataSourceEditor::Show()
{
    if (!m_dataSource || !m_dataSource->IsLoaded())
        return QDialog::Rejected;
    // Drops codes left from an earlier run that was cancelled; otherwise the next accept would
    // remove those systems too.
    m_removedCodes.clear();
    // The widgets behind m_list and m_removeButton are children of the dialog and go with it;
    // BuildDialog sets both pointers anew.
    delete m_dialog;
    m_dialog = nullptr;
    BuildDialog();
    int const result = CDialogRunner::Run(*m_dialog);
    if (result == QDialog::Accepted)
        ApplyChanges();
    return result;
}

void CDataSourceEditor::BuildDialog()
{
    m_dialog = new QDialog(m_parent);
    m_dialog->setObjectName(kDialogName);
    m_dialog->setWindowTitle(QString::fromUtf8(m_title.c_str()));
    m_dialog->setModal(m_modal);

    auto* const layout = new QVBoxLayout(m_dialog);
    layout->addWidget(new QLabel(
        QStringLiteral("Geodetic data source: %1").arg(FromWide(m_dataSource->GetBasePath())), m_dialog));
    m_list = new QListWidget(m_dialog);
    m_list->setObjectName(kListName);
    layout->addWidget(m_list);

    m_removeButton = new QPushButton(QStringLiteral("Remove custom system"), m_dialog);
    m_removeButton->setObjectName(kRemoveButtonName);
    m_removeButton->setEnabled(false);
    layout->addWidget(m_removeButton);

    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, m_dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_dialog, &QDialog::reject);
    // Connected before FillList runs, so a preselected row already sets the button's state. The
    // item is null when the list has no current row, which disables the button.
    QObject::connect(m_list, &QListWidget::currentItemChanged, m_dialog,
                     [this](QListWidgetItem* item) {
                         m_removeButton->setEnabled(!m_readOnly && item && item->data(kCustomRole).toBool());
                     });
    QObject::connect(m_removeButton, &QPushButton::clicked, m_dialog, [this] { RemoveSelected(); });
    FillList();
}

void CDataSourceEditor::FillList()
{
    QString const selected = QString::fromStdString(m_selectedCode);
    if (m_objectMask & kObjectCoordSys)
    {
        for (DS::CSystemEntry const& entry : m_dataSource->GetSystems())
        {
            if (m_filter && !m_filter(m_userData, entry))
                continue;
            QString text =
                FromWide(entry.name) + QStringLiteral(" (") + FromWide(entry.code) + QLatin1Char(')');
            if (entry.custom)
                text += QStringLiteral(" [custom]");
            auto* const item = new QListWidgetItem(text, m_list);
            item->setData(kCodeRole, FromWide(entry.code));
            item->setData(kCustomRole, entry.custom);
            // Selects only after both roles are set, because the selection handler reads
            // kCustomRole at once. If several listed systems share the code, the last one stays
            // selected.
            if (!selected.isEmpty() && FromWide(entry.code) == selected)
                m_list->setCurrentItem(item);
        }
    }
    if (m_objectMask & kObjectDatum)
    {
        for (DS::CDatumEntry const& entry : m_dataSource->GetDatums())
        {
            auto* const item =
                new QListWidgetItem(QStringLiteral("Datum: ") + FromWide(entry.name) + QStringLiteral(" (") +
                                        FromWide(entry.code) + QLatin1Char(')'),
                                    m_list);
            item->setData(kCodeRole, FromWide(entry.code));
            // Marked as not custom, so neither the button nor RemoveSelected acts on a datum row.
            item->setData(kCustomRole, false);
        }
    }
}

void CDataSourceEditor::RemoveSelected()
{
    QListWidgetItem* const item = m_list->currentItem();
    if (m_readOnly || !item || !item->data(kCustomRole).toBool())
        return;
    m_removedCodes.push_back(item->data(kCodeRole).toString().toStdWString());
    // Deleting the item also takes its row out of the list, so the code has to be read first.
    delete item;
}

void CDataSourceEditor::ApplyChanges()
{
    // With nothing removed, the custom file is not rewritten.
    if (m_removedCodes.empty())
        return;
    for (std::wstring const& code : m_removedCodes)
        m_dataSource->RemoveCustomSystem(code);
    m_removedCodes.clear();
    m_dataSource->SaveCustom();
}

std::vector<std::wstring> CDataSourceEditor::GetListedEntries() const
{
    std::vector<std::wstring> texts;
    // Null until the first Show has built a dialog; the result is then empty.
    if (!m_list)
        return texts;
    for (int i = 0; i < m_list->count(); ++i)
        texts.push_back(m_list->item(i)->text().toStdWString());
    return texts;
}

} // namespace Kozavir::QtDialogs
