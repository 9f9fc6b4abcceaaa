#pragma once

#include <list>

#include "Common/Code/General/CVertex.h"

namespace Common::Photoshop
{

// Corners of an image.
enum ECornerLocation
{
    eTopLeft = 0,
    eTopRight = 1,
    eBottomLeft = 2,
    eBottomRight = 3
};

// Pixel size and resolution (pixels per inch) of a document.
class CDocumentGeometry
{
public:
    static constexpr double m_MMPerInch = 25.4;
    // The only preset name the preset constructor accepts: an A4 sheet, 210 mm by 297 mm.
    static constexpr char const* A4Preset = "A4Preset";

    CDocumentGeometry() = default;
    CDocumentGeometry(int width_, int height_, int resolution_);
    // A paper-size preset at a resolution; any name but A4Preset throws CPSException 'Parm'.
    CDocumentGeometry(char const* preset, int resolution_);

    bool operator==(CDocumentGeometry const& other) const;
    bool operator!=(CDocumentGeometry const& other) const { return !(*this == other); }

    // The centre of the corner pixel, counted from 0.
    CVertex<double> GetCorner(ECornerLocation location) const;
    // Appends the outline to points (not cleared first): the four corners clockwise from the
    // top-left, or every border pixel once, clockwise from the top-left corner.
    void GetBoundingPoints(std::list<CVertex<double>>& points, bool cornersOnly) const;

    int width = 0;
    int height = 0;
    int resolution = 0;
};

} // namespace Common::Photoshop
