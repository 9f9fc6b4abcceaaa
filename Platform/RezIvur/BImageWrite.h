#pragma once

#include "Platform/RezIvur/BImage.h"

#include <vector>

namespace RezIvur
{

// An image the transformer writes: BeginWrite once, then per block BeginBlock, the samples through
// GetBuffers (rows GetRowStride() bytes apart), SetBackground for pixels no source covers and
// EndBlock; EndWrite at the end.
class BImageWrite : public BImage
{
public:
    BImageWrite() = default;
    ~BImageWrite() override;

    EImageType GetType() const override { return kWriteImage; }
    virtual bool BeginWrite(int width, int height, unsigned int bitsPerPixel, unsigned int channels,
                            unsigned int colors, unsigned int colorTableSize, unsigned char const* colorTable,
                            unsigned int colorSpace, unsigned int const* channelMap) = 0;
    virtual bool EndWrite() { return true; }
    virtual bool BeginBlock(BIntRect const& block) = 0;
    virtual bool EndBlock() = 0;
    virtual std::vector<unsigned char*> const& GetBuffers() = 0;
    virtual bool SupportsFill() const { return false; }
    virtual void FillBackground(BIntRect const&) {}
    // Marks the pixel (destination image column and row, inside the current block) as background.
    // The transformer's workers call it at once for different pixels, as they write the block's
    // buffers.
    virtual void SetBackground(unsigned int x, unsigned int y) = 0;
};

} // namespace RezIvur
