/*
 * Declares the event for a document made from a selection, identified by the ID given on
 * construction.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentFromSelectionEvent : public CApplicationEvent
{
public:
    explicit CDocumentFromSelectionEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
