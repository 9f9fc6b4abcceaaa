/*
 * Keeps the registrations and delivers events to them by index, while handlers may add or remove
 * registrations from inside a delivery. Each delivery records the address of its index among the
 * running walks, and removals adjust the indexes found there. Removed entries are parked while a
 * walk runs, since deleting one may delete the handler whose call is still on the stack.
 */
#include "Common/Code/Events/CEventHandlerList.h"

#include <algorithm>

#include "Common/Code/Events/CEventHandler.h"
#include "Common/Code/Events/CEventHandlerListEntry.h"
#include "Common/Code/General/CExceptionIndexOutOfRange.h"

namespace Common::Events
{

namespace
{

using Entries = std::vector<std::unique_ptr<CEventHandlerListEntry>>;

// Registers a walk's position with the list for as long as the walk runs, however it ends; the
// last walk to end deletes the entries removed meanwhile.
class CWalkScope
{
public:
    CWalkScope(std::vector<int*>& walks, Entries& retired, int* position)
        : m_walks(walks), m_retired(retired), m_position(position)
    {
        m_walks.push_back(position);
    }
    CWalkScope(CWalkScope const&) = delete;
    CWalkScope& operator=(CWalkScope const&) = delete;
    ~CWalkScope()
    {
        // The address of the index identifies the walk, so nested walks each take out their own.
        m_walks.erase(std::find(m_walks.begin(), m_walks.end(), m_position));
        if (m_walks.empty())
        {
            // Swapped out first: deleting an entry can run a handler's destructor, which may call
            // back into this list.
            Entries retired;
            retired.swap(m_retired);
        }
    }

private:
    std::vector<int*>& m_walks;
    Entries& m_retired;
    int* m_position;
};

} // namespace

CEventHandlerList::CEventHandlerList() = default;

CEventHandlerList::~CEventHandlerList()
{
    ClearEventHandlerList();
}

void CEventHandlerList::AddEventHandler(CEventHandler* handler, bool autoDelete)
{
    if (handler == nullptr)
        return;
    m_entries.push_back(std::make_unique<CEventHandlerListEntry>(handler, autoDelete));
}

void CEventHandlerList::RemoveEventHandler(CEventHandler* handler)
{
    for (std::size_t index = 0; index < m_entries.size(); ++index)
    {
        if (m_entries[index]->GetEventHandler() == handler)
        {
            RemoveAt(static_cast<int>(index));
            return;
        }
    }
}

void CEventHandlerList::RemoveEventHandler(int index)
{
    if (index < 0 || index >= GetEventHandlerCount())
        throw CExceptionIndexOutOfRange(CEXCEPTION_LOCATION);
    RemoveAt(index);
}

void CEventHandlerList::ClearEventHandlerList()
{
    std::vector<std::unique_ptr<CEventHandlerListEntry>> entries;
    // Emptied before an entry is deleted, so a handler that unregisters in its destructor finds
    // nothing left to remove.
    entries.swap(m_entries);
    for (int* position : m_walks)
        *position = -1;
    for (auto& entry : entries)
        RetireOrDelete(std::move(entry));
}

int CEventHandlerList::GetEventHandlerCount() const
{
    return static_cast<int>(m_entries.size());
}

CEventHandler* CEventHandlerList::GetEventHandler(int index) const
{
    return m_entries[static_cast<std::size_t>(index)]->GetEventHandler();
}

void CEventHandlerList::DeliverToAll(CEvent& event)
{
    int index = 0;
    CWalkScope const walk(m_walks, m_retired, &index);
    for (; index < GetEventHandlerCount(); ++index)
        GetEventHandler(index)->OnEvent(event);
}

void CEventHandlerList::RemoveAt(int index)
{
    std::unique_ptr<CEventHandlerListEntry> entry = std::move(m_entries[static_cast<std::size_t>(index)]);
    m_entries.erase(m_entries.begin() + index);
    // A walk serving this handler or one after it steps back one place, so that the handler
    // that moves into the freed place is still served.
    for (int* position : m_walks)
    {
        // With a walk at 2, removing entry 1 sets it to 1, and its next step serves 2, the former
        // entry 3. Removing entry 3 leaves it at 2.
        if (index <= *position)
            --*position;
    }
    RetireOrDelete(std::move(entry));
}

void CEventHandlerList::RetireOrDelete(std::unique_ptr<CEventHandlerListEntry> entry)
{
    // With no walk running, the entry is deleted when this function returns.
    if (!m_walks.empty())
        m_retired.push_back(std::move(entry));
}

} // namespace Common::Events
