#pragma once

#include "Host/Documents/CHistory.h"
#include "Platform/Photoshop/PITypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Host
{

// One open document of the editor, as far as its basic properties go. A plain record: the
// document list hands out its ID and keeps it.
struct CHostDocument
{
    // The editor's colour modes ('Md  ' enumeration values).
    static constexpr PIFourCC kModeBitmap = 'Btmp';
    static constexpr PIFourCC kModeGray = 'Gryc';
    static constexpr PIFourCC kModeRGB = 'RGBC';
    static constexpr PIFourCC kModeCMYK = 'ECMY';
    static constexpr PIFourCC kModeLab = 'LbCl';

    int32_t id = 0;
    std::string title;
    // The file the document was opened from or saved to; empty for a document never saved.
    std::string path;
    // The file format, such as "TIFF"; empty when unknown.
    std::string format;
    int32_t width = 0;
    int32_t height = 0;
    // Pixels per inch.
    double resolution = 72.0;
    PIFourCC mode = kModeRGB;
    // Bits per channel.
    int32_t depth = 8;
    bool dirty = false;
    // The pixels, selection and alpha channels (null until the document model gives them; the
    // size, resolution, mode and depth above follow them), and the document's History palette.
    std::shared_ptr<CDocumentContent const> content;
    CHistory history;

    // Colour channels of the mode (no alpha channels): 3 for RGB and Lab, 4 for CMYK, 1 otherwise.
    int32_t ColorChannelCount() const;
    // A length in pixels as the editor gives distances: points at 72 per inch.
    double PixelsToDistance(int32_t pixels) const;
};

} // namespace Host
