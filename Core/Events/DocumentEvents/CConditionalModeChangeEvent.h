/*
 * A document event without parameters, which tells handlers of a conditional mode change.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CConditionalModeChangeEvent : public CDocumentEvent
{
public:
    CConditionalModeChangeEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
