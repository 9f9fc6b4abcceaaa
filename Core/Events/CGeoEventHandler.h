#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace ORV::Core::Events
{

class CMosaicEvent;
class CGCPEvent;

// Handlers of the product's own georeference notices. Every operation does nothing by default, so a handler overrides what it needs.
class CGeoEventHandler : public Common::Events::CEventHandler
{
public:
    CGeoEventHandler() = default;
    ~CGeoEventHandler() override = default;

    virtual void OnGeoreferenceChanged(int const& /*documentID*/) {}
    virtual void OnBMDataSouceLoaded(bool /*loaded*/) {}
    virtual void OnMosaic(CMosaicEvent const& /*event*/) {}
    virtual void OnGeoreferenceSynchronized(int const& /*documentID*/) {}
    virtual void OnGCP(CGCPEvent& /*event*/) {}
};

} // namespace ORV::Core::Events
