/*
 * Represents a played script, identified by the document ID given to the constructor.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CScriptPlayedEvent : public CApplicationEvent
{
public:
    explicit CScriptPlayedEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
