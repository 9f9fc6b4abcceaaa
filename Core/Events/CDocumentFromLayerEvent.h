/*
 * Declares the event for a document made from a layer, identified by the ID given on construction.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentFromLayerEvent : public CApplicationEvent
{
public:
    explicit CDocumentFromLayerEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
