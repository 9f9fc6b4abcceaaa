/*
 * Declares the event for a document made from an image, identified by the ID given on
 * construction.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentFromImageEvent : public CApplicationEvent
{
public:
    explicit CDocumentFromImageEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
