/*
 * Declares the document selection event, whose only data is the base's document ID.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentSelectedEvent : public CApplicationEvent
{
public:
    explicit CDocumentSelectedEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
