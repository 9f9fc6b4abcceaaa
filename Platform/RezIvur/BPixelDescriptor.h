#pragma once

namespace RezIvur
{

// How an image's samples are laid out: channels, colour space (4 grayscale, 1 RGB, 3 CMYK), bits of
// one pixel over all its samples and samples per pixel.
class BPixelDescriptor
{
public:
    enum EColorSpace : unsigned int
    {
        kUnknownColorSpace = 0,
        kRGBColorSpace = 1,
        kCMYKColorSpace = 3,
        kGrayColorSpace = 4
    };

    BPixelDescriptor() = default;
    BPixelDescriptor(unsigned int channels, unsigned int colorSpace, unsigned int bitsPerPixel, unsigned int samples);

    unsigned int GetChannels() const { return m_channels; }
    unsigned int GetColorSpace() const { return m_colorSpace; }
    unsigned int GetBitsPerPixel() const { return m_bitsPerPixel; }
    unsigned int GetSamples() const { return m_samples; }
    // Bits of one sample; 0 for an empty descriptor.
    unsigned int GetBitsPerSample() const;
    unsigned int GetBytesPerSample() const { return (GetBitsPerSample() + 7) / 8; }

    bool operator==(BPixelDescriptor const& other) const = default;

private:
    unsigned int m_channels = 0;
    unsigned int m_colorSpace = kUnknownColorSpace;
    unsigned int m_bitsPerPixel = 0;
    unsigned int m_samples = 0;
};

} // namespace RezIvur
