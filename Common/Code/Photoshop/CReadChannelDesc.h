#pragma once

#include "Platform/Photoshop/PIDocumentDesc.h"
#include "Platform/Photoshop/PITypes.h"

#include <cstdint>

namespace Common::Photoshop
{

// A chain of the editor's channel descriptions read into one planar buffer held in an editor
// handle: plane k starts at k x the plane size, and a plane holds the rectangle read row after row
// every width x depth bits. The chain and its ports belong to the editor.
//
// Every failure throws CPSException with the editor's code (-1 for a channel without a plane of
// the buffer or a port that cannot be read or written), before any pixel moves past a buffer.
class CReadChannelDesc
{
public:
    // Colour spaces of a chain.
    static constexpr uint32_t kGray = 'Gryc';
    static constexpr uint32_t kRGB = 'RGBC';
    static constexpr uint32_t kLab = 'LbCl';
    static constexpr uint32_t kCMYK = 'ECMY';
    static constexpr uint32_t kTransparency = 'Trsp';

    // A channel without a plane, or a port that cannot be read or written.
    static constexpr int32_t kChannelFailure = -1;
    // The filter cannot handle the image's mode or depth.
    static constexpr int32_t kModeNotHandled = -30101;

    CReadChannelDesc();
    explicit CReadChannelDesc(ReadChannelDesc const* first);
    ~CReadChannelDesc();
    CReadChannelDesc(CReadChannelDesc const&) = delete;
    CReadChannelDesc& operator=(CReadChannelDesc const&) = delete;

    void Initialize(ReadChannelDesc const* first);
    void SetChannel(ReadChannelDesc const* first);
    void Reset();

    // Channels from `first` following next, up to the end or the first channel of type 0.
    static int FindNumberChannels(ReadChannelDesc const* first);
    static uint32_t FindColorSpace(ReadChannelDesc const* first);
    // The buffer plane of a channel type in a chain of the colour space; -1 for none.
    static int PlaneOfChannel(int16_t channelType, uint32_t colourSpace);

    void CreatePixelsBuffer();
    void DestroyPixelsBuffer();
    // Gives back the memory of the pixels read; the next read makes the buffer again.
    void ReleasePixels();
    // Resizes the buffer, keeping its bytes; a refusal throws, leaving the buffer and its size as
    // they were.
    void SetPixelsBufferSize(int32_t size);
    // Resizes the buffer for a read that overwrites it: a buffer that grows gives its bytes back
    // first. A refusal throws, leaving the buffer as it was or, once it had to grow, empty.
    void SetPixelsBufferSizeForRead(int32_t size);
    // The locked buffer; null while its size is 0.
    unsigned char* GetPixelsBuffer() const;
    void UnlockPixelsBuffer() const;
    // 'ECMY' four planes, 'RGBC' three, 'Gryc' and 'Trsp' one; any other code leaves planes untouched.
    void GetPixelsPlanes(unsigned char** planes, uint32_t colourSpace) const;

    // Reads `destination` (inclusive bounds) of every counted channel, scaled from `source`, into
    // the buffer; then converts to RGB when asked.
    void ReadScaledPixels(VRect const& source, VRect const& destination, int32_t depth, bool convertToRGB,
                          bool scaledOnOldHosts);
    void ConvertToRGB(int32_t depth);
    // Writes the planes to the counted channels' write ports over `rectangle` (inclusive bounds).
    static void WritePixels(ReadChannelDesc* first, unsigned char** planes, VRect const& rectangle);

    ReadChannelDesc const* GetFirstChannel() const { return m_first; }
    PIHandle GetHandle() const { return m_buffer; }
    int32_t GetPlaneSize() const { return m_planeSize; }
    int32_t GetChannelCount() const { return m_channelCount; }
    uint32_t GetColorSpace() const { return m_colourSpace; }
    int32_t GetDepth() const { return m_depth; }
    VRect const& GetRect() const { return m_rect; }
    int32_t GetBufferSize() const { return m_bufferSize; }

private:
    // The planes of the counted channels, or a throw when one has none inside `planeCount`.
    static void CheckPlanes(ReadChannelDesc const* first, uint32_t colourSpace, int planeCount);

    ReadChannelDesc const* m_first = nullptr;
    PIHandle m_buffer = nullptr;
    int32_t m_planeSize = 0;
    int32_t m_channelCount = 0;
    uint32_t m_colourSpace = 0;
    int32_t m_depth = 0;
    VRect m_rect{};
    int32_t m_bufferSize = 0;
};

} // namespace Common::Photoshop
