/*
 * By default an event needs no result and absorbs no newer event.
 */
#include "Common/Code/Events/CEvent.h"

namespace Common::Events
{

CEvent::~CEvent() = default;

bool CEvent::RequiresResult() const
{
    return false;
}

bool CEvent::Merge(CEvent*)
{
    return false;
}

} // namespace Common::Events
