#pragma once

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BRect.h"
#include "Platform/RezIvur/BSharedPtr.h"

namespace GeoTransform
{

// The area of the source to cover: its coordinate system and, optionally, a clip rectangle in the
// source's world coordinates (without one, the whole source).
class BOutputArea
{
public:
    BOutputArea() = default;
    explicit BOutputArea(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& coordSys) : m_coordSys(coordSys) {}

    RezIvur::BSharedPtr<RezIvur::BCoordSys> const& GetCoordSys() const { return m_coordSys; }
    void SetCoordSys(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& coordSys) { m_coordSys = coordSys; }

    bool HasClip() const { return m_hasClip; }
    RezIvur::BRect const& GetClip() const { return m_clip; }
    void SetClip(RezIvur::BRect const& clip);
    void ClearClip();

private:
    RezIvur::BSharedPtr<RezIvur::BCoordSys> m_coordSys;
    RezIvur::BRect m_clip;
    bool m_hasClip = false;
};

} // namespace GeoTransform
