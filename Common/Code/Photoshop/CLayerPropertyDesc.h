#pragma once

#include "Common/Code/Photoshop/CLayerProperties.h"

#include <cstdint>

namespace Common::Photoshop
{

class CPIActionDesc;

// Reads a layer's kind, visibility, effects and locks from its descriptor, tells whether a filter
// may run on a layer, and pairs layer-group starts with their ends.
class CLayerPropertyDesc
{
public:
    // The group-end marker layer's name.
    static constexpr char const* kGroupEndName = "</Layer group>";

    static bool IsTextLayer(CPIActionDesc& layer);
    static bool IsAdjustmentLayer(CPIActionDesc& layer);
    static bool HasLayerEffects(CPIActionDesc& layer);
    static bool IsVideoLayer(CPIActionDesc& layer);
    static bool Is3DLayer(CPIActionDesc& layer);
    // 'Vsbl'; a layer without it throws CExceptionDescriptorHasNoKey.
    static bool IsVisible(CPIActionDesc& layer);
    static bool IsLayerEffectsVisible(CPIActionDesc& layer);
    // "layerSection" is "layerSectionStart"; a layer without it throws CPSException.
    static bool IsGroupLayer(CPIActionDesc& layer);
    static bool IsGroupMarkLayer(CPIActionDesc& layer);
    static bool IsRasterLayer(CPIActionDesc& layer);
    static bool IsAllLocked(CPIActionDesc& layer);
    static bool IsPositionLocked(CPIActionDesc& layer);
    static bool IsCompositLocked(CPIActionDesc& layer);
    static bool IsTransparencyLocked(CPIActionDesc& layer);

    // The record of one layer: document index -1 is the target document; layer index 0 the
    // background, -1 the target layer.
    static CLayerProperties GetLayerPropertiesByIndexes(int32_t docIndex, int32_t layerIndex);
    // Raster, visible, and neither composite- nor all-locked.
    static bool IsLayerFilterAcessibleByIndexes(int32_t docIndex, int32_t layerIndex);
    // The index of the group-end layer paired with the group start at startIndex (the k-th start
    // from the bottom with the k-th end); 0 when the starts and ends do not balance or startIndex
    // is no group start.
    static int32_t FindGroupEndIndexByGroupStartIndex(int32_t startIndex);
    static int32_t FindGroupEndIndexByGroupStartID(int32_t id);

private:
    static bool IsLocked(CPIActionDesc& layer, char const* lock);
};

} // namespace Common::Photoshop
