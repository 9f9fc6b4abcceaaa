#include "Core/DocumentStateManager/CDocumentStateManager.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"

#include <QCoreApplication>

namespace ORV::Core::DocumentStateManager
{

using Common::Photoshop::CDocumentColorInfo;
using Common::Photoshop::CDocumentGeometry;

Common::CString const& kORVErrorDocumentStateIDNotFound()
{
    static Common::CString const text = QCoreApplication::translate(
        "CDocumentStateManager", "[Internal Error]: Document state ID was not found.");
    return text;
}

CDocumentStateManager::CDocumentStateManager(CDocument& document) : m_document(document)
{
    CDocumentState opening;
    CDocumentGeometry const geometry = document.GetGeometry();
    CDocumentColorInfo const colorInfo = document.GetColorInfo();
    opening.SetGeometry(&geometry);
    opening.SetColorInfo(&colorInfo);
    m_states[kOpeningStateID] = opening;
    if (Common::Photoshop::CHistoryPalette::IsSnapshotInitial())
        m_states[kInitialSnapshotStateID] = opening;
    m_hasFakeStates = true;
}

CDocumentStateManager::~CDocumentStateManager() = default;

CDocumentState& CDocumentStateManager::FindStateByID(int id)
{
    return const_cast<CDocumentState&>(static_cast<CDocumentStateManager const&>(*this).FindStateByID(id));
}

CDocumentState const& CDocumentStateManager::FindStateByID(int id) const
{
    auto const found = m_states.find(id);
    if (found == m_states.end())
        throw Common::CException(kORVErrorDocumentStateIDNotFound(), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    return found->second;
}

bool CDocumentStateManager::IsThereStateID(int id) const
{
    return m_states.count(id) != 0;
}

CDocumentState& CDocumentStateManager::FindCurrentState()
{
    return FindStateByID(m_currentStateID);
}

CDocumentState const& CDocumentStateManager::FindCurrentState() const
{
    return FindStateByID(m_currentStateID);
}

bool CDocumentStateManager::GetCurrentStateSelection(QRect& rect) const
{
    QRect const* const selection = FindCurrentState().GetSelection();
    if (selection == nullptr)
        return false;
    rect = *selection;
    return true;
}

CDocumentGeometry CDocumentStateManager::GetCurrentStateGeometry() const
{
    CDocumentGeometry const* const geometry = FindCurrentState().GetGeometry();
    return geometry != nullptr ? *geometry : CDocumentGeometry();
}

CDocumentColorInfo CDocumentStateManager::GetCurrentStateColorInfo() const
{
    CDocumentColorInfo const* const colorInfo = FindCurrentState().GetColorInfo();
    return colorInfo != nullptr ? *colorInfo : CDocumentColorInfo();
}

void CDocumentStateManager::SetCurrentSelection(QRect const& rect)
{
    FindCurrentState().SetSelection(&rect);
}

void CDocumentStateManager::UpdateCurrentGeometry()
{
    CDocumentGeometry const geometry = m_document.GetGeometry();
    FindCurrentState().SetGeometry(&geometry);
}

void CDocumentStateManager::UpdateCurrentSelection()
{
    QRect rect;
    if (m_document.GetCurrentSelection(rect))
        FindCurrentState().SetSelection(&rect);
    else
        FindCurrentState().SetSelection(nullptr);
}

void CDocumentStateManager::UpdateCurrentColor()
{
    CDocumentColorInfo const colorInfo = m_document.GetColorInfo();
    FindCurrentState().SetColorInfo(&colorInfo);
}

void CDocumentStateManager::AssignDocumentState(int target, int source)
{
    if (IsThereStateID(target) && IsThereStateID(source))
        m_states[target] = m_states[source];
}

void CDocumentStateManager::UpdateOriginalDocumentState()
{
    m_originalState = FindCurrentState();
}

void CDocumentStateManager::SetGeoreferenceToAll(Geo::CGeoreferenceInfo const* georeference)
{
    for (auto& entry : m_states)
        entry.second.SetGeoreference(georeference);
    m_originalState.SetGeoreference(georeference);
}

void CDocumentStateManager::OnDocumentEvent(int flags)
{
    if ((flags & 1) != 0)
        UpdateCurrentGeometry();
    if ((flags & 2) != 0)
        UpdateCurrentSelection();
    if ((flags & 4) != 0)
        UpdateCurrentColor();
}

void CDocumentStateManager::OnDocumentCreated(int const& documentID)
{
    CDocumentList::Get()->OnDocumentCreated(documentID);
}

} // namespace ORV::Core::DocumentStateManager
