#include "Plugins/General/CCommandFilter.h"

namespace ORV
{

CCommandFilter::CCommandFilter() : Core::CPSFilterPlugin(Common::CString(kStringID), Common::CString("Command")) {}

CCommandFilter::~CCommandFilter() = default;

int32_t CCommandFilter::OnStart()
{
    GetCommand(m_type, m_value);
    return -128;
}

} // namespace ORV
