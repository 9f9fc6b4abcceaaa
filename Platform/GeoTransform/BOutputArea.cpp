/*
 * Sets and drops the clip, keeping the rectangle and its flag in step.
 */
#include "Platform/GeoTransform/BOutputArea.h"

namespace GeoTransform
{

void BOutputArea::SetClip(RezIvur::BRect const& clip)
{
    m_clip = clip;
    m_hasClip = true;
}

void BOutputArea::ClearClip()
{
    m_clip = RezIvur::BRect();
    m_hasClip = false;
}

} // namespace GeoTransform
