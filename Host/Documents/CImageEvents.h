#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Engine/CStringIdTable.h"
#include "Platform/Photoshop/PIResults.h"

#include <string>

namespace Host
{

// What the canvas and image events do to a document's content. Each answers 0 and the name of the
// History state it makes, or an editor code and leaves the content as it was. Crop, canvas size and
// trim also give, when asked, the descriptor of what they applied, as the editor records it.
class CImageEvents
{
public:
    // 'Crop': to the selection (no 'T   '), or to the 'Rctn' object under 'T   ' (pixels or
    // distances; an angle other than 0 is not carried out), optionally resampled to 'Wdth'/'Hght'
    // and given 'Rslt'. The selection goes.
    // What it applied: nothing for a crop to the selection; else the rectangle in whole pixels, the
    // angle 0, 'Wdth'/'Hght' 0 pixels (or the new size when it resampled) and 'Rslt' when given.
    static PIResult Crop(CDocumentContent& content, CDescriptor const& descriptor, std::string& state, CDescriptor* applied = nullptr);
    // 'CnvS': 'Wdth'/'Hght' (pixels, distances or percentages), relative with 'Rltv', anchored by
    // 'Hrzn' ('HrzL' 'Left'/'Cntr'/'Rght') and 'Vrtc' ('VrtL' 'Top '/'Cntr'/'Bttm'), centred by default.
    // What it applied: the new size in pixels and both anchors.
    static PIResult CanvasSize(CDocumentContent& content, CDescriptor const& descriptor, std::string& state, CDescriptor* applied = nullptr);
    // 'ImgS': 'Wdth'/'Hght' with 'CnsP' (constrain proportions), 'Rslt'; a new resolution alone
    // resamples when 'Intr' is given and keeps the pixels otherwise.
    static PIResult ImageSize(CDocumentContent& content, CDescriptor const& descriptor, std::string& state);
    // 'Rtte' of the canvas by 'Angl' degrees clockwise.
    static PIResult Rotate(CDocumentContent& content, CDescriptor const& descriptor, std::string& state);
    // 'Flip' of the canvas along 'Axis' ('Ornt' 'Hrzn' or 'Vrtc').
    // A 'null' naming anything but a document (a layer) is not carried out.
    static PIResult Flip(CDocumentContent& content, CDescriptor const& descriptor, std::string& state);
    // "trim": "trimBasedOn" 'Trns' (transparent pixels), "topLeftPixelColor" or
    // "bottomRightPixelColor", and the sides 'Top ', 'Btom', 'Left', 'Rght' (true when absent).
    // What it applied: the basis and all four sides.
    static PIResult Trim(CDocumentContent& content, CDescriptor const& descriptor, CStringIdTable& ids, std::string& state,
                         CDescriptor* applied = nullptr);
};

} // namespace Host
