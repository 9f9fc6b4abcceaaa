/*
 * Carries no data, not even the code of the event behind it.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CUnknownEvent : public CDocumentEvent
{
public:
    CUnknownEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
