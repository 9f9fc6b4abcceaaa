/*
 * Declares the opened document event, which carries the document's ID but not its path.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentOpenedEvent : public CApplicationEvent
{
public:
    explicit CDocumentOpenedEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
