/*
 * Declares the smart object event, the one 'DcCr' event whose constructor takes no ID.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CDocumentFromSmartObject : public CApplicationEvent
{
public:
    CDocumentFromSmartObject();

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
