/*
 * Turns each block the transformer asks for into plane pointers, a row stride and a running record
 * of the layer's opacity. Init wraps the channel ports and resets that state; Load then moves the
 * block into document coordinates, widens it where colours need an update, and either reads it
 * alone or points into a layer read whole. Both ways end in m_buffers and m_rowStride, which
 * belong together and have to be taken afresh after each Load. The pointers refer to memory held
 * by the channel objects, so they end with ReleasePixels or the next Init.
 */
#include "Plugins/Reprojection/CImageReader.h"

#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Plugins/Reprojection/CImageModel.h"
#include "Plugins/Reprojection/UpdateColorBehindTransparentPixel.h"

#include <algorithm>
#include <cstring>

namespace ORV::Reprojection
{

using Common::Photoshop::CReadChannelDesc;

namespace
{
// Whether every byte is 255, in runs without an early exit that the compiler vectorises.
bool AllOpaque(unsigned char const* bytes, std::size_t count)
{
    // ANDing the bytes of a run leaves 255 only if each of them is 255. For a count of 600, two
    // runs cover 512 bytes and the last 88 are left to all_of; a count of 0 gives true.
    constexpr std::size_t kRun = 256;
    std::size_t at = 0;
    for (; at + kRun <= count; at += kRun)
    {
        unsigned char all = 255;
        for (std::size_t k = 0; k < kRun; ++k)
            all &= bytes[at + k];
        if (all != 255)
            return false;
    }
    return std::all_of(bytes + at, bytes + count, [](unsigned char v) { return v == 255; });
}

// A layer of fewer pixels is read block by block: its blocks cost little either way.
constexpr int64_t kWholeLayerMinimumPixels = int64_t{4} * 1024 * 1024;
// A layer is read whole once its blocks have taken this many times its pixels: only then do they
// overlap enough to pay for the copy.
constexpr int64_t kWholeLayerAfterReads = 2;
// The most bytes the planes of a layer read whole may take. A world map of 16384 x 8192 to an
// azimuthal system, read block by block, has its blocks take 56 times its pixels (each strip near
// the antimeridian spans the map's width), which costs more time than the whole warp; its planes
// read whole take 512 MB.
constexpr int64_t kWholeLayerMaximumBytes = int64_t{1024} * 1024 * 1024;
} // namespace

CImageReader::CImageReader(int width, int height, int resampling)
    : RezIvur::BImageRead(width, height), m_resampling(resampling)
{
    // One byte per sample is assumed until Init learns the real depth.
    m_rowBytes = static_cast<std::size_t>(width);
    m_rowStride = static_cast<std::size_t>(width);
}

CImageReader::~CImageReader() = default;

void CImageReader::Init(ReadChannelDesc const* composite, ReadChannelDesc const* transparency, FloatRect const& bound)
{
    m_compositeChannels = std::make_unique<CReadChannelDesc>(composite);
    m_transparencyChannel = transparency != nullptr ? std::make_unique<CReadChannelDesc>(transparency) : nullptr;
    m_buffers.clear();
    m_layerBound = bound;
    m_colorMode = m_compositeChannels->GetColorSpace();
    m_depth = m_compositeChannels->GetDepth();
    // Rounds up to whole bytes: depth 1 or 8 gives 1, 16 gives 2, 32 gives 4.
    m_bytesPerSample = (m_depth + 7) / 8;
    m_rowBytes = m_rowStride = static_cast<std::size_t>(m_bytesPerSample) * static_cast<std::size_t>(m_width);
    m_fullyOpaque = true;
    m_window = EWindow::kUndecided;
    m_blockPixels = 0;
    m_wholeLayerOpaque = true;
    // The old pointers led into the pixels of the channel objects replaced above.
    std::fill(std::begin(m_wholePlanes), std::end(m_wholePlanes), nullptr);
    m_wholeTransparency = nullptr;
    CImageModel const model(m_colorMode, m_resampling);
    // For a mode not served, m_buffers stays empty and Load returns false.
    if (!model.IsServed())
        return;
    m_pixelDescriptor = model.GetPixelDescriptor(m_depth);
    m_buffers.assign(static_cast<std::size_t>(model.GetPlanes()), nullptr);
}

void CImageReader::ReleasePixels()
{
    if (m_compositeChannels)
        m_compositeChannels->ReleasePixels();
    if (m_transparencyChannel)
        m_transparencyChannel->ReleasePixels();
    // The pointers go together with the memory they led to. The window becomes undecided and the
    // pixel count restarts, so a later Load begins with blocks again and can choose the whole
    // layer anew.
    std::fill(m_buffers.begin(), m_buffers.end(), nullptr);
    std::fill(std::begin(m_wholePlanes), std::end(m_wholePlanes), nullptr);
    m_wholeTransparency = nullptr;
    m_window = EWindow::kUndecided;
    m_blockPixels = 0;
}

RezIvur::BPixelAccessor* CImageReader::CreatePixelAccessor() const
{
    return CImageModel(m_colorMode, m_resampling).CreatePixelAccessor(m_depth);
}

bool CImageReader::IsConversionToRGBRequired() const
{
    return CImageModel(m_colorMode, m_resampling).IsConversionToRGBRequired();
}

bool CImageReader::IsUpdateColorBehindTransparencyRequired() const
{
    return CImageModel(m_colorMode, m_resampling).IsUpdateColorBehindTransparencyRequired();
}

void CImageReader::UpdateColorBehindTransparency(int width, int height, int depth, unsigned char* transparency,
                                                 unsigned char* c1, unsigned char* c2, unsigned char* c3)
{
    // Checked before the loops, so a wrong depth throws even when no pixel is transparent.
    if (depth != 8 && depth != 16 && depth != 32)
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Transparency is one byte per pixel in rows of exactly width samples, whatever the
            // colour depth. Only a sample of 0 has its colour replaced; a partly transparent pixel
            // keeps its own.
            if (transparency[static_cast<long>(y) * width + x] != 0)
                continue;
            if (depth == 8)
                UpdateColorBehindTransparentPixel<unsigned char>(width, height, x, y, transparency, c1, c2, c3);
            else if (depth == 16)
                UpdateColorBehindTransparentPixel<uint16_t>(width, height, x, y, transparency,
                                                            reinterpret_cast<uint16_t*>(c1),
                                                            reinterpret_cast<uint16_t*>(c2),
                                                            reinterpret_cast<uint16_t*>(c3));
            else
                UpdateColorBehindTransparentPixel<float>(width, height, x, y, transparency,
                                                         reinterpret_cast<float*>(c1), reinterpret_cast<float*>(c2),
                                                         reinterpret_cast<float*>(c3));
        }
}

int64_t CImageReader::LayerPixels() const
{
    // The right and bottom bounds are exclusive, so the plain differences are the size. The
    // product is taken in 64 bits, since a large layer can exceed 32.
    return static_cast<int64_t>(m_layerBound.right - m_layerBound.left) * static_cast<int64_t>(m_layerBound.bottom - m_layerBound.top);
}

bool CImageReader::IsWholeLayerWorthReading() const
{
    int64_t const pixels = LayerPixels();
    // Four colour planes are counted whatever the mode, and transparency at the colour depth
    // although it is read at 8 bits, so the estimate errs on the high side. A layer of 16384 x
    // 8192 with transparency takes 671088640 bytes at 8 bits, within the budget, but 1342177280 at
    // 16 bits, so it stays with blocks.
    int64_t const planes = (m_compositeChannels ? 4 : 0) + (m_transparencyChannel ? 1 : 0);
    return pixels >= kWholeLayerMinimumPixels && pixels * planes * m_bytesPerSample <= kWholeLayerMaximumBytes;
}

bool CImageReader::ReadWholeLayer(CImageModel const& model)
{
    // VRect holds its last row and column, hence the -1: bounds from 0 to 100 become 0 to 99, and
    // count adds the 1 back.
    VRect const whole{static_cast<int>(m_layerBound.top), static_cast<int>(m_layerBound.left),
                      static_cast<int>(m_layerBound.bottom) - 1, static_cast<int>(m_layerBound.right) - 1};
    int64_t const count = static_cast<int64_t>(whole.right - whole.left + 1) * (whole.bottom - whole.top + 1);
    m_wholeLayerOpaque = true;
    if (m_transparencyChannel)
    {
        // Transparency is read first because it can rule out the whole read before memory is taken
        // for the colours.
        m_transparencyChannel->ReadScaledPixels(whole, whole, 8, false, true);
        m_transparencyChannel->GetPixelsPlanes(&m_wholeTransparency, CReadChannelDesc::kGray);
        m_wholeLayerOpaque = m_wholeTransparency == nullptr || AllOpaque(m_wholeTransparency, static_cast<std::size_t>(count));
        // Past this point a layer that is not opaque can only be CMYK kept as it is. Its
        // transparency stays in memory for the opacity test of each block.
        if (!m_wholeLayerOpaque && model.IsUpdateColorBehindTransparencyRequired())
            return false;
        // An opaque layer's transparency says nothing more: its memory goes before the colour
        // planes take theirs.
        if (m_wholeLayerOpaque)
        {
            m_wholeTransparency = nullptr;
            m_transparencyChannel->ReleasePixels();
        }
    }
    bool const toRGB = model.IsConversionToRGBRequired();
    m_compositeChannels->ReadScaledPixels(whole, whole, m_depth, toRGB, true);
    m_compositeChannels->GetPixelsPlanes(m_wholePlanes, toRGB ? CReadChannelDesc::kRGB : m_colorMode);
    return true;
}

void CImageReader::ServeFromWholeLayer(CImageModel const& model, RezIvur::BIntRect const& block, VRect const& rect)
{
    std::size_t const columns = static_cast<std::size_t>(m_layerBound.right - m_layerBound.left);
    int const layerLeft = static_cast<int>(m_layerBound.left), layerTop = static_cast<int>(m_layerBound.top);
    // Rows now lie a whole layer width apart, which replaces the block stride that Load has set.
    m_rowStride = columns * static_cast<std::size_t>(m_bytesPerSample);
    // The opacity is taken over the samples a read of the block would have taken.
    if (m_fullyOpaque && !m_wholeLayerOpaque && m_wholeTransparency != nullptr)
        for (int y = rect.top; y <= rect.bottom && m_fullyOpaque; ++y)
            m_fullyOpaque = AllOpaque(m_wholeTransparency + static_cast<std::size_t>(y - layerTop) * columns +
                                          static_cast<std::size_t>(rect.left - layerLeft),
                                      static_cast<std::size_t>(rect.right - rect.left + 1));
    // block counts from the layer's corner, as the planes do, so no margin or document offset
    // enters. In a layer 5000 pixels wide at 8 bits, a block at top 10, left 20 starts at byte
    // 50020.
    std::size_t const first =
        (static_cast<std::size_t>(block.top) * columns + static_cast<std::size_t>(block.left)) * static_cast<std::size_t>(m_bytesPerSample);
    m_buffers.clear();
    for (int plane = 0; plane < model.GetPlanes(); ++plane)
        m_buffers.push_back(m_wholePlanes[plane] != nullptr ? m_wholePlanes[plane] + first : nullptr);
}

bool CImageReader::Load(RezIvur::BIntRect const& block)
{
    m_loadedArea = block;
    CImageModel const model(m_colorMode, m_resampling);
    if (!model.IsServed() || !m_compositeChannels)
        return false;
    // The block is relative to the layer with inclusive edges; adding the layer's corner gives
    // document coordinates.
    int left = static_cast<int>(block.left + m_layerBound.left);
    int right = static_cast<int>(block.right + m_layerBound.left);
    int top = static_cast<int>(block.top + m_layerBound.top);
    int bottom = static_cast<int>(block.bottom + m_layerBound.top);
    bool leftMargin = false, topMargin = false;
    // Each side grows by one pixel only where the layer goes on. In a layer from 0 to 100, columns
    // 10 to 19 become 9 to 20, while 0 to 9 become 0 to 10 with no left margin.
    if (model.IsUpdateColorBehindTransparencyRequired())
    {
        if (left > m_layerBound.left)
        {
            --left;
            leftMargin = true;
        }
        if (m_layerBound.right - 1 > right)
            ++right;
        if (top > m_layerBound.top)
        {
            --top;
            topMargin = true;
        }
        if (m_layerBound.bottom - 1 > bottom)
            ++bottom;
    }
    int const columns = right - left + 1, rows = bottom - top + 1;
    m_rowStride = static_cast<std::size_t>(columns) * static_cast<std::size_t>(m_bytesPerSample);
    // Steps over the margin row above and the margin column at the left. With 12 columns and both
    // margins that is 13 samples, or 26 bytes at depth 16. Margins at the right and bottom need no
    // skip, as the stride covers them.
    std::size_t const skip =
        (static_cast<std::size_t>(topMargin ? columns : 0) + (leftMargin ? 1 : 0)) * static_cast<std::size_t>(m_bytesPerSample);
    VRect const rect{top, left, bottom, right};
    if (m_window == EWindow::kUndecided && !IsWholeLayerWorthReading())
        m_window = EWindow::kBlocks;
    // m_blockPixels holds earlier blocks only, margins included. A layer of 2048 x 2048 is tried
    // whole on the first Load after 8388608 pixels have been read.
    if (m_window == EWindow::kUndecided && m_blockPixels >= kWholeLayerAfterReads * LayerPixels())
    {
        bool whole = false;
        try
        {
            whole = ReadWholeLayer(model);
        }
        catch (...)
        {
            // Not enough memory for the whole layer, say: the blocks are read one by one, and a
            // fault of the ports shows there too.
            whole = false;
        }
        // Settled either way, so a failed attempt is not repeated for each later block.
        m_window = whole ? EWindow::kWhole : EWindow::kBlocks;
    }
    if (m_window == EWindow::kWhole)
    {
        ServeFromWholeLayer(model, block, rect);
        return true;
    }
    m_blockPixels += static_cast<int64_t>(columns) * rows;

    unsigned char* transparency = nullptr;
    if (m_transparencyChannel)
    {
        m_transparencyChannel->ReadScaledPixels(rect, rect, 8, false, true);
        m_transparencyChannel->GetPixelsPlanes(&transparency, CReadChannelDesc::kGray);
        // Once a sample below 255 has been found the answer is final until Init, and later blocks
        // skip the scan.
        if (m_fullyOpaque && transparency != nullptr)
        {
            std::size_t const count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
            m_fullyOpaque = AllOpaque(transparency, count);
        }
    }

    bool const toRGB = model.IsConversionToRGBRequired();
    m_compositeChannels->ReadScaledPixels(rect, rect, m_depth, toRGB, true);
    unsigned char* planes[4] = {nullptr, nullptr, nullptr, nullptr};
    m_compositeChannels->GetPixelsPlanes(planes, toRGB ? CReadChannelDesc::kRGB : m_colorMode);
    m_buffers.clear();
    for (int plane = 0; plane < model.GetPlanes(); ++plane)
        m_buffers.push_back(planes[plane] != nullptr ? planes[plane] + skip : nullptr);

    bool const gray = model.GetPlanes() == 1;
    bool const havePlanes = planes[0] != nullptr && (gray || (planes[1] != nullptr && planes[2] != nullptr));
    // m_fullyOpaque covers all blocks so far, so an opaque block after a transparent one comes
    // here too and is left unchanged. The update gets the planes from their margin on and works in
    // place, so the pointers already in m_buffers see its result. Grayscale passes its single
    // plane three times.
    if (!m_fullyOpaque && transparency != nullptr && havePlanes && model.IsUpdateColorBehindTransparencyRequired())
    {
        UpdateColorBehindTransparency(columns, rows, m_depth, transparency, planes[0], gray ? planes[0] : planes[1],
                                      gray ? planes[0] : planes[2]);
    }
    return true;
}

} // namespace ORV::Reprojection
