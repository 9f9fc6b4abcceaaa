#pragma once

#include "Common/Code/Photoshop/CReadChannelDesc.h"
#include "Common/Code/Photoshop/FloatRect.h"
#include "Platform/RezIvur/BImageRead.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ORV::Reprojection
{

// Serves the raster transformer blocks of the source layer, read through the editor's channel
// ports, as planar sample buffers in a model the transformer can resample (see CImageModel).
// Where the transparency update is needed, each block is read with a one-pixel margin inside the
// layer, so that the colour behind a fully transparent pixel can take its visible neighbours' mean
// at the block's edges too; the plane pointers skip the margin and the row stride includes it.
class CImageReader : public RezIvur::BImageRead
{
public:
    // resampling: what the transformer will use; an interpolating one has CMYK served as RGB.
    CImageReader(int width, int height, int resampling);
    ~CImageReader() override;

    void Init(ReadChannelDesc const* composite, ReadChannelDesc const* transparency, FloatRect const& bound);

    RezIvur::BPixelAccessor* CreatePixelAccessor() const override;
    std::vector<unsigned char*> const& GetBuffers() const override { return m_buffers; }
    bool Load(RezIvur::BIntRect const& block) override;

    bool IsConversionToRGBRequired() const;
    bool IsUpdateColorBehindTransparencyRequired() const;
    // Throws CExceptionUnknownEnum for a depth other than 8, 16 or 32.
    static void UpdateColorBehindTransparency(int width, int height, int depth, unsigned char* transparency,
                                              unsigned char* c1, unsigned char* c2, unsigned char* c3);

    // False once a transparency sample other than fully opaque was read since Init.
    bool IsFullyOpaque() const { return m_fullyOpaque; }
    uint32_t GetColorMode() const { return m_colorMode; }
    int GetDepth() const { return m_depth; }

private:
    int m_resampling;
    std::unique_ptr<Common::Photoshop::CReadChannelDesc> m_compositeChannels;
    std::unique_ptr<Common::Photoshop::CReadChannelDesc> m_transparencyChannel;
    std::vector<unsigned char*> m_buffers;
    FloatRect m_layerBound{};
    uint32_t m_colorMode = 0;
    int m_depth = 0;
    int m_bytesPerSample = 0;
    bool m_fullyOpaque = true;
};

} // namespace ORV::Reprojection
