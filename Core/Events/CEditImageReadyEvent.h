/*
 * Declares the event for editing in ImageReady, whose only data is the document ID.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CEditImageReadyEvent : public CApplicationEvent
{
public:
    explicit CEditImageReadyEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
