/*
 * Reports a revert and carries no data for the handler to read.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CRevertEvent : public CDocumentEvent
{
public:
    CRevertEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
