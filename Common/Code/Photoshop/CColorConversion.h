#pragma once

#include <cstdint>

namespace Common::Photoshop
{

// Planar pixels converted in place between RGB and the other colour spaces through the editor's
// colour-space suite. Each operation takes the buffer and the pixel count N: planes of N samples one
// after the other (bytes for the 8-bit operations, 16-bit values for the others). The caller gives
// room for the result planes (three for grey to RGB, four for RGB to CMYK). The editor converts
// chunks of kChunkPixels through one work buffer per call; a refused conversion throws
// CPSException with the editor's code, a missing work buffer CPSException -148.
class CColorConversion
{
public:
    static constexpr int32_t kChunkPixels = 15000;

    static void GrayScale8ToRGB8Fast(unsigned char* buffer, int32_t pixels);
    static void CMYK8ToRGB8Fast(unsigned char* buffer, int32_t pixels);
    static void LAB8ToRGB8Fast(unsigned char* buffer, int32_t pixels);
    static void CMYK16ToRGB16Fast(unsigned char* buffer, int32_t pixels);
    static void LAB16ToRGB16Fast(unsigned char* buffer, int32_t pixels);
    static void RGB8ToCMYK8Fast(unsigned char* buffer, int32_t pixels);
    static void RGB8ToLAB8Fast(unsigned char* buffer, int32_t pixels);
    static void RGB16ToCMYK16Fast(unsigned char* buffer, int32_t pixels);
    static void RGB16ToLAB16Fast(unsigned char* buffer, int32_t pixels);

private:
    // Which components of a four-component element a colour space's samples take.
    enum class EPacking
    {
        eGray,   // component 3; 0 to 2 set to 0
        eCMYK,   // components 0 to 3
        eColour3 // RGB and Lab: components 1 to 3
    };

    template <class Sample>
    static void Convert(unsigned char* buffer, int32_t pixels, int32_t from, EPacking sourcePacking, int32_t to,
                        EPacking resultPacking);
};

} // namespace Common::Photoshop
