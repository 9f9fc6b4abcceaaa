#pragma once

#include "Core/Events/CPSEvent.h"

namespace ORV::Core::Events
{

// A History palette event about one entry. The bare base reaches no handler.
class CHistoryPaletteEvent : public CPSEvent
{
public:
    explicit CHistoryPaletteEvent(long entryID) : m_entryID(static_cast<int32_t>(entryID)) {}

    void Dispatch(Common::Events::CEventHandler& handler) override;
    long GetEntryID() const { return m_entryID; }

private:
    // The editor's entry IDs are 32-bit.
    int32_t m_entryID;
};

} // namespace ORV::Core::Events
