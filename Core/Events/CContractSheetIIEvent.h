/*
 * Declares the contract sheet event, which adds no data beyond the base's document ID.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CContractSheetIIEvent : public CApplicationEvent
{
public:
    explicit CContractSheetIIEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
