/*
 * Reports a transformed selection, but not which transform it was or its values.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CTransformSelectionEvent : public CDocumentEvent
{
public:
    CTransformSelectionEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
