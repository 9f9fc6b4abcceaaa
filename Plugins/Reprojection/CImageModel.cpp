/*
 * Derives from a colour mode and a resampling value how many planes the transformer sees, how many
 * the editor holds and whether colours pass through RGB. The descriptor and the accessor both
 * start from GetPlanes, where 0 marks a mode not served, so the two agree on the layout. A reader
 * and a writer of one transform need the same resampling value, or their CMYK plane counts differ.
 */
#include "Plugins/Reprojection/CImageModel.h"

#include "Common/Code/Photoshop/CReadChannelDesc.h"
#include "Platform/RezIvur/BColorSystemFactory.h"
#include "Platform/RezIvur/BPixelAccessorFactory.h"

namespace ORV::Reprojection
{

using Common::Photoshop::CReadChannelDesc;

bool CImageModel::IsCMYKAsRGB() const
{
    return m_colorMode == CReadChannelDesc::kCMYK && m_resampling != 0;
}

int CImageModel::GetPlanes() const
{
    switch (m_colorMode)
    {
    case CReadChannelDesc::kGray:
        return 1;
    case CReadChannelDesc::kRGB:
    case CReadChannelDesc::kLab:
        return 3;
    case CReadChannelDesc::kCMYK:
        return IsCMYKAsRGB() ? 3 : 4;
    default:
        return 0;
    }
}

int CImageModel::GetChainPlanes() const
{
    // Interpolated CMYK gives 4 here but 3 from GetPlanes; the writer sizes its buffer by this
    // larger count.
    return m_colorMode == CReadChannelDesc::kCMYK ? 4 : GetPlanes();
}

bool CImageModel::IsConversionToRGBRequired() const
{
    return m_colorMode == CReadChannelDesc::kLab || IsCMYKAsRGB();
}

bool CImageModel::IsUpdateColorBehindTransparencyRequired() const
{
    // Among the served modes, only CMYK kept as four planes is left out.
    return m_colorMode == CReadChannelDesc::kRGB || m_colorMode == CReadChannelDesc::kGray ||
           m_colorMode == CReadChannelDesc::kLab || IsCMYKAsRGB();
}

RezIvur::BPixelDescriptor CImageModel::GetPixelDescriptor(int depth) const
{
    unsigned int const bits = static_cast<unsigned int>(depth);
    switch (GetPlanes())
    {
    case 1:
        return RezIvur::BPixelDescriptor(1, RezIvur::BPixelDescriptor::kGrayColorSpace, bits, 1);
    case 3:
        // The third argument is the bits of a whole pixel: RGB at depth 16 gives 48.
        return RezIvur::BPixelDescriptor(3, RezIvur::BPixelDescriptor::kRGBColorSpace, 3 * bits, 3);
    case 4:
        return RezIvur::BPixelDescriptor(4, RezIvur::BPixelDescriptor::kCMYKColorSpace, 4 * bits, 4);
    default:
        return RezIvur::BPixelDescriptor();
    }
}

RezIvur::BPixelAccessor* CImageModel::CreatePixelAccessor(int depth) const
{
    int const planes = GetPlanes();
    if (planes == 0)
        return nullptr;
    int const order = planes == 1 ? RezIvur::BPixelAccessor::kSinglePlane : RezIvur::BPixelAccessor::kPlanar;
    int const colorSystem = planes == 1   ? RezIvur::BColorSystem::kGrayColorSystem
                            : planes == 3 ? RezIvur::BColorSystem::kRGBColorSystem
                                          : RezIvur::BColorSystem::kCMYKColorSystem;
    RezIvur::BPixelAccessor* const accessor = RezIvur::BPixelAccessorFactory::Create(
        order, static_cast<unsigned int>(planes), static_cast<unsigned int>(depth), true);
    // The colour system is scaled by the accessor's own maximum sample value, so the accessor has
    // to exist first.
    if (accessor != nullptr)
        accessor->SetColorSystem(RezIvur::BColorSystemFactory::Create(colorSystem, accessor->GetMaximumSampleValue()));
    return accessor;
}

} // namespace ORV::Reprojection
