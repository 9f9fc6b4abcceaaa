/*
 * Declares the plain save event, kept apart from save-as and save-a-copy by its class.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentSavedEvent : public CApplicationEvent
{
public:
    explicit CDocumentSavedEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
