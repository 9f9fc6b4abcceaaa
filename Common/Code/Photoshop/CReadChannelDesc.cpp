/*
 * Reads the pixels of a linked chain of channels into one handle-backed buffer, plane after plane,
 * and writes planes back to a chain. Initialize binds the chain and derives its channel count and
 * colour space; ReadScaledPixels sizes the buffer, fills one plane per channel and can convert the
 * result to RGB; GetPixelsPlanes then gives the plane addresses. Those addresses hold only while
 * the handle is locked, so anything that resizes it unlocks it first and makes them stale. The
 * chain is borrowed, while the buffer is owned and disposed of here.
 */
#include "Common/Code/Photoshop/CReadChannelDesc.h"

#include "Common/Code/Photoshop/CColorConversion.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSResult.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Platform/Photoshop/PIResults.h"

#include <algorithm>
#include <limits>

namespace Common::Photoshop
{

namespace
{

[[noreturn]] void Fail(int32_t code)
{
    throw CPSException(code, CEXCEPTION_LOCATION);
}

// Turns any result but success into an exception carrying the same code.
void Check(PIResult result)
{
    if (result != kPINoError)
        Fail(result);
}

// The size of a buffer or plane as the handle suite takes it; larger sizes are refused.
int32_t CheckedSize(int64_t size)
{
    // The callers compute in 64 bits, so an oversized product arrives here intact instead of
    // wrapped. A plane of 1,800,000,000 bytes passes, but three of them, 5,400,000,000, are
    // refused.
    if (size < 0 || size > std::numeric_limits<int32_t>::max())
        Fail(kPIMemoryFullExtended);
    return static_cast<int32_t>(size);
}

// An inclusive rectangle with exclusive ends, as the channel ports take it; one whose ends cannot
// be moved on is refused.
VRect Exclusive(VRect rect)
{
    // Adding 1 to the largest int32_t would overflow, hence the test before the increments.
    // Columns 0 to 9 become left 0, right 10.
    if (rect.bottom == std::numeric_limits<int32_t>::max() || rect.right == std::numeric_limits<int32_t>::max())
        Fail(kSPBadParameterError);
    ++rect.bottom;
    ++rect.right;
    return rect;
}

// Unlocks the buffer when a read ends, however it ends.
class CUnlockOnExit
{
public:
    // Keeps a reference, so the guard must not outlive its owner; copying is deleted because a
    // copy would unlock a second time.
    explicit CUnlockOnExit(CReadChannelDesc const& owner) : m_owner(owner) {}
    ~CUnlockOnExit() { m_owner.UnlockPixelsBuffer(); }
    CUnlockOnExit(CUnlockOnExit const&) = delete;
    CUnlockOnExit& operator=(CUnlockOnExit const&) = delete;

private:
    CReadChannelDesc const& m_owner;
};

} // namespace

CReadChannelDesc::CReadChannelDesc() = default;

CReadChannelDesc::CReadChannelDesc(ReadChannelDesc const* first)
{
    Initialize(first);
}

CReadChannelDesc::~CReadChannelDesc()
{
    // An exception leaving a destructor ends the process, so a failed clean-up is traced instead.
    try
    {
        Reset();
    }
    catch (CException const& error)
    {
        CPSResult::TraceFailure("CReadChannelDesc::~CReadChannelDesc", error);
    }
}

void CReadChannelDesc::Initialize(ReadChannelDesc const* first)
{
    // A buffer left from an earlier chain would be lost otherwise.
    DestroyPixelsBuffer();
    // The chain is kept by address and not copied: it must stay alive until Reset or the next
    // chain replaces it.
    m_first = first;
    m_channelCount = FindNumberChannels(first);
    m_colourSpace = FindColorSpace(first);
    m_depth = first != nullptr ? first->depth : 0;
    m_planeSize = 0;
    m_rect = VRect{};
    m_bufferSize = 0;
    // A null chain leaves the object without a buffer and with no channels, and ReadScaledPixels
    // then throws kSPBadParameterError.
    if (first != nullptr)
        CreatePixelsBuffer();
}

void CReadChannelDesc::SetChannel(ReadChannelDesc const* first)
{
    Reset();
    Initialize(first);
}

void CReadChannelDesc::Reset()
{
    m_first = nullptr;
    m_channelCount = 0;
    m_colourSpace = 0;
    m_depth = 0;
    m_planeSize = 0;
    m_rect = VRect{};
    DestroyPixelsBuffer();
}

// The chain ends at a null link or at an entry of the end type, whichever comes first, and that
// entry is not counted. A null chain gives 0.
int CReadChannelDesc::FindNumberChannels(ReadChannelDesc const* first)
{
    int count = 0;
    for (ReadChannelDesc const* channel = first; channel != nullptr && channel->channelType != kPIChannelTypeEnd;
         channel = channel->next)
        ++count;
    return count;
}

// Matches both the count and the order of the types: red, green, blue is kRGB, but blue, green,
// red gives 0. Only four types are noted while the count stays complete, so a chain of five
// matches nothing. A lone transparency channel counts as gray.
uint32_t CReadChannelDesc::FindColorSpace(ReadChannelDesc const* first)
{
    int16_t types[4] = {};
    int const count = FindNumberChannels(first);
    ReadChannelDesc const* channel = first;
    for (int index = 0; index < count && index < 4; ++index, channel = channel->next)
        types[index] = channel->channelType;
    if (count == 1 && (types[0] == kPIChannelTypeBlack || types[0] == kPIChannelTypeTransparency))
        return kGray;
    if (count == 3 && types[0] == kPIChannelTypeRed && types[1] == kPIChannelTypeGreen && types[2] == kPIChannelTypeBlue)
        return kRGB;
    if (count == 3 && types[0] == kPIChannelTypeL && types[1] == kPIChannelTypeA && types[2] == kPIChannelTypeB)
        return kLab;
    if (count == 4 && types[0] == kPIChannelTypeCyan && types[1] == kPIChannelTypeMagenta &&
        types[2] == kPIChannelTypeYellow && types[3] == kPIChannelTypeBlack)
        return kCMYK;
    return 0;
}

// The plane follows from the channel's type, not from its place in the chain. Black is the one
// type that depends on the colour space: plane 0 in gray, plane 3 in CMYK, otherwise -1 like an
// unknown type.
int CReadChannelDesc::PlaneOfChannel(int16_t channelType, uint32_t colourSpace)
{
    switch (channelType)
    {
    case kPIChannelTypeRed:
    case kPIChannelTypeCyan:
    case kPIChannelTypeL:
    case kPIChannelTypeTransparency:
        return 0;
    case kPIChannelTypeGreen:
    case kPIChannelTypeMagenta:
    case kPIChannelTypeA:
        return 1;
    case kPIChannelTypeBlue:
    case kPIChannelTypeYellow:
    case kPIChannelTypeB:
        return 2;
    case kPIChannelTypeBlack:
        return colourSpace == kGray ? 0 : colourSpace == kCMYK ? 3 : -1;
    default:
        return -1;
    }
}

// Must run before a plane number is used as an index or offset. A lone green channel shows why: it
// maps to plane 1, but a buffer for one channel has only plane 0, so it is refused.
void CReadChannelDesc::CheckPlanes(ReadChannelDesc const* first, uint32_t colourSpace, int planeCount)
{
    int const count = FindNumberChannels(first);
    ReadChannelDesc const* channel = first;
    for (int index = 0; index < count; ++index, channel = channel->next)
    {
        int const plane = PlaneOfChannel(channel->channelType, colourSpace);
        if (plane < 0 || plane >= planeCount)
            Fail(kChannelFailure);
    }
}

void CReadChannelDesc::CreatePixelsBuffer()
{
    if (sPSHandle == nullptr)
        Fail(kPIServiceNotProvided);
    // Starts with no bytes; the first read gives the handle its size.
    m_buffer = sPSHandle->New(0);
    if (m_buffer == nullptr)
        Fail(kPIMemoryFull);
    m_bufferSize = 0;
}

// Gives the pixel memory back but keeps the chain, its colour space and its depth, so another read
// can follow at once.
void CReadChannelDesc::ReleasePixels()
{
    DestroyPixelsBuffer();
    CreatePixelsBuffer();
    m_planeSize = 0;
    m_rect = VRect{};
}

void CReadChannelDesc::DestroyPixelsBuffer()
{
    if (m_buffer == nullptr)
        return;
    // If the suite is already gone the handle can't be disposed of, and only the pointer is
    // dropped.
    if (sPSHandle != nullptr)
    {
        sPSHandle->SetLock(m_buffer, 0, nullptr, nullptr);
        sPSHandle->Dispose(m_buffer);
    }
    m_buffer = nullptr;
    m_bufferSize = 0;
}

void CReadChannelDesc::SetPixelsBufferSize(int32_t size)
{
    if (m_buffer == nullptr)
        Fail(kPINilHandle);
    if (size < 0)
        Fail(kSPBadParameterError);
    // The handle only grows, by half again at least: reads of blocks of varying sizes then seldom
    // move it, which copies and clears bytes that the next read overwrites.
    int32_t const held = sPSHandle->GetSize(m_buffer);
    // m_bufferSize is the part in use and the handle may be larger, so a smaller request changes
    // just the number.
    if (held >= size)
    {
        m_bufferSize = size;
        return;
    }
    // With 1000 bytes held, a request for 1200 tries 1500, while one for 2000 tries exactly 2000.
    // The sum is made in 64 bits and capped, so it can't overflow near the int32_t limit.
    int32_t const grown = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(size, int64_t{held} + held / 2),
                                                                 std::numeric_limits<int32_t>::max()));
    // The handle may move when resized, so the lock goes first and addresses taken earlier are no
    // longer valid.
    UnlockPixelsBuffer();
    // The spare room is optional: if it can't be had, the exact size is tried below, and only that
    // failure is reported.
    if (grown > size && sPSHandle->SetSize(m_buffer, grown) == kPINoError && sPSHandle->GetSize(m_buffer) == grown)
    {
        m_bufferSize = size;
        return;
    }
    Check(sPSHandle->SetSize(m_buffer, size));
    // Only a buffer that really has the size is taken as having it.
    if (sPSHandle->GetSize(m_buffer) != size)
        Fail(kPIMemoryFull);
    m_bufferSize = size;
}

void CReadChannelDesc::SetPixelsBufferSizeForRead(int32_t size)
{
    // Concerns growth only, and only a handle with bytes in it; otherwise there is nothing to
    // drop. Use it just where the old pixels are no longer wanted, since it discards them.
    if (m_buffer != nullptr && size > sPSHandle->GetSize(m_buffer) && sPSHandle->GetSize(m_buffer) > 0)
    {
        // The old bytes go first, so that a large read does not hold them and their bigger copy at
        // once.
        UnlockPixelsBuffer();
        // Zeroed before the resize, so that if either resize throws, GetPixelsBuffer gives null
        // rather than an address for lost bytes.
        m_bufferSize = 0;
        Check(sPSHandle->SetSize(m_buffer, 0));
    }
    SetPixelsBufferSize(size);
}

// Returns the address with the handle locked, so the caller has to call UnlockPixelsBuffer when
// done. An empty or absent buffer gives null and is not locked.
unsigned char* CReadChannelDesc::GetPixelsBuffer() const
{
    if (m_buffer == nullptr || m_bufferSize == 0 || sPSHandle->GetSize(m_buffer) == 0)
        return nullptr;
    char* address = nullptr;
    sPSHandle->SetLock(m_buffer, 1, &address, nullptr);
    return reinterpret_cast<unsigned char*>(address);
}

void CReadChannelDesc::UnlockPixelsBuffer() const
{
    // The suite is tested too, because this can run while an object is torn down after the suites
    // were released.
    if (m_buffer != nullptr && sPSHandle != nullptr)
        sPSHandle->SetLock(m_buffer, 0, nullptr, nullptr);
}

// Locks the buffer through GetPixelsBuffer and leaves it locked for the caller. The colour space
// is that of the pixels as they are now, so kRGB after a conversion; one not listed below leaves
// the array untouched.
void CReadChannelDesc::GetPixelsPlanes(unsigned char** planes, uint32_t colourSpace) const
{
    int count = 0;
    if (colourSpace == kCMYK)
        count = 4;
    else if (colourSpace == kRGB)
        count = 3;
    else if (colourSpace == kGray || colourSpace == kTransparency)
        count = 1;
    if (count == 0 || planes == nullptr)
        return;
    unsigned char* const buffer = GetPixelsBuffer();
    // The handle can be larger than the last read needed, so the smaller of the two sizes is the
    // limit.
    int64_t const bufferSize = m_buffer != nullptr ? std::min<int64_t>(m_bufferSize, sPSHandle->GetSize(m_buffer)) : 0;
    for (int plane = 0; plane < count; ++plane)
    {
        // With planes of 100 bytes and 250 in use, planes 0 and 1 are inside; plane 2 would end at
        // 300 and becomes null.
        bool const inside = buffer != nullptr && static_cast<int64_t>(plane + 1) * m_planeSize <= bufferSize;
        // A plane the buffer does not hold is null rather than an address past its end.
        planes[plane] = inside ? buffer + static_cast<std::size_t>(plane) * static_cast<std::size_t>(m_planeSize) : nullptr;
    }
}

void CReadChannelDesc::ReadScaledPixels(VRect const& source, VRect const& destination, int32_t depth, bool convertToRGB,
                                        bool scaledOnOldHosts)
{
    // Both rectangles are inclusive, hence the 1: left 0 and right 9 make 10 columns.
    int64_t const width = static_cast<int64_t>(destination.right) - destination.left + 1;
    int64_t const height = static_cast<int64_t>(destination.bottom) - destination.top + 1;
    if (width <= 0 || height <= 0 || depth <= 0 || m_channelCount == 0)
        Fail(kSPBadParameterError);
    if (sPSChannelPorts == nullptr)
        Fail(kPIServiceNotProvided);
    // Done before the buffer is resized, so a chain that can't be laid out leaves the earlier
    // pixels in place.
    CheckPlanes(m_first, m_colourSpace, m_channelCount);
    int32_t const rowBits = CheckedSize(width * depth);
    // A destination of 10 by 5 at 16 bits has rows of 160 bits and planes of 100 bytes, so an RGB
    // chain needs 300 bytes.
    int32_t const planeSize = CheckedSize((width * depth + 7) / 8 * height);
    int32_t const bufferSize = CheckedSize(static_cast<int64_t>(planeSize) * m_channelCount);

    PSScaling const scaling{Exclusive(source), Exclusive(destination)};
    VRect readRect = scaling.destinationRect;

    m_planeSize = planeSize;
    SetPixelsBufferSizeForRead(bufferSize);
    m_rect = destination;
    unsigned char* const buffer = GetPixelsBuffer();
    {
        // The inner block ends the lock before the conversion, which takes its own and may resize
        // the handle. A read that throws is unlocked as well.
        CUnlockOnExit const unlock(*this);
        // The column step equals the depth, so samples lie side by side within a plane; only the
        // data address changes from channel to channel.
        PixelMemoryDesc memory{nullptr, rowBits, depth, 0, depth};
        // Hosts from major version 10 on use the scaled read regardless of the flag. Older ones do
        // so only when asked; otherwise the destination rectangle is read from level 0 and the
        // source plays no part.
        bool const scaled = scaledOnOldHosts || CHostVersion::GetMajorVersion() > 9;

        ReadChannelDesc const* channel = m_first;
        for (int index = 0; index < m_channelCount; ++index, channel = channel->next)
        {
            int const plane = PlaneOfChannel(channel->channelType, m_colourSpace);
            memory.data = buffer + static_cast<std::size_t>(plane) * static_cast<std::size_t>(planeSize);
            PIBoolean canRead = 0;
            Check(sPSChannelPorts->CanRead(channel->port, &canRead));
            if (!canRead)
                Fail(kChannelFailure);
            if (scaled)
                Check(sPSChannelPorts->ReadScaledPixels(channel->port, &readRect, &scaling, &memory));
            else
                Check(sPSChannelPorts->ReadPixelsFromLevel(channel->port, 0, &readRect, &memory));
        }
    }
    if (convertToRGB)
        ConvertToRGB(depth);
}

// Works on the buffer itself and overwrites the pixels read. m_colourSpace keeps naming the
// chain's space, which the plane mapping of the next read depends on.
void CReadChannelDesc::ConvertToRGB(int32_t depth)
{
    unsigned char* buffer = GetPixelsBuffer();
    if (depth != 8 && depth != 16)
    {
        UnlockPixelsBuffer();
        Fail(kModeNotHandled);
    }
    // Samples in one plane: 100 bytes are 100 pixels at 8 bits and 50 at 16.
    int32_t const pixels = m_planeSize / (depth / 8);
    if (depth == 8)
    {
        switch (m_colourSpace)
        {
        case kGray:
            // Gray has one plane and RGB needs three. The resize unlocks the handle and may move
            // it, so the address is fetched again before use.
            SetPixelsBufferSize(CheckedSize(static_cast<int64_t>(m_planeSize) * 3));
            buffer = GetPixelsBuffer();
            CColorConversion::GrayScale8ToRGB8Fast(buffer, pixels);
            return;
        case kCMYK:
            CColorConversion::CMYK8ToRGB8Fast(buffer, pixels);
            return;
        case kLab:
            CColorConversion::LAB8ToRGB8Fast(buffer, pixels);
            return;
        case kRGB:
            return;
        default:
            break;
        }
    }
    else
    {
        // Gray has no case at this depth and ends in kModeNotHandled.
        switch (m_colourSpace)
        {
        case kLab:
            CColorConversion::LAB16ToRGB16Fast(buffer, pixels);
            return;
        case kRGB:
            return;
        case kCMYK:
            CColorConversion::CMYK16ToRGB16Fast(buffer, pixels);
            return;
        default:
            break;
        }
    }
    UnlockPixelsBuffer();
    Fail(kModeNotHandled);
}

// Writes the caller's planes without conversion and without touching this object's buffer. The
// array is indexed by plane number, so for RGB it holds red, green, blue; the depth of the first
// channel is used for all.
void CReadChannelDesc::WritePixels(ReadChannelDesc* first, unsigned char** planes, VRect const& rectangle)
{
    int64_t const width = static_cast<int64_t>(rectangle.right) - rectangle.left + 1;
    int64_t const height = static_cast<int64_t>(rectangle.bottom) - rectangle.top + 1;
    int const count = FindNumberChannels(first);
    if (width <= 0 || height <= 0 || planes == nullptr || count == 0 || first->depth <= 0)
        Fail(kSPBadParameterError);
    if (sPSChannelPorts == nullptr)
        Fail(kPIServiceNotProvided);
    uint32_t const colourSpace = FindColorSpace(first);
    // Has to come before the loops, which index the array with PlaneOfChannel: a result of -1
    // would read in front of it.
    CheckPlanes(first, colourSpace, count);
    VRect writeRect = Exclusive(rectangle);

    // Every channel must take the pixels before any is written, so a refusal leaves none half done.
    ReadChannelDesc* channel = first;
    for (int index = 0; index < count; ++index, channel = channel->next)
    {
        if (planes[PlaneOfChannel(channel->channelType, colourSpace)] == nullptr)
            Fail(kChannelFailure);
        PIBoolean canWrite = 0;
        Check(sPSChannelPorts->CanWrite(channel->writePort, &canWrite));
        if (!canWrite)
            Fail(kChannelFailure);
    }

    int32_t const depth = first->depth;
    PixelMemoryDesc memory{nullptr, CheckedSize(width * depth), depth, 0, depth};
    channel = first;
    for (int index = 0; index < count; ++index, channel = channel->next)
    {
        memory.data = planes[PlaneOfChannel(channel->channelType, colourSpace)];
        // A failure here throws at once, and channels earlier in the chain have then already been
        // written.
        Check(sPSChannelPorts->WritePixelsToBaseLevel(channel->writePort, &writeRect, &memory));
    }
}

} // namespace Common::Photoshop
