#pragma once

#include "Core/DocumentStateManager/CDocumentState.h"
#include "Core/Events/CHistoryPaletteEventHandler.h"
#include "Core/Events/CLowLevelEventHandler.h"
#include "Core/Events/CUndoRedoEventHandler.h"

#include <map>

namespace ORV::Core
{
class CDocument;
}

namespace ORV::Core::DocumentStateManager
{

// "[Internal Error]: Document state ID was not found."
Common::CString const& kORVErrorDocumentStateIDNotFound();

// One document's record of its editor History: a state per History entry, keyed by the entry's
// ID, and the current one. Until the History is first read, the opening state stands under -2 and,
// when the editor makes a first snapshot, a copy under -1.
class CDocumentStateManager : public Events::CHistoryPaletteEventHandler,
                              public Events::CUndoRedoEventHandler,
                              public Events::CLowLevelEventHandler
{
public:
    static constexpr int kOpeningStateID = -2;
    static constexpr int kInitialSnapshotStateID = -1;

    explicit CDocumentStateManager(CDocument& document);
    ~CDocumentStateManager() override;
    CDocumentStateManager(CDocumentStateManager const&) = delete;
    CDocumentStateManager& operator=(CDocumentStateManager const&) = delete;

    // An unknown ID throws CException kORVErrorDocumentStateIDNotFound.
    CDocumentState& FindStateByID(int id);
    CDocumentState const& FindStateByID(int id) const;
    bool IsThereStateID(int id) const;
    CDocumentState& FindCurrentState();
    CDocumentState const& FindCurrentState() const;
    int GetCurrentStateID() const { return m_currentStateID; }
    CDocumentState const& GetOriginalState() const { return m_originalState; }
    bool HasFakeStates() const { return m_hasFakeStates; }
    // The states held, those marked deleted included.
    std::size_t CountStates() const { return m_states.size(); }

    // False when the current state holds no selection.
    bool GetCurrentStateSelection(QRect& rect) const;
    Common::Photoshop::CDocumentGeometry GetCurrentStateGeometry() const;
    Common::Photoshop::CDocumentColorInfo GetCurrentStateColorInfo() const;
    void SetCurrentSelection(QRect const& rect);
    // Read the value from the document into the current state.
    void UpdateCurrentGeometry();
    void UpdateCurrentSelection();
    void UpdateCurrentColor();

    // The target takes the source's entries when both are filed; otherwise nothing.
    void AssignDocumentState(int target, int source);
    // The state a revert goes back to becomes the current one.
    void UpdateOriginalDocumentState();
    // Every state, then the original one, takes the georeference.
    void SetGeoreferenceToAll(Geo::CGeoreferenceInfo const* georeference);

    // Makes the state current; a georeferenced document takes its georeference (or, when equal
    // but of another geometry or colour, the palette is told the front document changed).
    void SetCurrentStateID(int id);
    // A copy of the current state, sharing its data, filed under the ID.
    void AddNewDocumentState(int id);
    // Erases the states marked deleted; the opening and initial snapshot states.
    void Purge();
    void DeleteFakeStates();
    // Every state not marked deleted has a History entry and every entry such a state.
    bool IsConsistent() const;

    // Bringing the states in line with the editor's History: the opening states moved to their
    // entries (throws when there is none); states marked and added; those also purged; those also
    // with the current entry made current.
    void FakeSynchronize();
    void SoftSynchronize();
    void HardSynchronize();
    void PureSynchronize();
    // Records an edit: the entry it added gets a copy of the previous current state. The states of
    // entries the editor dropped from the top of its History (past its History States limit) are
    // erased with them; other entries that are gone stay marked until the next purge.
    void ProcessDocumentEvent(bool synchronizeDocumentList);
    // Records an edit, then the current state takes what the flags name from the document:
    // 1 geometry, 2 selection, 4 colour.
    void OnDocumentEvent(int flags);
    // The document went back to its file: the state as last opened or saved gives the georeference.
    void OnRevert();

    // The editor's History events: a document it made goes to the document list.
    void OnDocumentCreated(int const& documentID) override;
    void OnSnapshotCreated(long entryID) override;
    void OnHistoryStateDeleted(long entryID) override;
    void OnHistoryStateSelected(long entryID) override;
    void OnSnapshotSelected(long entryID) override;
    void OnHistoriesCleared(long entryID) override;
    void OnHistoriesPurged(long entryID) override;
    void OnAllPurged(long entryID) override;

    // Keystrokes and menu commands may be undo or redo: the current entry is made current.
    void OnKeyDown(int const& code) override;
    void OnKeyUp(int const& code) override;
    void OnMenuSelected(int const& code) override;

private:
    void FakeSynchronizeIfPending();
    void DropFakeStatesIfPending();
    // Marks the states whose entries are gone and files a state for every new entry; true when
    // one was added.
    bool MarkAndAddStates();
    void SelectCurrentEntry();
    // After entries were deleted, cleared or purged.
    void FollowRemovedEntries();
    // The states marked deleted that are older than the topmost History state.
    void EraseStatesDroppedFromTheTop();

    std::map<int, CDocumentState> m_states;
    CDocumentState m_originalState;
    CDocument& m_document;
    int m_currentStateID = kOpeningStateID;
    bool m_statesAdded = false;
    bool m_hasFakeStates = false;
};

} // namespace ORV::Core::DocumentStateManager
