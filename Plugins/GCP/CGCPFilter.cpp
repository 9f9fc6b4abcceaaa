#include "Plugins/GCP/CGCPFilter.h"

namespace ORV::GCP
{

CGCPFilter::CGCPFilter() : Core::CPSFilterPlugin('HLgf', Common::CString("GCP")) {}

CGCPFilter::~CGCPFilter() = default;

} // namespace ORV::GCP
