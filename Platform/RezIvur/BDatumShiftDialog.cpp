/*
 * Lists transform candidates in a modal dialog and turns the picked row back into an index. Rows
 * are added in the order of the candidates, so a row number and a candidate index are the same
 * thing, both for the preselection and for the result.
 */
#include "Platform/RezIvur/BDatumShiftDialog.h"

#include "Platform/Kozavir/CDialogRunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace RezIvur
{

BString BDatumShiftDialog::RowText(BTransformCandidate const& candidate)
{
    // Tested first, so a candidate that answers true to both questions reads as the ballpark one.
    if (candidate.IsBallpark())
        return BString(L"No datum shift");
    if (candidate.NeedsNoShift())
        return BString(L"No datum shift required");
    BString text;
    // A chain of A reversed and then B gives "A (rev) + B".
    for (std::size_t i = 0; i < candidate.GetShifts().size(); ++i)
    {
        BDatumShiftInfo const& shift = candidate.GetShifts()[i];
        if (i > 0)
            text += L" + ";
        text += shift.GetShiftName();
        if (shift.GetReversed())
            text += L" (rev)";
    }
    return text;
}

bool BDatumShiftDialog::Choose(std::vector<BTransformCandidate> const& candidates, QWidget* parent,
                               int& chosen)
{
    // The pointer deletes the dialog, and with it the child widgets, on every return, although the
    // dialog has a Qt parent.
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName(kDialogName);
    dialog->setWindowTitle(QStringLiteral("Select Datum Shift"));
    dialog->setModal(true);
    auto* const layout = new QVBoxLayout(dialog.get());
    layout->addWidget(
        new QLabel(QStringLiteral("Datum shifts between the coordinate systems:"), dialog.get()));
    auto* const list = new QListWidget(dialog.get());
    list->setObjectName(kListName);
    for (BTransformCandidate const& candidate : candidates)
        list->addItem(QString::fromStdWString(RowText(candidate).ToWString()));
    // An index outside the list, such as -1, selects nothing here.
    if (chosen >= 0 && chosen < list->count())
        list->setCurrentRow(chosen);
    layout->addWidget(list);
    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);

    if (Kozavir::QtDialogs::CDialogRunner::Run(*dialog) != QDialog::Accepted)
        return false;
    // The row is -1 when nothing is current; the call then still returns true, with the index the
    // caller passed in.
    int const row = list->currentRow();
    if (row >= 0 && row < static_cast<int>(candidates.size()))
        chosen = row;
    return true;
}

} // namespace RezIvur
