#pragma once

#include "Platform/RezIvur/BImage.h"
#include "Platform/RezIvur/BLayer.h"
#include "Platform/RezIvur/BSharedPtr.h"

namespace RezIvur
{

// A raster with its image and georeference. Its size is the image's, unless one was set (the
// transformer sets the destination's before any pixel is written).
class BRasterLayer : public BLayer
{
public:
    BRasterLayer();
    ~BRasterLayer() override;

    BSharedPtr<BImage> const& GetImage() const { return m_image; }
    void SetImage(BSharedPtr<BImage> const& image) { m_image = image; }

    void SetRasterSize(int width, int height);
    int GetRasterWidth() const;
    int GetRasterHeight() const;

    // The corners' bounding rectangle through the georeference's transform; empty without one.
    BRect GetMBR() const override;
    // World units per pixel along the columns (X) and the rows (Y), at the raster's centre; 0 when
    // unknown.
    void GetResolution(double& x, double& y) const;

private:
    BSharedPtr<BImage> m_image;
    int m_width = -1;
    int m_height = -1;
};

} // namespace RezIvur
