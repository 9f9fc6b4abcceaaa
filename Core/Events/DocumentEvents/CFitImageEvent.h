#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// Fit Image ran. The size it fitted to is not needed.
class CFitImageEvent : public CDocumentEvent
{
public:
    explicit CFitImageEvent(Common::Photoshop::CPIActionDesc& descriptor);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
