/*
 * Holds one registration; without auto-delete the handler outlives its entry and its lifetime
 * stays with whoever registered it.
 */
#include "Common/Code/Events/CEventHandlerListEntry.h"

#include "Common/Code/Events/CEventHandler.h"

namespace Common::Events
{

CEventHandlerListEntry::CEventHandlerListEntry(CEventHandler* handler, bool autoDelete)
    : m_autoDelete(autoDelete), m_handler(handler)
{
}

CEventHandlerListEntry::~CEventHandlerListEntry()
{
    if (m_autoDelete)
        delete m_handler;
}

} // namespace Common::Events
