#pragma once

#include "Platform/RezIvur/BImage.h"

#include <vector>

namespace RezIvur
{

// An image the transformer reads: Load makes a block's planes available through GetBuffers, each
// pointing at the block's top-left sample, rows GetRowStride() bytes apart.
class BImageRead : public BImage
{
public:
    BImageRead() { m_readOnly = true; }
    BImageRead(int width, int height) : BImage(width, height) { m_readOnly = true; }
    ~BImageRead() override;

    EImageType GetType() const override { return kReadImage; }
    // The plane pointers of the last Load; valid until the next Load.
    virtual std::vector<unsigned char*> const& GetBuffers() const = 0;
    // Reads a block (inside the image); false when the image cannot serve it.
    virtual bool Load(BIntRect const& block) = 0;
    virtual void UnLoad() {}
    virtual int GetNumberOfColors() const { return 0; }
    virtual int GetColorTableSize() const { return 0; }
    virtual unsigned char const* GetColorTable() const { return nullptr; }
};

} // namespace RezIvur
