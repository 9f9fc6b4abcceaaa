/*
 * Carries no data: the call to OnResetSelection is the whole message.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CResetSelectionEvent : public CDocumentEvent
{
public:
    CResetSelectionEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
