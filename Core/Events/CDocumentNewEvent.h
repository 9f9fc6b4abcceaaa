/*
 * Declares the new document event, which besides its dispatch also overrides whether a result is
 * required.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentNewEvent : public CApplicationEvent
{
public:
    explicit CDocumentNewEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    bool RequiresResult() const override;
};

} // namespace ORV::Core::Events
