/*
 * Represents a finished picture package, identified by the document ID given to the constructor.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CPicturePackageEvent : public CApplicationEvent
{
public:
    explicit CPicturePackageEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
