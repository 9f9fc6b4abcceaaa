#pragma once

namespace ORV::Core::Geo
{

// Why a georeference cannot be mosaicked into another; a bit set, 0 when compatible.
enum EMosaicingIncompatibility : int
{
    eMosaicingCompatible = 0,
    eMosaicingPixelSizeY = 0x20,
    eMosaicingPixelSizeX = 0x40,
    eMosaicingRotation = 0x80,
    eMosaicingNotAffine = 0x200,
    eMosaicingCoordinateSystemMissing = 0x400,
    eMosaicingCoordinateSystemDiffers = 0x800,
    eMosaicingInvalidGeoreference = 0x1000
};

} // namespace ORV::Core::Geo
