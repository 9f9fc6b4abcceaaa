/*
 * Declares the event for a document made from a channel, identified by the ID given on
 * construction.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentFromChannelEvent : public CApplicationEvent
{
public:
    explicit CDocumentFromChannelEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
