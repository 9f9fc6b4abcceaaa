/*
 * Plays the filter's own event with a command code in its descriptor, and keeps the command read
 * when the filter starts.
 */
#include "Plugins/General/CCommandFilter.h"

#include "Common/Code/Photoshop/CPIActionDesc.h"

namespace ORV
{

CCommandFilter::CCommandFilter() : Core::CPSFilterPlugin(Common::CString(kStringID), Common::CString("Command")) {}

CCommandFilter::~CCommandFilter() = default;

int32_t CCommandFilter::OnStart()
{
    GetCommand(m_type, m_value);
    // This is userCanceledErr, the Mac's code for a cancelled operation.
    return -128;
}

void CCommandFilter::CImageToDocument()
{
    Play('AAAA');
}

void CCommandFilter::SetTransparency()
{
    Play('BBBB');
}

void CCommandFilter::Play(uint32_t command)
{
    Common::Photoshop::CPIActionDesc const descriptor(true);
    descriptor.PutEnumerated('HLkC', 'HLtC', command);
    Trigger(descriptor.Get(), nullptr);
}

} // namespace ORV
