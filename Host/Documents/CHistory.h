#pragma once

#include "Host/Documents/CDocumentContent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host
{

// The History palette of one document: snapshots at the top, then the history states, oldest
// first; exactly one entry is current while the list is not empty. Every entry keeps the whole
// document content it stands for, so selecting an entry restores that content exactly. History is
// linear: a new state goes after the current one and the states after it are dropped.
//
// The list keeps at most its limit of history states (the editor's History States preference, 20
// unless set): a state added past it drops the oldest ones, and with them what only they kept of
// the document. Snapshots do not count, and while a suspension is open nothing is dropped (the
// suspension folds its states into one when it ends).
//
// Entries are addressed by their 1-based palette index (snapshots first) or by their ID, which
// stays with the entry while it exists. While a suspension is open, the states added are folded
// into one named state when it ends; only its last two steps are kept meanwhile.
class CHistory
{
public:
    using Content = std::shared_ptr<CDocumentContent const>;

    struct State
    {
        uint32_t id;
        std::string name;
        bool snapshot = false;
        Content content;
    };

    static constexpr std::size_t kDefaultStatesLimit = 20;

    CHistory();
    // IDs come from the counter, which histories of one editor share so that IDs are unique.
    explicit CHistory(std::shared_ptr<uint32_t> nextId);

    // A new history state after the current one, made current; the states after it are dropped.
    // Over a current snapshot, every history state is dropped first. Past the limit the oldest
    // states go. When the state cannot be added (std::bad_alloc) the list is as it was.
    uint32_t Add(std::string name, Content content = nullptr);
    // Takes effect from the next state added; at least 1.
    void SetStatesLimit(std::size_t limit) { m_statesLimit = limit > 0 ? limit : 1; }
    std::size_t StatesLimit() const { return m_statesLimit; }
    // A snapshot below the other snapshots; the current entry stays.
    uint32_t AddSnapshot(std::string name, Content content);

    // The history states (without the snapshots), oldest first.
    std::vector<State> const& States() const { return m_states; }
    std::vector<State> const& Snapshots() const { return m_snapshots; }
    std::size_t Count() const { return m_snapshots.size() + m_states.size(); }
    bool IsEmpty() const { return Count() == 0; }
    // The entry at a 1-based palette index; null outside 1..Count().
    State const* At(std::size_t index) const;
    // The 1-based palette index of the entry with the ID; 0 when there is none.
    std::size_t IndexOf(uint32_t id) const;
    // The 1-based index of the current entry; 0 when the list is empty.
    std::size_t CurrentIndex() const { return m_current; }
    State const* Current() const { return At(m_current); }

    // Make the entry current (its content is then the document's); false when there is none.
    bool Select(std::size_t index);
    bool SelectId(uint32_t id);
    bool StepBackward();
    // The editor's undo: inside a suspension it takes back only the last step added since the
    // suspension began (not the step before that once earlier steps were dropped); outside one it steps back from the last state and forward again from the
    // state before it (undo, redo). false when there is nothing to take back.
    bool Undo();
    bool StepForward();
    // Deletes the entry. A history state goes with every state after it, and when the current entry
    // went, the entry above it becomes current; a snapshot goes alone (when it was current, the last
    // history state becomes current). false when there is no such entry.
    bool Delete(std::size_t index);
    // Drops every history state but the current one (snapshots stay).
    void Purge();
    void Clear();

    // Suspensions nest; each end folds what was added since its own beginning.
    void BeginSuspension();
    // Folds the states added since the suspension began into one state named `name` with the
    // content the work left. The work's partial result is kept when it failed; when it succeeded
    // without adding anything, the named state is still made.
    void EndSuspension(std::string const& name, bool succeeded, Content content = nullptr);
    // Ends the suspension leaving no trace: the history states and the current entry are those of
    // its beginning again.
    void CancelSuspension();
    bool IsSuspended() const { return !m_suspensions.empty(); }

private:
    void DropOldestPastLimit();

    std::vector<State> m_snapshots;
    std::vector<State> m_states;
    std::size_t m_current = 0;
    std::vector<std::size_t> m_suspensions; // history states at the beginning of each
    struct SSuspendedList
    {
        std::vector<State> states;
        std::size_t current = 0;
        bool folded = false; // steps of the suspension were dropped
    };
    std::vector<SSuspendedList> m_suspendedLists; // the list at the beginning of each suspension
    std::shared_ptr<uint32_t> m_nextId;
    std::size_t m_statesLimit = kDefaultStatesLimit;
};

} // namespace Host
