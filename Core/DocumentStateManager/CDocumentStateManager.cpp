/*
 * Keeps one document's states in step with the editor's History by comparing the palette's entry
 * IDs with the keys of the map. A typical event first moves pending opening states to real
 * entries, then marks or adds states, and last makes the current entry's state current, which may
 * hand a georeference to the document. A state whose entry is gone is marked first and erased by a
 * purge, so an entry that returns before then keeps its data. New states are copies of the current
 * one, so the current ID must have a state whenever one is added or selected.
 */
#include "Core/DocumentStateManager/CDocumentStateManager.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Core/General/CDocument.h"
#include "Core/Events/CFrontDocumentChangedEvent.h"
#include "Core/General/CDocumentList.h"
#include "Core/Geo/CGeoreferenceInfo.h"

#include <QCoreApplication>

namespace ORV::Core::DocumentStateManager
{

using Common::Photoshop::CDocumentColorInfo;
using Common::Photoshop::CDocumentGeometry;
using Common::Photoshop::CHistoryPalette;

namespace
{

// The text of a pending opening state without its History entry.
Common::CString const& kErrorTopmostEntryNotFound()
{
    static Common::CString const text = QCoreApplication::translate(
        "CDocumentStateManager", "[Internal error]: Cannot locate topmost history entry.");
    return text;
}

template <class T> bool AreEqual(T const* first, T const* second)
{
    // State data is shared, never changed in place: one object is one value.
    if (first == second)
        return true;
    if (first == nullptr || second == nullptr)
        return false;
    return *first == *second;
}

} // namespace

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
    // Cleared only once these placeholder states have been moved to real entries or dropped.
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
    // Both IDs are checked first because operator[] would otherwise file an empty state under an
    // unknown one.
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
    // The original state lives outside the map, so the loop does not reach it; without this line a
    // revert would bring back the older georeference.
    m_originalState.SetGeoreference(georeference);
}

void CDocumentStateManager::SetCurrentStateID(int id)
{
    if (id == m_currentStateID)
        return;
    CDocumentState const& oldState = FindCurrentState();
    CDocumentState& newState = FindStateByID(id);
    // An undo or redo can return to an entry whose state was marked; unmarking keeps the next
    // purge from erasing the state about to become current.
    newState.SetDeleted(false);
    // Changed before the document is touched, so whatever asks for the current state from here on
    // gets the new one. oldState still refers to the map element of the previous ID.
    m_currentStateID = id;
    if (!m_document.IsGeoreferenced())
        return;
    Geo::CGeoreferenceInfo const* const oldGeoreference = oldState.GetGeoreference();
    Geo::CGeoreferenceInfo const* const newGeoreference = newState.GetGeoreference();
    if (newGeoreference != nullptr)
    {
        // With equal georeferences the document has nothing to take, and only a differing geometry
        // or colour needs announcing.
        if (AreEqual(oldGeoreference, newGeoreference))
        {
            if (!AreEqual(oldState.GetGeometry(), newState.GetGeometry()) ||
                !AreEqual(oldState.GetColorInfo(), newState.GetColorInfo()))
                Events::CFrontDocumentChangedEvent::Send();
            return;
        }
        Geo::CGeoreferenceInfo const georeference(*newGeoreference);
        m_document.SetGeoreference(georeference);
    }
    else if (oldGeoreference != nullptr)
    {
        // The new state has no georeference while the old one had, so a default one replaces what
        // the document holds.
        m_document.SetGeoreference(Geo::CGeoreferenceInfo());
    }
}

void CDocumentStateManager::AddNewDocumentState(int id)
{
    // The current state may itself have just been marked by MarkAndAddStates; a copy that kept the
    // mark would be purged although its entry exists.
    CDocumentState copy(FindCurrentState());
    copy.SetDeleted(false);
    m_states[id] = copy;
}

void CDocumentStateManager::Purge()
{
    // erase returns the next iterator, so the loop steps forward itself only past a kept state.
    // The current state is not exempt: once it is erased, FindCurrentState throws.
    for (auto it = m_states.begin(); it != m_states.end();)
    {
        if (it->second.IsDeleted())
            it = m_states.erase(it);
        else
            ++it;
    }
}

void CDocumentStateManager::DeleteFakeStates()
{
    m_states.erase(kOpeningStateID);
    m_states.erase(kInitialSnapshotStateID);
}

bool CDocumentStateManager::IsConsistent() const
{
    for (auto const& entry : m_states)
        if (!entry.second.IsDeleted() && !CHistoryPalette::IsThereEntryID(entry.first))
            return false;
    int32_t const count = CHistoryPalette::CountEntries();
    for (int32_t index = 1; index <= count; ++index)
    {
        auto const found = m_states.find(CHistoryPalette::GetEntryIDByIndex(index));
        if (found == m_states.end() || found->second.IsDeleted())
            return false;
    }
    return true;
}

void CDocumentStateManager::FakeSynchronize()
{
    if (IsThereStateID(kOpeningStateID))
    {
        int32_t const top = CHistoryPalette::GetTopHistoryStateID();
        if (top <= 0)
            throw Common::CException(kErrorTopmostEntryNotFound(), Common::CException::eNormal,
                                     CEXCEPTION_LOCATION);
        // With a top ID of 5, the state under -2 is copied to 5, 5 becomes current, and only then
        // is -2 erased. SetCurrentStateID still looks up the old current state, so erasing -2
        // earlier would make it throw.
        m_states[top] = CDocumentState(m_states[kOpeningStateID]);
        SetCurrentStateID(top);
        m_states.erase(kOpeningStateID);
    }
    if (IsThereStateID(kInitialSnapshotStateID))
    {
        int32_t const snapshot = CHistoryPalette::GetTopSnaphotID();
        if (snapshot <= 0)
            throw Common::CException(kErrorTopmostEntryNotFound(), Common::CException::eNormal,
                                     CEXCEPTION_LOCATION);
        m_states[snapshot] = CDocumentState(m_states[kInitialSnapshotStateID]);
        m_states.erase(kInitialSnapshotStateID);
    }
    UpdateOriginalDocumentState();
}

bool CDocumentStateManager::MarkAndAddStates()
{
    // The mark is set both ways, so a state whose entry has reappeared is unmarked again.
    for (auto& entry : m_states)
        entry.second.SetDeleted(!CHistoryPalette::IsThereEntryID(entry.first));
    bool added = false;
    int32_t const count = CHistoryPalette::CountEntries();
    for (int32_t index = 1; index <= count; ++index)
    {
        int32_t const id = CHistoryPalette::GetEntryIDByIndex(index);
        if (!IsThereStateID(id))
        {
            AddNewDocumentState(id);
            added = true;
        }
    }
    return added;
}

void CDocumentStateManager::SoftSynchronize()
{
    // Reset first so that a throw while reading the History does not leave true from an earlier
    // call.
    m_statesAdded = false;
    m_statesAdded = MarkAndAddStates();
}

void CDocumentStateManager::HardSynchronize()
{
    SoftSynchronize();
    Purge();
}

void CDocumentStateManager::PureSynchronize()
{
    try
    {
        // A probe only: the count is discarded, and any exception is taken to mean that the
        // History cannot be read now, so the states stay as they were.
        CHistoryPalette::CountEntries();
    }
    catch (...)
    {
        return;
    }
    FakeSynchronizeIfPending();
    MarkAndAddStates();
    SelectCurrentEntry();
}

void CDocumentStateManager::FakeSynchronizeIfPending()
{
    if (!m_hasFakeStates)
        return;
    FakeSynchronize();
    // Reached only if FakeSynchronize did not throw; otherwise the states remain pending and a
    // later event tries again.
    m_hasFakeStates = false;
}

void CDocumentStateManager::DropFakeStatesIfPending()
{
    if (!m_hasFakeStates)
        return;
    DeleteFakeStates();
    m_hasFakeStates = false;
}

void CDocumentStateManager::SelectCurrentEntry()
{
    SetCurrentStateID(CHistoryPalette::FindCurrentEntryID());
}

void CDocumentStateManager::ProcessDocumentEvent(bool synchronizeDocumentList)
{
    if (synchronizeDocumentList)
        CDocumentList::Get()->ConditionalSynchronizeDocumentList();
    if (!CHistoryPalette::IsAccessible())
        return;
    // When no entry was added or removed the states need no change, and OnDocumentEvent then
    // updates the existing current state.
    if (IsConsistent())
        return;
    FakeSynchronizeIfPending();
    Purge();
    // Done while the previous state is still current: with 7 current and a new entry 8, state 8
    // starts as a copy of 7. SoftSynchronize then finds 8 already filed, so m_statesAdded becomes
    // true only if the History held further entries without a state.
    AddNewDocumentState(CHistoryPalette::FindCurrentEntryID());
    SoftSynchronize();
    SelectCurrentEntry();
    if (m_statesAdded)
        Purge();
    else
        EraseStatesDroppedFromTheTop();
}

// With a top ID of 12 and states 9, 11 and 15 marked, 9 and 11 are erased and 15 stays marked.
// Negative IDs are passed over, which leaves the placeholder states to their own methods.
void CDocumentStateManager::EraseStatesDroppedFromTheTop()
{
    int32_t const top = CHistoryPalette::GetTopHistoryStateID();
    if (top <= 0)
        return;
    for (auto it = m_states.begin(); it != m_states.end();)
    {
        // IDs grow with each entry: a gone state older than the oldest kept was dropped.
        if (it->second.IsDeleted() && it->first > 0 && it->first < top)
            it = m_states.erase(it);
        else
            ++it;
    }
}

void CDocumentStateManager::OnDocumentEvent(int flags)
{
    // Runs first so that the values read below go into the state of the entry the edit added, not
    // into the one before it.
    ProcessDocumentEvent(true);
    if ((flags & 1) != 0)
        UpdateCurrentGeometry();
    if ((flags & 2) != 0)
        UpdateCurrentSelection();
    if ((flags & 4) != 0)
        UpdateCurrentColor();
}

void CDocumentStateManager::OnRevert()
{
    OnDocumentEvent(7);
    Geo::CGeoreferenceInfo const* const original = m_originalState.GetGeoreference();
    // Never georeferenced since it was opened or saved: nothing to go back to.
    if (original == nullptr)
        return;
    Geo::CGeoreferenceInfo const georeference(*original);
    // The state now current may be a copy of the one before the revert and carry its georeference,
    // so state and document are both given the original.
    FindCurrentState().SetGeoreference(&georeference);
    m_document.SetGeoreference(georeference);
    Events::CFrontDocumentChangedEvent::Send();
}

void CDocumentStateManager::OnDocumentCreated(int const& documentID)
{
    CDocumentList::Get()->OnDocumentCreated(documentID);
}

void CDocumentStateManager::OnSnapshotCreated(long /*entryID*/)
{
    FakeSynchronizeIfPending();
    SoftSynchronize();
    SelectCurrentEntry();
}

void CDocumentStateManager::OnHistoryStateSelected(long /*entryID*/)
{
    FakeSynchronizeIfPending();
    SoftSynchronize();
    SelectCurrentEntry();
    // Purging waits until the selection has moved, because SetCurrentStateID compares with the
    // previous state, which may just have been marked.
    Purge();
}

void CDocumentStateManager::OnSnapshotSelected(long /*entryID*/)
{
    FakeSynchronizeIfPending();
    HardSynchronize();
    SelectCurrentEntry();
}

void CDocumentStateManager::FollowRemovedEntries()
{
    // Clears states marked by earlier events; those marked by the next call stay until a later
    // purge.
    Purge();
    SoftSynchronize();
    SelectCurrentEntry();
    // Dropped rather than mapped: every remaining entry has just been given a state.
    DropFakeStatesIfPending();
}

void CDocumentStateManager::OnHistoryStateDeleted(long /*entryID*/)
{
    FollowRemovedEntries();
}

void CDocumentStateManager::OnHistoriesCleared(long /*entryID*/)
{
    FollowRemovedEntries();
}

void CDocumentStateManager::OnHistoriesPurged(long entryID)
{
    OnHistoriesCleared(entryID);
    // The purge inside FollowRemovedEntries ran before the removed entries were marked; this one
    // erases their states at once.
    Purge();
}

void CDocumentStateManager::OnAllPurged(long entryID)
{
    OnHistoriesPurged(entryID);
}

void CDocumentStateManager::OnKeyDown(int const& /*code*/)
{
    PureSynchronize();
}

void CDocumentStateManager::OnKeyUp(int const& /*code*/)
{
    PureSynchronize();
}

void CDocumentStateManager::OnMenuSelected(int const& /*code*/)
{
    PureSynchronize();
}

} // namespace ORV::Core::DocumentStateManager
