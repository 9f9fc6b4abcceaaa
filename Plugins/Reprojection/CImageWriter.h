#pragma once

#include "Common/Code/Photoshop/FloatRect.h"
#include "Platform/Photoshop/PIDocumentDesc.h"
#include "Platform/RezIvur/BImageWrite.h"

#include <cstdint>
#include <vector>

namespace ORV::Reprojection
{

// Receives the raster transformer's destination blocks and writes them into the filter's target
// layer through the editor's channel ports, converting back from RGB where the reader converted
// (see CImageModel). Each block gets its own zero-filled colour planes and a fully opaque
// transparency; a background pixel becomes 0 in both. The row stride is the block's.
class CImageWriter : public RezIvur::BImageWrite
{
public:
    // resampling: what the transformer will use, as given to the reader.
    explicit CImageWriter(int resampling);
    ~CImageWriter() override;

    void Init();
    void Init(ReadChannelDesc* composite, ReadChannelDesc* transparency, FloatRect const& bound);

    RezIvur::BPixelAccessor* CreatePixelAccessor() const override;
    bool BeginWrite(int width, int height, unsigned int bitsPerPixel, unsigned int channels, unsigned int colors,
                    unsigned int colorTableSize, unsigned char const* colorTable, unsigned int colorSpace,
                    unsigned int const* channelMap) override;
    bool BeginBlock(RezIvur::BIntRect const& block) override;
    bool EndBlock() override;
    std::vector<unsigned char*> const& GetBuffers() override { return m_buffers; }
    void SetBackground(unsigned int x, unsigned int y) override;

    unsigned char const* GetTransparencyBuffer() const { return m_transparencyBuffer.data(); }

private:
    uint32_t GetColorMode() const;
    int GetDepth() const;
    int GetBytesPerSample() const { return (GetDepth() + 7) / 8; }
    int GetTransparencyBytesPerSample() const;

    int m_resampling;
    ReadChannelDesc* m_compositeChannels = nullptr;
    ReadChannelDesc* m_transparencyChannel = nullptr;
    FloatRect m_layerBound{};
    std::vector<unsigned char*> m_buffers;
    std::vector<unsigned char> m_colorBuffer;
    std::vector<unsigned char> m_transparencyBuffer;
};

} // namespace ORV::Reprojection
