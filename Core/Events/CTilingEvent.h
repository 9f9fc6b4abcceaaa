#pragma once

#include "Core/Events/CApplicationEvent.h"
#include <cstdint>

namespace ORV::Core::Events
{

// One tile was written. The tiling tool fills the fields after construction and hands the event
// to the document list directly.
class CTilingEvent : public CApplicationEvent
{
public:
    CTilingEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;
    bool RequiresResult() const override;

    int32_t tileDocumentID = 0;
    int32_t sourceDocumentID = 0;
    // In pixels of the source document; bottom and right inclusive.
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t tileIndex = 0;
    // The reference-file format of the tile (an EGeoreferenceFormat value).
    int32_t referenceFormat = 0;
};

} // namespace ORV::Core::Events
