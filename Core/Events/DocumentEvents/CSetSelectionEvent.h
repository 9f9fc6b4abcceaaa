/*
 * Reports that a selection was set, without saying what it covers.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CSetSelectionEvent : public CDocumentEvent
{
public:
    CSetSelectionEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
