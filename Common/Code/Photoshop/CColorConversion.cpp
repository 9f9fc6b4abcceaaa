/*
 * Converts planar samples in place by way of the editor's colour-space suite, which wants four
 * components side by side per pixel. Convert gathers a chunk from the planes into a work buffer,
 * has it converted there and scatters the result back over the same planes. The public operations
 * differ only in sample type, colour spaces and packing.
 */
#include "Common/Code/Photoshop/CColorConversion.h"

#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Platform/Photoshop/PIResults.h"

#include <algorithm>
#include <cstring>

namespace Common::Photoshop
{

namespace
{

// The editor's work buffer, disposed on every path.
class CWorkBuffer
{
public:
    explicit CWorkBuffer(uint32_t minimumSize)
    {
        // The wanted and the minimum size are equal, so no smaller buffer is accepted. A missing
        // buffer suite and a refused allocation end in the same exception.
        uint32_t size = minimumSize;
        m_buffer = sPSBuffer != nullptr ? sPSBuffer->New(&size, minimumSize) : nullptr;
        if (m_buffer == nullptr)
            throw CPSException(kPIMemoryFullExtended, CEXCEPTION_LOCATION);
    }
    ~CWorkBuffer()
    {
        if (m_buffer != nullptr)
            sPSBuffer->Dispose(&m_buffer);
    }
    CWorkBuffer(CWorkBuffer const&) = delete;
    CWorkBuffer& operator=(CWorkBuffer const&) = delete;

    char* Get() const { return m_buffer; }

private:
    char* m_buffer = nullptr;
};

template <class Sample> Sample Load(unsigned char const* plane, int32_t index)
{
    // Copying bytes instead of casting the pointer lets a plane of 16-bit samples start at an odd
    // address.
    Sample value;
    std::memcpy(&value, plane + static_cast<std::size_t>(index) * sizeof(Sample), sizeof(Sample));
    return value;
}

template <class Sample> void Store(unsigned char* plane, int32_t index, Sample value)
{
    std::memcpy(plane + static_cast<std::size_t>(index) * sizeof(Sample), &value, sizeof(Sample));
}

// The two overloads let Convert pick the 8-bit or 16-bit suite call from its sample type alone.
PIResult HostConvert(int32_t from, int32_t to, uint8_t (*colours)[4], int16_t count)
{
    return sPSColorSpace->Convert8(from, to, colours, count);
}

PIResult HostConvert(int32_t from, int32_t to, uint16_t (*colours)[4], int16_t count)
{
    return sPSColorSpace->Convert16(from, to, colours, count);
}

} // namespace

template <class Sample>
void CColorConversion::Convert(unsigned char* buffer, int32_t pixels, int32_t from, EPacking sourcePacking, int32_t to,
                               EPacking resultPacking)
{
    if (sPSColorSpace == nullptr)
        throw CPSException(kPIServiceNotProvided, CEXCEPTION_LOCATION);
    // A negative count is treated as zero pixels, which keeps the plane size below from wrapping
    // to a huge value.
    pixels = std::max(pixels, 0);
    // Room for one full chunk: 60000 bytes for 8-bit samples, 120000 for 16-bit ones.
    CWorkBuffer const work(static_cast<uint32_t>(kChunkPixels * 4 * sizeof(Sample)));
    auto* const elements = reinterpret_cast<Sample(*)[4]>(work.Get());
    std::size_t const planeBytes = static_cast<std::size_t>(pixels) * sizeof(Sample);
    // Planes lie back to back: with 1000 pixels of 16 bits, plane 2 starts at byte 4000.
    auto plane = [&](int k) { return buffer + static_cast<std::size_t>(k) * planeBytes; };

    // 32000 pixels make three chunks of 15000, 15000 and 2000. An exact multiple such as 30000
    // also gives three, the last with a count of 0.
    int32_t const chunks = pixels / kChunkPixels + 1;
    for (int32_t chunk = 0; chunk < chunks; ++chunk)
    {
        int32_t const start = chunk * kChunkPixels;
        int32_t const count = std::min(kChunkPixels, pixels - start);
        for (int32_t i = 0; i < count; ++i)
        {
            Sample* element = elements[i];
            switch (sourcePacking)
            {
            case EPacking::eGray:
                element[0] = element[1] = element[2] = 0;
                element[3] = Load<Sample>(plane(0), start + i);
                break;
            case EPacking::eCMYK:
                for (int c = 0; c < 4; ++c)
                    element[c] = Load<Sample>(plane(c), start + i);
                break;
            case EPacking::eColour3:
                // Colour samples move up by one place: plane 0 feeds component 1 and plane 2 feeds
                // component 3.
                for (int c = 0; c < 3; ++c)
                    element[c + 1] = Load<Sample>(plane(c), start + i);
                break;
            }
        }
        // The count fits int16_t because a chunk holds at most 15000 pixels; kChunkPixels must
        // stay within 32767. When a later chunk is refused, the earlier ones have already been
        // overwritten, so the buffer then holds both colour spaces.
        if (PIResult const result = HostConvert(from, to, elements, static_cast<int16_t>(count)))
            throw CPSException(result, CEXCEPTION_LOCATION);
        // Storing starts only after the whole chunk was gathered, and it touches the same pixel
        // range in each plane, so samples of later chunks are still intact when their turn comes.
        for (int32_t i = 0; i < count; ++i)
        {
            Sample const* element = elements[i];
            if (resultPacking == EPacking::eCMYK)
                for (int c = 0; c < 4; ++c)
                    Store<Sample>(plane(c), start + i, element[c]);
            else
                for (int c = 0; c < 3; ++c)
                    Store<Sample>(plane(c), start + i, element[c + 1]);
        }
    }
}

void CColorConversion::GrayScale8ToRGB8Fast(unsigned char* buffer, int32_t pixels)
{
    // One plane is read and three are written: 100 pixels need a buffer of 300 bytes.
    Convert<uint8_t>(buffer, pixels, kPIColorSpaceGray, EPacking::eGray, kPIColorSpaceRGB, EPacking::eColour3);
}

void CColorConversion::CMYK8ToRGB8Fast(unsigned char* buffer, int32_t pixels)
{
    // The result fills the first three planes; the fourth keeps its old black samples.
    Convert<uint8_t>(buffer, pixels, kPIColorSpaceCMYK, EPacking::eCMYK, kPIColorSpaceRGB, EPacking::eColour3);
}

void CColorConversion::LAB8ToRGB8Fast(unsigned char* buffer, int32_t pixels)
{
    Convert<uint8_t>(buffer, pixels, kPIColorSpaceLab, EPacking::eColour3, kPIColorSpaceRGB, EPacking::eColour3);
}

void CColorConversion::CMYK16ToRGB16Fast(unsigned char* buffer, int32_t pixels)
{
    Convert<uint16_t>(buffer, pixels, kPIColorSpaceCMYK, EPacking::eCMYK, kPIColorSpaceRGB, EPacking::eColour3);
}

void CColorConversion::LAB16ToRGB16Fast(unsigned char* buffer, int32_t pixels)
{
    Convert<uint16_t>(buffer, pixels, kPIColorSpaceLab, EPacking::eColour3, kPIColorSpaceRGB, EPacking::eColour3);
}

void CColorConversion::RGB8ToCMYK8Fast(unsigned char* buffer, int32_t pixels)
{
    Convert<uint8_t>(buffer, pixels, kPIColorSpaceRGB, EPacking::eColour3, kPIColorSpaceCMYK, EPacking::eCMYK);
}

void CColorConversion::RGB8ToLAB8Fast(unsigned char* buffer, int32_t pixels)
{
    Convert<uint8_t>(buffer, pixels, kPIColorSpaceRGB, EPacking::eColour3, kPIColorSpaceLab, EPacking::eColour3);
}

void CColorConversion::RGB16ToCMYK16Fast(unsigned char* buffer, int32_t pixels)
{
    // The fourth plane is new: 100 pixels bring 600 bytes in and need 800 for the result.
    Convert<uint16_t>(buffer, pixels, kPIColorSpaceRGB, EPacking::eColour3, kPIColorSpaceCMYK, EPacking::eCMYK);
}

void CColorConversion::RGB16ToLAB16Fast(unsigned char* buffer, int32_t pixels)
{
    Convert<uint16_t>(buffer, pixels, kPIColorSpaceRGB, EPacking::eColour3, kPIColorSpaceLab, EPacking::eColour3);
}

} // namespace Common::Photoshop
