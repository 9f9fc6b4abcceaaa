#pragma once

#include "Platform/Photoshop/PITypes.h"

#include <cstdint>

namespace Common::Photoshop
{

// The channels of the current document: selected, loaded as the selection, saved from it, made
// and deleted through played events (silent dialog option).
class CChannelDesc
{
public:
    static int32_t GetChannelsCount();
    static void SelectChannelByIndex(int32_t index);
    static void SelectChannelByKind(uint32_t kind);
    // The composite of the mode ('RGBC' 'RGB ', 'Gryc' 'Gry ', 'ECMY' 'CMYK', 'LbCl' 'Lab '); any
    // other mode plays the channel enumeration value 0.
    static void SelectChannelByColorMode(uint32_t colorMode);
    static void SelectionToChannel();
    static void LoadChannelByIndex(int32_t index);
    static void DeleteChannelByIndex(int32_t index);
    static void CreateAlphaChannel();
    // The target layer's "targetChannels" list; the caller frees it.
    static _ALst* GetSelectedChannelsList();
    // Puts the list (it stays the caller's) into the target layer's descriptor and sets it.
    static void SelectChannelsByList(_ALst* channels);

    static uint32_t CompositeOfColorMode(uint32_t colorMode);
};

} // namespace Common::Photoshop
