/*
 * Builds a modal, searchable list of coordinate systems and hands back the identifier of the row
 * the user accepts. Entries gathers the rows, Choose turns each into a list item, and after the
 * dialog closes the current item's row number is used as an index into the same vector. That works
 * because items are appended in vector order and the filter hides rows instead of removing them.
 * The search field, the list and the OK button share one state: the list's current row and whether
 * it is hidden.
 */
#include "Platform/RezIvur/BCoordSysPickerDialog.h"

#include "Platform/Kozavir/CDataSource.h"
#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/MakeQString.h"

#include <proj.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace RezIvur
{

namespace
{

// Items keep their "ISSUER:code" text under this role, so a code can be compared exactly without
// cutting it out of the row text, where the name may hold colons or brackets too.
int const kIdentifierRole = Qt::UserRole;

QString IdentifierText(BIdentifier const& identifier)
{
    return MakeQString(identifier.GetIssuer()) + QLatin1Char(':') + MakeQString(identifier.GetCode());
}

void AppendDataSourceSystems(BCoordSysRepository const& repository, std::vector<BCoordSysPickerDialog::Entry>& entries)
{
    // Null while no data source is loaded; the picker then offers the EPSG systems alone.
    Kozavir::DS::CDataSource const* const dataSource = repository.GetDSInstancePtr();
    if (!dataSource)
        return;
    for (Kozavir::DS::CSystemEntry const& system : dataSource->GetSystems())
        entries.push_back({BIdentifier(BString(BCoordSysRepository::kIssuerGC), BString(system.code)),
                           BString(system.name)});
}

void AppendEPSGSystems(std::vector<BCoordSysPickerDialog::Entry>& entries)
{
    // The parameters hold a pointer to this array, not a copy, so it must live until the query has
    // returned.
    PJ_TYPE types[] = {PJ_TYPE_GEOGRAPHIC_2D_CRS, PJ_TYPE_PROJECTED_CRS};
    PROJ_CRS_LIST_PARAMETERS* const parameters = proj_get_crs_list_parameters_create();
    parameters->types = types;
    parameters->typesCount = 2;
    parameters->allow_deprecated = 0;
    int count = 0;
    // Null means the query failed and adds no rows. Otherwise the list belongs to this function
    // and must be destroyed after the last entry has been read.
    PROJ_CRS_INFO** const list =
        proj_get_crs_info_list_from_database(Kozavir::CProjContext::Get(), "EPSG", parameters, &count);
    proj_get_crs_list_parameters_destroy(parameters);
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        entries.push_back({BIdentifier(BString(BCoordSysRepository::kIssuerEPSG), BString(list[i]->code)),
                           BString(list[i]->name)});
    proj_crs_info_list_destroy(list);
}

// The list shows its longest row whole, as far as the screen allows.
constexpr int kMostScreenShare = 80;

// Accepts the whole identifier or the part after the first colon, ignoring case: for "EPSG:4326"
// both "epsg:4326" and "4326" match, but "432" does not.
bool IsCode(QListWidgetItem const& item, QString const& wanted)
{
    QString const identifier = item.data(kIdentifierRole).toString();
    return identifier.compare(wanted, Qt::CaseInsensitive) == 0 ||
           identifier.section(QLatin1Char(':'), 1).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Hides the rows that do not match the search text. When the current row went, the row whose code
// is the text becomes current, else the first match, so that OK (or Return) chooses what shows.
void ShowMatchingRows(QListWidget& list, QString const& text)
{
    QString const wanted = text.trimmed();
    QListWidgetItem* firstMatch = nullptr;
    QListWidgetItem* codeMatch = nullptr;
    for (int row = 0; row < list.count(); ++row)
    {
        QListWidgetItem* const item = list.item(row);
        bool const matches = wanted.isEmpty() || item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!matches);
        if (!matches)
            continue;
        if (!firstMatch)
            firstMatch = item;
        if (!codeMatch && IsCode(*item, wanted))
            codeMatch = item;
    }
    QListWidgetItem* const current = list.currentItem();
    QListWidgetItem* const best = codeMatch ? codeMatch : firstMatch;
    // An exact code takes the choice even from a current row that still shows. Typing "432" may
    // leave the choice on some row containing those digits; the final "6" moves it to the first
    // row whose code is 4326. Without a code match, a visible current row stays.
    if (best && (!current || current->isHidden() || (codeMatch && current != codeMatch)))
        list.setCurrentItem(best);
    else if (!best)
        list.setCurrentItem(nullptr);
    if (list.currentItem())
        list.scrollToItem(list.currentItem());
}

bool HasChoice(QListWidget const& list)
{
    // A row can stay current after it has been hidden, so a hidden one does not count as a choice.
    QListWidgetItem const* const current = list.currentItem();
    return current && !current->isHidden();
}

void FitWidthToRows(QListWidget& list)
{
    int widest = 0;
    for (int row = 0; row < list.count(); ++row)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.item(row)->text()));
    // Besides the text, the row needs room for both frame edges, the vertical scroll bar and the
    // item margins; two average characters are added as slack.
    int width = widest + 2 * list.frameWidth() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                4 * list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + list.fontMetrics().averageCharWidth() * 2;
    // Multiplying before dividing keeps the integer arithmetic exact enough: 1920 available pixels
    // give 1920 * 80 / 100 = 1536, whereas 80 / 100 alone would be 0.
    if (QScreen const* const screen = list.screen())
        width = std::min(width, screen->availableGeometry().width() * kMostScreenShare / 100);
    list.setMinimumWidth(width);
}

} // namespace

std::vector<BCoordSysPickerDialog::Entry> BCoordSysPickerDialog::Entries(BCoordSysRepository const& repository)
{
    // The two sources are joined without merging, so a system listed under both issuers has a row
    // for each.
    std::vector<Entry> entries;
    AppendDataSourceSystems(repository, entries);
    AppendEPSGSystems(entries);
    return entries;
}

BString BCoordSysPickerDialog::RowText(Entry const& entry)
{
    QString const text = MakeQString(entry.name) + QStringLiteral(" (") + IdentifierText(entry.identifier) +
                         QLatin1Char(')');
    return BString(text.toStdWString());
}

bool BCoordSysPickerDialog::Choose(std::vector<Entry> const& entries, BString const& title, QWidget* parent,
                                   BIdentifier& chosen)
{
    // The pointer owns the dialog although it has a parent, so it goes away on return and does not
    // pile up under the parent. The child widgets belong to the dialog and must not be used after
    // that.
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName(kDialogName);
    dialog->setWindowTitle(MakeQString(title));
    dialog->setModal(true);
    auto* const layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(QStringLiteral("Search by name or code:"), dialog.get()));
    auto* const search = new QLineEdit(dialog.get());
    search->setObjectName(kSearchName);
    layout->addWidget(search);
    auto* const list = new QListWidget(dialog.get());
    list->setObjectName(kListName);
    for (Entry const& entry : entries)
    {
        auto* const item = new QListWidgetItem(MakeQString(RowText(entry)), list);
        item->setData(kIdentifierRole, IdentifierText(entry.identifier));
        // The identifier passed in marks the row to start on. If none equals it, no row is made
        // current here.
        if (entry.identifier == chosen)
            list->setCurrentItem(item);
    }
    if (list->currentItem())
        list->scrollToItem(list->currentItem());
    FitWidthToRows(*list);
    layout->addWidget(list);
    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    layout->addWidget(buttons);
    // OK is the default button: Return in the search field chooses the current row. It is off
    // while no row is current, so the picker never closes with nothing chosen.
    QPushButton* const ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // The starting row was set before the signals are connected, so the button's first state has
    // to be set by hand.
    ok->setEnabled(HasChoice(*list));
    QObject::connect(search, &QLineEdit::textChanged, list, [list](QString const& text) { ShowMatchingRows(*list, text); });
    QObject::connect(list, &QListWidget::currentItemChanged, ok, [list, ok] { ok->setEnabled(HasChoice(*list)); });
    QObject::connect(list, &QListWidget::itemActivated, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), [dialog = dialog.get(), list] {
        if (HasChoice(*list))
            dialog->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);

    if (Kozavir::QtDialogs::CDialogRunner::Run(*dialog) != QDialog::Accepted)
        return false;
    QListWidgetItem const* const current = list->currentItem();
    if (!current || current->isHidden())
        return false;
    // Filtering does not renumber rows, so this is also the index of the entry. The range check
    // covers a row of -1 for an item that is not in the list.
    int const row = list->row(current);
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return false;
    chosen = entries[static_cast<std::size_t>(row)].identifier;
    return true;
}

} // namespace RezIvur
