/*
 * Fills the Mosaic dialog's list and turns the user's ticks into document IDs. The constructor
 * takes the current document as the target once, and the later checks compare against it.
 * HasDocumentPerquisites returns a set of bits for a document; PopulateListView leaves out the
 * target, greys the rows whose set is not empty and has ReasonText put the set into words. Clicks
 * and the two selection buttons change the ticks and keep the OK button in step with them.
 * OnOKButton collects the ticked IDs before the dialog closes, so after a cancel GetSelection is
 * still empty.
 */
#include "Plugins/Mosaic/CMosaicingDialog.h"

#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/Geo/EMosaicingIncompatibility.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Plugins/Mosaic/CCheckListItem.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"

#include <QHeaderView>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTreeWidget>

#include <array>

namespace ORV::Mosaic
{

namespace
{

struct SReason
{
    // A mask, not necessarily a single bit: the phrase is written once when at least one of its
    // bits is set.
    int bits;
    QString first;
    QString continuation;
};

// In the order in which they are tested and written; translated when first asked for.
std::array<SReason, 8> const& Reasons()
{
    using namespace Core::Geo;
    static std::array<SReason, 8> const reasons = {{
        {CMosaicingDialog::eUnsupportedColorMode, QObject::tr("Unsupported colour mode"),
         QObject::tr(", unsupported colour mode")},
        {CMosaicingDialog::eNotGeoreferenced, QObject::tr("Document not georeferenced"),
         QObject::tr(", document not georeferenced")},
        {eMosaicingNotAffine, QObject::tr("Document not affine"), QObject::tr(", document not affine")},
        {eMosaicingCoordinateSystemMissing | eMosaicingCoordinateSystemDiffers,
         QObject::tr("Incompatible coordinate system"), QObject::tr(", incompatible coordinate system")},
        {eMosaicingPixelSizeY, QObject::tr("Incompatible pixel size"),
         QObject::tr(", incompatible pixel size")},
        {eMosaicingPixelSizeX, QObject::tr("Incompatible X pixel size (check central latitude)"),
         QObject::tr(", incompatible X pixel size  (check central latitude)")},
        {eMosaicingRotation, QObject::tr("Incompatible rotation"), QObject::tr(", incompatible rotation")},
        {eMosaicingInvalidGeoreference, QObject::tr("Invalid georeference"),
         QObject::tr(", invalid georeference")},
    }};
    return reasons;
}

bool IsSupportedColorMode(int32_t mode)
{
    // The codes are four characters long, so the blank in 'Dtn ' belongs to the code. A mode that
    // is not listed here greys the document's row.
    switch (mode)
    {
    case 'RGBC':
    case 'Gryc':
    case 'ECMY':
    case 'LbCl':
    case 'Dtn ':
        return true;
    default:
        return false;
    }
}

} // namespace

CMosaicingDialog::CMosaicingDialog(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags)
    : CMosaicingDialogBase(parent, name, modal, flags),
      m_target(Core::CDocumentList::Get()->GetCurrentDocument())
{
    // The base constructor has already run languageChange, which empties this label, so the title
    // set here stays. Without a current document the label is left empty.
    if (m_target != nullptr)
        DestinationDocumentLabel->setText(DestinationText(*m_target));
    PopulateListView(Core::CDocumentList::Get()->GetDocumentList(Core::eDocumentSearchAll));
}

CMosaicingDialog::~CMosaicingDialog() = default;

QString CMosaicingDialog::DestinationText(Core::CDocument const& target)
{
    QString text = target.GetName();
    if (target.HasCoordinateSystem())
        text += QStringLiteral("  [") +
                QString::fromStdWString(target.GetGeoreference()->GetCoordinateSystem()->GetName()) +
                QStringLiteral("]");
    return text;
}

QString CMosaicingDialog::ReasonText(int bits)
{
    // For bits 0x14 both eUnsupportedColorMode (0x4) and eNotGeoreferenced (0x10) match, which
    // gives "  Unsupported colour mode, document not georeferenced." The target's bit has no
    // phrase of its own.
    QString text = QStringLiteral("  ");
    bool first = true;
    for (SReason const& reason : Reasons())
        if ((bits & reason.bits) != 0)
        {
            text += first ? reason.first : reason.continuation;
            first = false;
        }
    return text + QStringLiteral(".");
}

int CMosaicingDialog::HasDocumentPerquisites(Core::CDocument* document) const
{
    // Documents are compared by ID. Without a target no document gets this bit, so every one of
    // them is listed.
    int bits = m_target != nullptr && document->GetID() == m_target->GetID() ? eTarget : 0;
    if (!IsSupportedColorMode(Common::Photoshop::CDocumentDesc::GetDocumentColorModeByID(document->GetID())))
        bits |= eUnsupportedColorMode;
    // The georeferences are compared only when both documents have one. A document without one
    // gets just the bit for that, and a target without one adds no bits to its sources.
    if (!document->IsGeoreferenced())
        bits |= eNotGeoreferenced;
    else if (m_target != nullptr && m_target->IsGeoreferenced())
        bits |= m_target->GetGeoreference()->IsMosaicingCompatible(*document->GetGeoreference(),
                                                                   CMosaicingFilter::Get()->GetTolerance());
    return bits;
}

void CMosaicingDialog::PopulateListView(std::list<Core::CDocument*> const& documents)
{
    documentListView->clear();
    documentListView->header()->hide();
    bool anyCompatible = false;
    for (Core::CDocument* document : documents)
    {
        int const bits = HasDocumentPerquisites(document);
        // Tested before the row is created, since a row joins the list as soon as it is
        // constructed.
        if ((bits & eTarget) != 0)
            continue;
        auto* row = new CCheckListItem(documentListView, document->GetName(), document->GetID());
        if (bits == 0)
        {
            anyCompatible = true;
            continue;
        }
        // A disabled row keeps its first, unticked state: SetCheckmarks passes over it and
        // OnDocumentListViewClicked ignores it.
        row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
        row->setText(1, ReasonText(bits));
    }
    // Sorting by title changes the row numbers, so from here on a row is tied to its document only
    // by the ID it carries.
    if (documentListView->topLevelItemCount() > 0)
        documentListView->sortItems(0, Qt::AscendingOrder);
    // With only greyed rows, or none, the two buttons would have nothing to change.
    selectAllButton->setEnabled(anyCompatible);
    deselectAllButton->setEnabled(anyCompatible);
}

CCheckListItem* CMosaicingDialog::Row(int index) const
{
    // The cast holds because PopulateListView puts only CCheckListItem rows into the list. Keep to
    // that type when adding rows.
    return static_cast<CCheckListItem*>(documentListView->topLevelItem(index));
}

void CMosaicingDialog::SetCheckmarks(bool ticked)
{
    for (int index = 0; index < documentListView->topLevelItemCount(); ++index)
        if (CCheckListItem* row = Row(index); row->IsEnabled())
            row->SetTicked(ticked);
}

int CMosaicingDialog::GetNumberSelected() const
{
    int ticked = 0;
    for (int index = 0; index < documentListView->topLevelItemCount(); ++index)
        if (Row(index)->IsTicked())
            ++ticked;
    return ticked;
}

void CMosaicingDialog::SetOkButtonAsDefault(bool ok)
{
    // Enter presses the default button, so the callers pass true only while at least one row is
    // ticked and otherwise give the default back to Cancel.
    CancelButton->setEnabled(false);
    CancelButton->setDefault(!ok);
    OKButton->setDefault(ok);
    CancelButton->setEnabled(true);
}

void CMosaicingDialog::OnSelectAllButton()
{
    SetCheckmarks(true);
    if (GetNumberSelected() > 0)
    {
        OKButton->setEnabled(true);
        SetOkButtonAsDefault(true);
    }
}

void CMosaicingDialog::OnDeselectAllButton()
{
    SetCheckmarks(false);
    OKButton->setEnabled(false);
    SetOkButtonAsDefault(false);
}

void CMosaicingDialog::OnDocumentListViewClicked(QTreeWidgetItem* item)
{
    auto* row = static_cast<CCheckListItem*>(item);
    // The row is null when the space key is pressed while the list has no current row.
    if (row == nullptr || !row->IsEnabled())
        return;
    if (row->IsTicked())
    {
        row->SetTicked(false);
        // Counted after the tick is removed: unticking the last row disables OK and makes Cancel
        // the default, while another ticked row keeps OK enabled.
        bool const any = GetNumberSelected() > 0;
        OKButton->setEnabled(any);
        SetOkButtonAsDefault(any);
        return;
    }
    row->SetTicked(true);
    OKButton->setEnabled(true);
    SetOkButtonAsDefault(true);
}

void CMosaicingDialog::SelectedDocumentsToList()
{
    // Cleared first, so that a second call does not add the same IDs again.
    m_selection.clear();
    for (int index = 0; index < documentListView->topLevelItemCount(); ++index)
    {
        CCheckListItem const* row = Row(index);
        if (row->IsTicked() && (m_target == nullptr || row->GetDocumentID() != m_target->GetID()))
            m_selection.push_back(row->GetDocumentID());
    }
}

void CMosaicingDialog::OnOKButton()
{
    // Must come before accept, as CMosaicingFilter::RunDialog reads the selection once the dialog
    // has ended.
    SelectedDocumentsToList();
    accept();
}

} // namespace ORV::Mosaic
