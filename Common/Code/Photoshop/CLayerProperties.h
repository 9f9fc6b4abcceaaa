#pragma once

#include <cstdint>

namespace Common::Photoshop
{

// What kind of layer an editor layer is, whether it and its effects show, which locks are on, and
// its name. A plain record: every flag starts false and the name empty.
class CLayerProperties
{
public:
    // Bits of the flags, to select layers by kind: kinds in the lowest byte, visibility in the
    // second, effects in the third, locks in the fourth. A record matches a mask when they share a bit.
    enum LayerType : uint32_t
    {
        eRaster = 0x1,
        eText = 0x2,
        eGroupEnd = 0x4,
        eGroupStart = 0x8,
        eVideo = 0x10,
        e3D = 0x20,
        eAdjustment = 0x40,
        eVisible = 0x100,
        eHasEffects = 0x10000,
        eEffectsVisible = 0x20000,
        eTransparencyLocked = 0x1000000,
        eCompositeLocked = 0x2000000,
        ePositionLocked = 0x4000000,
        eAllLocked = 0x8000000
    };

    static constexpr int kNameSize = 257;

    CLayerProperties();

    // The bits of the flags that are set.
    uint32_t GetLayerType() const;
    bool Matches(uint32_t mask) const { return (GetLayerType() & mask) != 0; }

    bool raster;
    bool text;
    bool groupEnd;
    bool groupStart;
    bool video;
    bool is3D;
    bool adjustment;
    bool visible;
    bool hasEffects;
    bool effectsVisible;
    bool transparencyLocked;
    bool compositeLocked;
    bool positionLocked;
    bool allLocked;
    // At most 256 characters and the terminator.
    char name[kNameSize];
};

} // namespace Common::Photoshop
