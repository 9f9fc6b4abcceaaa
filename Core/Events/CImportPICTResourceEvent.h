/*
 * An application event for a PICT resource import, with its own handler method and a document ID.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CImportPICTResourceEvent : public CApplicationEvent
{
public:
    explicit CImportPICTResourceEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
