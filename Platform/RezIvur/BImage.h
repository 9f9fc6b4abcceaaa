#pragma once

#include "Platform/RezIvur/BIntRect.h"
#include "Platform/RezIvur/BPixelAccessor.h"
#include "Platform/RezIvur/BPixelDescriptor.h"

#include <cstddef>

namespace RezIvur
{

// A planar image the raster transformer reads or writes block by block. The row stride is the byte
// distance between two rows of the buffers of the current block.
class BImage
{
public:
    enum EImageType : int
    {
        kReadImage = 0,
        kWriteImage = 1
    };

    BImage() = default;
    BImage(int width, int height) : m_width(width), m_height(height) {}
    virtual ~BImage();
    BImage(BImage const&) = delete;
    BImage& operator=(BImage const&) = delete;

    virtual EImageType GetType() const = 0;
    virtual bool HasAlpha() const { return false; }
    // The accessor of the image's samples, owned by the caller; null when the image cannot serve
    // its samples.
    virtual BPixelAccessor* CreatePixelAccessor() const = 0;
    // The rectangle cut to the image; an empty rectangle when they do not meet.
    virtual BIntRect NormalizeRect(BIntRect const& rect) const;
    virtual BIntRect GetLoadedArea() const { return m_loadedArea; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    std::size_t GetRowBytes() const { return m_rowBytes; }
    std::size_t GetRowStride() const { return m_rowStride; }
    BPixelDescriptor const& GetPixelDescriptor() const { return m_pixelDescriptor; }

protected:
    int m_width = 0;
    int m_height = 0;
    std::size_t m_rowBytes = 0;
    std::size_t m_rowStride = 0;
    BPixelDescriptor m_pixelDescriptor;
    BIntRect m_loadedArea;
    bool m_readOnly = false;
};

} // namespace RezIvur
