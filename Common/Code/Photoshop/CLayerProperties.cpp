/*
 * Sets up a blank layer record and folds its separate bool fields into one bit mask, the value
 * Matches tests against a caller's mask. The mask is worked out afresh on each call, so it follows
 * the fields as they stand.
 */
#include "Common/Code/Photoshop/CLayerProperties.h"

namespace Common::Photoshop
{

CLayerProperties::CLayerProperties()
    : raster(false), text(false), groupEnd(false), groupStart(false), video(false), is3D(false),
      adjustment(false), visible(false), hasEffects(false), effectsVisible(false), transparencyLocked(false),
      compositeLocked(false), positionLocked(false), allLocked(false), name{}
{
}

uint32_t CLayerProperties::GetLayerType() const
{
    struct Flag
    {
        bool CLayerProperties::*field;
        LayerType bit;
    };
    // Ties each field to its bit through a pointer to member. A flag added to the class needs a
    // row here too, or a mask naming its bit will not match. A visible text layer with no other
    // flag set gives 0x2 | 0x100 = 0x102.
    static constexpr Flag flags[] = {
        {&CLayerProperties::raster, eRaster},
        {&CLayerProperties::text, eText},
        {&CLayerProperties::groupEnd, eGroupEnd},
        {&CLayerProperties::groupStart, eGroupStart},
        {&CLayerProperties::video, eVideo},
        {&CLayerProperties::is3D, e3D},
        {&CLayerProperties::adjustment, eAdjustment},
        {&CLayerProperties::visible, eVisible},
        {&CLayerProperties::hasEffects, eHasEffects},
        {&CLayerProperties::effectsVisible, eEffectsVisible},
        {&CLayerProperties::transparencyLocked, eTransparencyLocked},
        {&CLayerProperties::compositeLocked, eCompositeLocked},
        {&CLayerProperties::positionLocked, ePositionLocked},
        {&CLayerProperties::allLocked, eAllLocked},
    };
    uint32_t bits = 0;
    for (Flag const& flag : flags)
        if (this->*flag.field)
            bits |= flag.bit;
    return bits;
}

} // namespace Common::Photoshop
