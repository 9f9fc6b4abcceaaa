#pragma once

#include "Platform/Photoshop/PITypes.h"

#include <cstdint>

namespace Common::Photoshop
{

// The background layer of editor documents, reached as property 'Bckg' of class 'BckL'.
class CBackgroundLayerDesc
{
public:
    // Whether the target document has a background (a failing Get is the answer false).
    static bool IsThereBackgroundLayer();
    // -1 when the target document has no background.
    static int32_t GetBackgroundLayerID();
    // The background's ID in the document at the index (the target document for -1); -1 when that
    // document has no background.
    static int32_t GetBackgroundLayerIDByIndex(int32_t docIndex);
    // The raw descriptor of the background of the document at the index (target for -1); the caller owns it.
    static _ADsc* GetBackgroundLayerDescriptorByIndex(int32_t docIndex);
    static void SelectBackgroundLayer();
    static void AddBackgroundLayerToSelection();
    static void DeleteBackgroundLayer();
};

} // namespace Common::Photoshop
