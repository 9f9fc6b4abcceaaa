/*
 * A document event without parameters, which tells handlers of a colour mode change.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CChangeColorModeEvent : public CDocumentEvent
{
public:
    CChangeColorModeEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
