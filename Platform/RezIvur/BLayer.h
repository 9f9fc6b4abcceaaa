#pragma once

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BRect.h"

namespace RezIvur
{

// A georeferenced layer of data.
class BLayer
{
public:
    BLayer() = default;
    virtual ~BLayer();
    BLayer(BLayer const&) = delete;
    BLayer& operator=(BLayer const&) = delete;

    BGeoReference const& GetGeoReference() const { return m_geoReference; }
    void SetGeoReference(BGeoReference const& geoReference) { m_geoReference = geoReference; }

    // The bounding rectangle of the layer's data in world coordinates; empty when unknown.
    virtual BRect GetMBR() const = 0;

protected:
    BGeoReference m_geoReference;
};

} // namespace RezIvur
