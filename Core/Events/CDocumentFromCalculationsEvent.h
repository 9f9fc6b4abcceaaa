/*
 * Declares the event for a document made by calculations, identified by the ID given on
 * construction.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentFromCalculationsEvent : public CApplicationEvent
{
public:
    explicit CDocumentFromCalculationsEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
