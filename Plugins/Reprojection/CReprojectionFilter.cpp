#include "Plugins/Reprojection/CReprojectionFilter.h"

namespace ORV::Reprojection
{

CReprojectionFilter::CReprojectionFilter() : Core::CPSFilterPlugin('HLrf', Common::CString("Reprojection")) {}

CReprojectionFilter::~CReprojectionFilter() = default;

} // namespace ORV::Reprojection
