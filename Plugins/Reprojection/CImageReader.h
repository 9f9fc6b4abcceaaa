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
// A large layer is read whole instead once its blocks have taken twice its pixels, when that fits a
// budget and the colours need no update (see Load): the blocks of a reprojection to an azimuthal
// system overlap over and over, and each is then served from the layer's rows without a copy.
class CImageModel;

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

    // Gives back the memory of the pixels read (the layer read whole, the last block): a reader
    // outlives its transform. What was learnt of the layer's opacity stays until the next Init, and a
    // later Load reads again.
    void ReleasePixels();
    // False once a transparency sample other than fully opaque was read since Init.
    bool IsFullyOpaque() const { return m_fullyOpaque; }
    uint32_t GetColorMode() const { return m_colorMode; }
    int GetDepth() const { return m_depth; }

private:
    enum class EWindow
    {
        kUndecided,
        kBlocks, // every block is read on its own
        kWhole,  // the whole layer was read once
    };
    int64_t LayerPixels() const;
    // Whether the whole layer may be read: a layer of many pixels whose planes fit the budget.
    bool IsWholeLayerWorthReading() const;
    // Reads the whole layer; false (reading blocks from then on) when its colours would need the
    // transparency update, which is worked out block by block.
    bool ReadWholeLayer(CImageModel const& model);
    // The block's planes within the layer read whole; rect: the block with its margin, in the document.
    void ServeFromWholeLayer(CImageModel const& model, RezIvur::BIntRect const& block, VRect const& rect);

    int m_resampling;
    std::unique_ptr<Common::Photoshop::CReadChannelDesc> m_compositeChannels;
    std::unique_ptr<Common::Photoshop::CReadChannelDesc> m_transparencyChannel;
    std::vector<unsigned char*> m_buffers;
    FloatRect m_layerBound{};
    uint32_t m_colorMode = 0;
    int m_depth = 0;
    int m_bytesPerSample = 0;
    bool m_fullyOpaque = true;
    EWindow m_window = EWindow::kUndecided;
    int64_t m_blockPixels = 0; // read block by block since Init
    bool m_wholeLayerOpaque = true;
    unsigned char* m_wholePlanes[4] = {nullptr, nullptr, nullptr, nullptr};
    unsigned char* m_wholeTransparency = nullptr;
};

} // namespace ORV::Reprojection
