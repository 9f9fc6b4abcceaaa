#pragma once

#include "Host/Documents/CDocumentContent.h"
#include "Host/Pixels/CPixelRect.h"

#include <cstdint>

namespace Host
{

// The area of a canvas that trimming keeps: the bounds of the pixels that are not transparent, or
// that differ from a corner pixel. Rows are scanned as typed samples, in bands on several threads.
class CTrimBounds
{
public:
    enum class EBasis
    {
        kTransparency,     // the document's transparency plane
        kLayerTransparency, // a pixel is kept where any layer with pixels is not fully transparent
        kCornerColour,      // a pixel is kept where any plane differs from the corner's
    };

    // Empty when every pixel is trimmed.
    static CPixelRect Kept(CDocumentContent const& content, EBasis basis, int32_t cornerX, int32_t cornerY);
};

} // namespace Host
