/*
 * Declares the save-as event; it has no path, so handlers look that up by ID.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentSavedAsEvent : public CApplicationEvent
{
public:
    explicit CDocumentSavedAsEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
