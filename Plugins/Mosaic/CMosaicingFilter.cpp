#include "Plugins/Mosaic/CMosaicingFilter.h"

namespace ORV::Mosaic
{

CMosaicingFilter::CMosaicingFilter() : m_nwOffset(0.0, 0.0) {}

CMosaicingFilter::~CMosaicingFilter() = default;

} // namespace ORV::Mosaic
