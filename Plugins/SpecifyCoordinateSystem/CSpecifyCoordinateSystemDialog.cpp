/*
 * Drives the choice of a coordinate system from the radio buttons, the document list and the
 * system picker. The constructor copies the document's georeference, applies a verified record to
 * the copy and sets the widgets from it. After that each handler updates the chosen system or
 * reference document, then the label, and finally the buttons through UpdateStatus. The copy takes
 * the user's choice only in OnOKButton, so the caller reads it after Run has returned an accepted
 * result.
 */
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemDialog.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CPSMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemData.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/Geo/CExceptionNonGeoreferenced.h"
#include "Platform/CarbonUI/QuickDraw.h"
#include "Platform/RezIvur/BCoordSysRepository.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ORV
{

namespace
{

using Common::Geo::eCoordinateSystemSelectionModeGiven;
using Common::Geo::eCoordinateSystemSelectionModeSameAsDocument;

constexpr unsigned long kTitleClipLength = 37;
constexpr unsigned long kPickerObjectTypes = 0x3000;

// The context is spelled out because the class has no Q_OBJECT of its own, so an inherited tr()
// would look the text up under the base class's name.
Common::CString Translated(char const* text)
{
    return Common::CString(QCoreApplication::translate("CSpecifyCoordinateSystemDialog", text));
}

// The other open documents georeferenced with a coordinate system.
Core::CDocumentList::DocumentList Candidates()
{
    Core::CDocumentList* const list = Core::CDocumentList::Get();
    return list->GetDocumentList(Core::eDocumentSearchWithCoordinateSystem, list->GetCurrentDocument());
}

} // namespace

Common::CString const& CSpecifyCoordinateSystemDialog::kUnknownCS()
{
    static Common::CString const text(Translated("No Coordinate System Specified"));
    return text;
}

Common::CString const& CSpecifyCoordinateSystemDialog::kMessageReferenceDocChanged()
{
    static Common::CString const text(Translated("The reference document's coordinate system has been changed."));
    return text;
}

Common::CString const& CSpecifyCoordinateSystemDialog::kMessageRefereneceDocClosed()
{
    static Common::CString const text(Translated("The reference document has been closed."));
    return text;
}

Common::CString const& CSpecifyCoordinateSystemDialog::kDefaultSameAsLabel()
{
    static Common::CString const text(Translated("select document"));
    return text;
}

CSpecifyCoordinateSystemDialog::CSpecifyCoordinateSystemDialog(QWidget* parent,
                                                               CSpecifyCoordinateSystemData const* record)
    : CSpecifyCoordinateSystemDialogBase(parent, nullptr, true, kWindowFlags),
      m_document(Core::CDocumentList::Get()->GetCurrentDocument()),
      m_titles(Candidates(), kTitleClipLength, &kDefaultSameAsLabel()),
      m_record(record)
{
    if (m_document == nullptr)
        throw Core::CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
    // A copy, so that cancelling leaves the document's georeference untouched.
    m_georeference = *m_document->GetGeoreference();
    if (m_record != nullptr && m_record->Verify())
    {
        switch (m_record->selectionMode)
        {
        case eCoordinateSystemSelectionModeGiven:
            m_georeference.SetCoordinateSystem(m_record->coordinateSystem);
            break;
        case eCoordinateSystemSelectionModeSameAsDocument:
            m_georeference.SetCoordinateSystemByDocument(m_record->referenceDocumentID);
            break;
        default:
            throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
        }
    }
    InitializeDialog();
    UpdateStatus();
}

int CSpecifyCoordinateSystemDialog::Run()
{
    return Common::GUI::CResponder::Get().Exec(*this);
}

void CSpecifyCoordinateSystemDialog::PopulateSameAsCombobox()
{
    // With no candidate documents both the list and its radio button are disabled, which keeps the
    // user from a choice that could not be completed.
    bool const any = m_titles.GetCount() > 0;
    if (any)
        sameAsCombobox->addItems(m_titles.GetStringList());
    else
        sameAsCombobox->setEnabled(false);
    sameAsCSRadio->setEnabled(any);
}

void CSpecifyCoordinateSystemDialog::SetLabel(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system)
{
    selectedCSLabel->setText(system ? Common::CString(system->GetName()) : kUnknownCS());
}

// Checking a radio button emits toggled, which runs the matching handler at once. The members that
// handler reads, m_chosen or m_sameAsIndex, must therefore be set before setChecked; otherwise the
// label would be overwritten from stale values. The list is filled first because an entry can be
// made current only once it exists.
void CSpecifyCoordinateSystemDialog::InitializeDialog()
{
    PopulateSameAsCombobox();
    if (!m_georeference.HasCoordinateSystem())
    {
        selectedCSLabel->setText(kUnknownCS());
        unknownCSRadio->setChecked(true);
        return;
    }
    SetLabel(m_georeference.GetCoordinateSystem());
    int reference = 0;
    // The call also fills in the reference document's ID, which is needed below to find the
    // document or to word the warning.
    if (m_georeference.GetCoordinateSystemSelectionMode(&reference) == eCoordinateSystemSelectionModeGiven)
    {
        m_chosen = m_georeference.GetCoordinateSystem();
        selectCSRadio->setChecked(true);
        return;
    }
    if (m_georeference.VerifyCoordinateSystemSelection(true))
    {
        m_sameAsDocument = Core::CDocumentList::Get()->FindDocument(reference);
        m_sameAsIndex = static_cast<int>(m_titles.GetIndexByDocument(*m_sameAsDocument));
        // QComboBox emits activated for user actions only, so this does not reach
        // OnSameAsCSChanged; m_sameAsIndex is set by hand above for that reason.
        sameAsCombobox->setCurrentIndex(m_sameAsIndex);
        sameAsCSRadio->setChecked(true);
        return;
    }
    // The selection was reset to the system the document has now.
    ShowReferenceDocumentWarning(reference);
    m_chosen = m_georeference.GetCoordinateSystem();
    selectCSRadio->setChecked(true);
}

void CSpecifyCoordinateSystemDialog::ShowReferenceDocumentWarning(int referenceID)
{
    // A document that is still open must have had its system changed; one that cannot be found has
    // been closed.
    bool const open = Core::CDocumentList::Get()->FindDocument(referenceID) != nullptr;
    Common::Photoshop::CPSMessageBox box(Common::kProductName(),
                                         open ? kMessageReferenceDocChanged() : kMessageRefereneceDocClosed(),
                                         CMessageBoxBase::Warning, Common::GUI::CMessageBox::Ok, 0, 0,
                                         kDontShowReferenceDocumentWarningKey,
                                         Common::GUI::CMessageBox::kDontShowDefaultMessage(), this, nullptr, true,
                                         0xd0);
    box.exec();
}

void CSpecifyCoordinateSystemDialog::OnSelectCSRadio(bool on)
{
    // Changing the choice toggles two buttons, the old one off and the new one on; only the second
    // signal is acted on here and in the two handlers below.
    if (!on)
        return;
    SetLabel(m_chosen);
    UpdateStatus();
}

void CSpecifyCoordinateSystemDialog::OnSameAsCSRadio(bool on)
{
    if (!on)
        return;
    UpdateSameAsCS(m_sameAsIndex);
    UpdateStatus();
}

void CSpecifyCoordinateSystemDialog::OnUnknownCSRadio(bool on)
{
    if (!on)
        return;
    selectedCSLabel->setText(kUnknownCS());
    UpdateStatus();
}

void CSpecifyCoordinateSystemDialog::OnSameAsCSChanged(int index)
{
    UpdateSameAsCS(index);
    UpdateStatus();
}

// Records the list entry and shows its document's system. Picking entry 2 while Unknown is checked
// stores 2 and checks the Same As button, whose handler calls this method again with the stored 2;
// the button is checked by then, so the nesting ends there. The index must be stored before the
// button is checked.
void CSpecifyCoordinateSystemDialog::UpdateSameAsCS(int index)
{
    m_sameAsIndex = index;
    // Entry 0 is the "select document" prompt, so documents start at 1. The prompt clears the
    // label only if Same As is the current choice, and IsDataValid does not accept it.
    if (index != 0)
    {
        m_sameAsDocument = m_titles.GetDocumentByIndex(static_cast<unsigned long>(index));
        if (m_sameAsDocument != nullptr)
            SetLabel(m_sameAsDocument->GetGeoreference()->GetCoordinateSystem());
        if (!sameAsCSRadio->isChecked())
            sameAsCSRadio->setChecked(true);
    }
    else if (sameAsCSRadio->isChecked())
        selectedCSLabel->setText(kUnknownCS());
    InitCursor();
}

void CSpecifyCoordinateSystemDialog::OnBrowseButton()
{
    // The picker works on a local pointer, so m_chosen changes only after the result has been
    // checked.
    RezIvur::BSharedPtr<RezIvur::BCoordSys> system = m_chosen;
    int const result = RezIvur::BCoordSysRepository::Instance()->ShowEditCoordSysDialog(
        RezIvur::BString(L"Select Coordinate System"), system, this, kPickerObjectTypes, false);
    // A confirmed picker that hands back no system changes nothing: there is no name to show.
    if (result == 0 && system && !Common::Geo::CGeoBaseCommon::AreCoordinateSystemsEqual(system, m_chosen))
    {
        // The warnings inform only: the system is taken whatever they report.
        Common::Geo::CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(
            this, m_document->CheckCoordinateSystemSuitability(*system));
        m_chosen = system;
        if (!selectCSRadio->isChecked())
        {
            // The toggled signal runs OnSelectCSRadio, which sets the label and the buttons from
            // m_chosen, so nothing is left to do. If the button was checked already no signal
            // comes, and the label is set below.
            selectCSRadio->setChecked(true);
            return;
        }
        SetLabel(m_chosen);
    }
    UpdateStatus();
}

bool CSpecifyCoordinateSystemDialog::IsDataValid() const
{
    return unknownCSRadio->isChecked() || (sameAsCSRadio->isChecked() && sameAsCombobox->currentIndex() > 0) ||
           (selectCSRadio->isChecked() && m_chosen);
}

bool CSpecifyCoordinateSystemDialog::IsDataModified() const
{
    // UpdateStatus also asks for valid data, so this true cannot enable OK by itself.
    if (!IsDataValid())
        return true;
    Core::Geo::CGeoreferenceInfo const& present = *m_document->GetGeoreference();
    // The working copy can differ before the user does anything, through a preselected record or a
    // selection that was reset; OK is then available at once.
    if (!(m_georeference == present))
        return true;
    int reference = 0;
    // A document that follows another counts as unchanged only while that same document is
    // selected. Choosing the equal system directly is still a change, because the link would be
    // dropped.
    if (present.GetCoordinateSystemSelectionMode(&reference) == eCoordinateSystemSelectionModeSameAsDocument)
        return !(sameAsCSRadio->isChecked() && m_sameAsDocument != nullptr && m_sameAsDocument->GetID() == reference);
    // The reverse case: the document does not follow another yet, so linking it is a change even
    // if both systems are equal.
    if (sameAsCSRadio->isChecked())
        return true;
    if (unknownCSRadio->isChecked())
        return present.HasCoordinateSystem();
    // Picking a system equal to the document's own gives false here, which keeps OK disabled.
    return !present.HasCoordinateSystem() ||
           !Common::Geo::CGeoBaseCommon::AreCoordinateSystemsEqual(present.GetCoordinateSystem(), m_chosen);
}

// The default button and the focus move together, so Enter cancels while there is nothing to apply
// and accepts once there is.
void CSpecifyCoordinateSystemDialog::UpdateStatus()
{
    bool const enable = IsDataValid() && IsDataModified();
    okButton->setEnabled(enable);
    okButton->setDefault(enable);
    cancelButton->setDefault(!enable);
    (enable ? okButton : cancelButton)->setFocus();
}

// Writes the choice to the working copy only; the document itself is not changed here. An empty
// pointer stands for no coordinate system.
void CSpecifyCoordinateSystemDialog::OnOKButton()
{
    if (selectCSRadio->isChecked())
        m_georeference.SetCoordinateSystem(m_chosen);
    else if (sameAsCSRadio->isChecked() && m_sameAsDocument != nullptr)
        m_georeference.SetCoordinateSystemByDocument(m_sameAsDocument->GetID());
    else
        m_georeference.SetCoordinateSystem({});
    done(QDialog::Accepted);
}

void CSpecifyCoordinateSystemDialog::showEvent(QShowEvent* event)
{
    unknownCSRadio->setMinimumHeight(30);
    CSpecifyCoordinateSystemDialogBase::showEvent(event);
    // Fixes the dialog at the size it has when shown, after the minimum height above has been set.
    setFixedSize(size());
}

} // namespace ORV
