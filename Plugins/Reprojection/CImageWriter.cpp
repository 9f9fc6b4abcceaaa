/*
 * Gathers the transformer's output in block-sized planar buffers and hands each finished block to
 * the editor's channel ports. Init with the ports comes first, then BeginWrite for the image size,
 * then a BeginBlock and EndBlock pair per block, with samples and SetBackground calls between
 * them. Transparency starts opaque and only SetBackground clears it, so whatever is not marked as
 * background stays visible. Where the model presents RGB for a Lab or CMYK document, EndBlock
 * converts the colours back within the same buffer before writing. The ports are held as plain
 * pointers and must outlive the writing.
 */
#include "Plugins/Reprojection/CImageWriter.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CColorConversion.h"
#include "Common/Code/Photoshop/CReadChannelDesc.h"
#include "Plugins/Reprojection/CImageModel.h"

#include <QObject>

#include <cstring>
#include <limits>

namespace ORV::Reprojection
{

using Common::Photoshop::CColorConversion;
using Common::Photoshop::CReadChannelDesc;

namespace
{
Common::CString const& kErrorInvalidImageSize()
{
    // Built on the first call, so the text is translated then and kept from that time on.
    static Common::CString const text(QObject::tr("Invalid image size requested."));
    return text;
}

void FillOpaque(std::vector<unsigned char>& buffer, int bytesPerSample)
{
    // bytesPerSample must not be 0. Values other than 1 and 2 are taken as 4-byte floats.
    std::size_t const samples = buffer.size() / static_cast<std::size_t>(bytesPerSample);
    if (bytesPerSample == 1)
    {
        std::memset(buffer.data(), 255, buffer.size());
        return;
    }
    if (bytesPerSample == 2)
    {
        // Full opacity at 16 bits is 32768 here, not 65535. The samples are copied with memcpy
        // because the buffer is made of bytes.
        uint16_t const opaque = 32768;
        for (std::size_t at = 0; at < samples; ++at)
            std::memcpy(buffer.data() + 2 * at, &opaque, 2);
        return;
    }
    float const opaque = 1.0f;
    for (std::size_t at = 0; at < samples; ++at)
        std::memcpy(buffer.data() + 4 * at, &opaque, 4);
}
} // namespace

CImageWriter::CImageWriter(int resampling) : m_resampling(resampling)
{
    Init();
}

CImageWriter::~CImageWriter() = default;

void CImageWriter::Init()
{
    m_buffers.clear();
    m_colorBuffer.clear();
    // clear alone would keep the capacity; shrink_to_fit asks for the memory of the last block
    // back.
    m_colorBuffer.shrink_to_fit();
    m_transparencyBuffer.clear();
    m_transparencyBuffer.shrink_to_fit();
    m_compositeChannels = nullptr;
    m_transparencyChannel = nullptr;
    m_layerBound = FloatRect{};
    m_loadedArea = RezIvur::BIntRect{};
}

void CImageWriter::Init(ReadChannelDesc* composite, ReadChannelDesc* transparency, FloatRect const& bound)
{
    Init();
    m_compositeChannels = composite;
    m_transparencyChannel = transparency;
    m_layerBound = bound;
    // One null entry per presented plane gives the plane count before BeginBlock supplies real
    // pointers.
    m_buffers.assign(static_cast<std::size_t>(CImageModel(GetColorMode(), m_resampling).GetPlanes()), nullptr);
}

uint32_t CImageWriter::GetColorMode() const
{
    return CReadChannelDesc::FindColorSpace(m_compositeChannels);
}

int CImageWriter::GetDepth() const
{
    return m_compositeChannels != nullptr ? m_compositeChannels->depth : 0;
}

int CImageWriter::GetTransparencyBytesPerSample() const
{
    // Transparency has its own depth here, which may differ from that of the colours, so its
    // offsets are worked out separately.
    return m_transparencyChannel != nullptr ? (m_transparencyChannel->depth + 7) / 8 : 0;
}

RezIvur::BPixelAccessor* CImageWriter::CreatePixelAccessor() const
{
    return CImageModel(GetColorMode(), m_resampling).CreatePixelAccessor(GetDepth());
}

bool CImageWriter::BeginWrite(int width, int height, unsigned int, unsigned int, unsigned int, unsigned int,
                              unsigned char const*, unsigned int, unsigned int const*)
{
    // Only the size is taken from the caller; the sample layout follows from the destination's
    // mode and depth, and the unnamed parameters are ignored.
    m_width = width;
    m_height = height;
    m_rowBytes = m_rowStride = static_cast<std::size_t>(GetBytesPerSample()) * static_cast<std::size_t>(width);
    m_pixelDescriptor = CImageModel(GetColorMode(), m_resampling).GetPixelDescriptor(GetDepth());
    m_readOnly = false;
    return true;
}

bool CImageWriter::BeginBlock(RezIvur::BIntRect const& block)
{
    m_loadedArea = block;
    int64_t const pixels = block.GetPixelCount();
    int64_t const planeBytes = static_cast<int64_t>(GetBytesPerSample()) * pixels;
    if (m_transparencyChannel != nullptr)
    {
        int64_t const size = static_cast<int64_t>(GetTransparencyBytesPerSample()) * pixels;
        // Sizes are worked out in 64 bits and checked before anything is allocated, so an
        // oversized block throws rather than wrapping round.
        if (size < 0 || size > std::numeric_limits<int32_t>::max())
            throw Common::CException(kErrorInvalidImageSize(), Common::CException::eNormal, CEXCEPTION_LOCATION);
        m_transparencyBuffer.assign(static_cast<std::size_t>(size), 0);
        FillOpaque(m_transparencyBuffer, GetTransparencyBytesPerSample());
    }
    // The stride follows the block, whose planes are block-sized.
    m_rowStride = static_cast<std::size_t>(GetBytesPerSample()) * static_cast<std::size_t>(block.GetWidth());
    CImageModel const model(GetColorMode(), m_resampling);
    m_buffers.clear();
    m_colorBuffer.clear();
    if (!model.IsServed())
        return true;
    int const chainPlanes = model.GetChainPlanes();
    // The limit applies to all chain planes together. A 16384 x 16384 block at 16 bits takes
    // 536870912 bytes a plane: three planes fit, while four make 2147483648, one over the limit,
    // and throw.
    if (planeBytes < 0 || planeBytes * chainPlanes > std::numeric_limits<int32_t>::max())
        throw Common::CException(kErrorInvalidImageSize(), Common::CException::eNormal, CEXCEPTION_LOCATION);
    // Room is made for the chain's planes, not just those presented: interpolated CMYK shows the
    // transformer three, and the fourth waits for the conversion in EndBlock.
    m_colorBuffer.assign(static_cast<std::size_t>(planeBytes * chainPlanes), 0);
    // These pointers lead into m_colorBuffer and hold only until it is next resized or cleared.
    for (int plane = 0; plane < model.GetPlanes(); ++plane)
        m_buffers.push_back(m_colorBuffer.data() + static_cast<std::size_t>(plane) * static_cast<std::size_t>(planeBytes));
    return true;
}

void CImageWriter::SetBackground(unsigned int x, unsigned int y)
{
    RezIvur::BIntRect const& block = m_loadedArea;
    // x and y count from the image's corner, as the block does. In a block at left 100, top 50 and
    // 20 wide, the point (103, 52) is column 3, row 2, so sample 43. Points outside the block are
    // ignored.
    long const column = static_cast<long>(x) - block.left, row = static_cast<long>(y) - block.top;
    if (column < 0 || row < 0 || column >= block.GetWidth() || row >= block.GetHeight())
        return;
    std::size_t const at = static_cast<std::size_t>(row * block.GetWidth() + column);
    std::size_t const bytes = static_cast<std::size_t>(GetBytesPerSample());
    // Only the presented planes are cleared, so for converted modes the zeros are RGB black and go
    // through the conversion like other colours.
    for (unsigned char* plane : m_buffers)
        std::memset(plane + at * bytes, 0, bytes);
    if (!m_transparencyBuffer.empty())
    {
        std::size_t const transparencyBytes = static_cast<std::size_t>(GetTransparencyBytesPerSample());
        std::memset(m_transparencyBuffer.data() + at * transparencyBytes, 0, transparencyBytes);
    }
}

bool CImageWriter::EndBlock()
{
    RezIvur::BIntRect const& block = m_loadedArea;
    // The block's inclusive edges are moved by the layer's corner into document coordinates.
    VRect const rect{static_cast<int32_t>(block.top + m_layerBound.top), static_cast<int32_t>(block.left + m_layerBound.left),
                     static_cast<int32_t>(block.bottom + m_layerBound.top),
                     static_cast<int32_t>(block.right + m_layerBound.left)};
    uint32_t const mode = GetColorMode();
    CImageModel const model(mode, m_resampling);
    if (model.IsServed() && !m_colorBuffer.empty())
    {
        int32_t const pixels = static_cast<int32_t>(block.GetPixelCount());
        int const depth = GetDepth();
        // The conversions work in place on the whole buffer, which relies on its planes lying one
        // after another. CMYK under nearest neighbour matches none of these cases and is written
        // as it is.
        if (mode == CReadChannelDesc::kLab && depth == 8)
            CColorConversion::RGB8ToLAB8Fast(m_colorBuffer.data(), pixels);
        else if (mode == CReadChannelDesc::kLab && depth == 16)
            CColorConversion::RGB16ToLAB16Fast(m_colorBuffer.data(), pixels);
        else if (mode == CReadChannelDesc::kCMYK && model.IsConversionToRGBRequired() && depth == 8)
            CColorConversion::RGB8ToCMYK8Fast(m_colorBuffer.data(), pixels);
        else if (mode == CReadChannelDesc::kCMYK && model.IsConversionToRGBRequired() && depth == 16)
            CColorConversion::RGB16ToCMYK16Fast(m_colorBuffer.data(), pixels);
        // Divided by the chain's planes, as BeginBlock multiplied by them: 4000 bytes of CMYK give
        // 1000 a plane. m_buffers cannot serve here, since it may list three planes where the port
        // takes four.
        std::size_t const planeBytes = m_colorBuffer.size() / static_cast<std::size_t>(model.GetChainPlanes());
        unsigned char* planes[4] = {nullptr, nullptr, nullptr, nullptr};
        for (int plane = 0; plane < model.GetChainPlanes(); ++plane)
            planes[plane] = m_colorBuffer.data() + static_cast<std::size_t>(plane) * planeBytes;
        CReadChannelDesc::WritePixels(m_compositeChannels, planes, rect);
    }
    if (m_transparencyChannel != nullptr && !m_transparencyBuffer.empty())
    {
        unsigned char* plane = m_transparencyBuffer.data();
        CReadChannelDesc::WritePixels(m_transparencyChannel, &plane, rect);
    }
    m_loadedArea = RezIvur::BIntRect{};
    return true;
}

} // namespace ORV::Reprojection
