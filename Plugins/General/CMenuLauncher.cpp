#include "Plugins/General/CMenuLauncher.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/Photoshop/CChannelDesc.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/EPSEventID.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CErrorReport.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"

#include <QObject>

#ifndef ORVELLA_VERSION
#define ORVELLA_VERSION "2.0.0"
#endif

namespace ORV::Core
{

Common::CString CMenuLauncher::AboutText()
{
    return Common::CString(QObject::tr("%1 %2\nGeoreferencing for %3.")
                               .arg(Common::kProductName(), QStringLiteral(ORVELLA_VERSION),
                                    Common::kHostApplicationName()));
}

void CMenuLauncher::OnOpenAboutDialog()
{
    Common::GUI::CSafeMessageBox::information(Common::kProductName(), AboutText(), 1);
}

// ---- Mosaic ----

namespace
{
// The code of the error the mosaic run showed last; the suspension answers it as a host error.
int32_t s_mosaicFailure = 0;
// The editor's ID of the remembered target: a document listed later at the address of a closed
// target is not taken for it.
int s_mosaicDocumentID = 0;
} // namespace

int32_t CMenuLauncher::OnOpenMosiacDialog()
{
    try
    {
        // The dialog and the run's progress need the Qt application.
        Common::GUI::CApplicationWrapper const application;
        Mosaic::CMosaicingFilter* const filter = Mosaic::CMosaicingFilter::Get();
        m_MosaicDocument = nullptr;
        {
            CDisableHostAppMenuBar const menuBar;
            filter->RunDialog();
        }
        if (filter->GetStatus() != 0)
            return Mosaic::CMosaicingFilter::kCancelled;

        using Common::Photoshop::CDocumentDesc;
        int32_t const documentID = CDocumentDesc::GetCurrentDocumentID();
        switch (uint32_t const mode = static_cast<uint32_t>(CDocumentDesc::GetDocumentColorModeByID(documentID)))
        {
        case 'LbCl':
        case 'RGBC':
        case 'ECMY':
            Common::Photoshop::CChannelDesc::SelectChannelByColorMode(mode);
            break;
        default:
            break;
        }
        Common::Photoshop::CPIActionRef const document(true);
        document.PutIdentifier('Dcmn', static_cast<uint32_t>(documentID));
        s_mosaicFailure = 0;
        int32_t result = 0;
        try
        {
            result = Common::Photoshop::CPSActionControl::SuspendHistory(&MosiacSuspendHistoryCallback, nullptr,
                                                                          Common::CString("Mosaic"), document.Get());
        }
        catch (Common::Photoshop::CPSException const& error)
        {
            // A failure the run showed itself is not shown twice.
            if (error.GetErrorCode() != 0 && error.GetErrorCode() != s_mosaicFailure)
                CErrorReport::ShowCurrent(false);
            return Mosaic::CMosaicingFilter::kCancelled;
        }
        if (result == 0 && s_mosaicFailure == 0)
        {
            m_MosaicDocument = CDocumentList::Get()->GetCurrentDocument();
            s_mosaicDocumentID = m_MosaicDocument != nullptr ? m_MosaicDocument->GetID() : 0;
        }
    }
    catch (...)
    {
        CErrorReport::ShowCurrent(false);
    }
    return Mosaic::CMosaicingFilter::kCancelled;
}

int32_t CMenuLauncher::MosiacSuspendHistoryCallback(void*)
{
    try
    {
        Mosaic::CMosaicingFilter::Get()->DoMosaicing();
        return 0;
    }
    catch (...)
    {
        // Answered to the editor, so that the target is not remembered with an offset the run never
        // reached; what was done stays inside the one History state.
        s_mosaicFailure = CErrorReport::ShowCurrent(false);
        return s_mosaicFailure;
    }
}

void CMenuLauncher::UpdateHPMosaic()
{
    if (m_MosaicDocument == nullptr)
        return;
    CDocumentList const& list = *CDocumentList::Get();
    // A target closed before it came back is forgotten.
    if (list.FindDocument(s_mosaicDocumentID) != m_MosaicDocument)
    {
        m_MosaicDocument = nullptr;
        return;
    }
    if (m_MosaicDocument != list.GetCurrentDocument())
        return;
    Common::Events::CEventDispatcher::SendEvent(
        Events::CEventFactory::Create(0, nullptr, Events::eMosaicEvent));
    m_MosaicDocument = nullptr;
}

} // namespace ORV::Core
