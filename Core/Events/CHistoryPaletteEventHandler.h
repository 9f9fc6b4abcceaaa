#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace ORV::Core::Events
{

// Handlers of History palette events. Every operation does nothing by default, so a handler overrides what it needs.
class CHistoryPaletteEventHandler : public virtual Common::Events::CEventHandler
{
public:
    CHistoryPaletteEventHandler() = default;
    ~CHistoryPaletteEventHandler() override = default;

    virtual void OnDocumentCreated(int const& /*documentID*/) {}
    virtual void OnSnapshotCreated(long /*entryID*/) {}
    virtual void OnHistoryStateDeleted(long /*entryID*/) {}
    virtual void OnHistoryStateSelected(long /*entryID*/) {}
    virtual void OnSnapshotSelected(long /*entryID*/) {}
    virtual void OnHistoriesCleared(long /*entryID*/) {}
    virtual void OnHistoriesPurged(long /*entryID*/) {}
    virtual void OnAllPurged(long /*entryID*/) {}
};

} // namespace ORV::Core::Events
