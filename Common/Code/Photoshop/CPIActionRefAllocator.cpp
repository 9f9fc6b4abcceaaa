/*
 * Makes and frees raw references through the reference suite, changing the caller's handle only
 * after the suite's code has passed the check.
 */
#include "Common/Code/Photoshop/CPIActionRefAllocator.h"

#include "Common/Code/Photoshop/CPSResult.h"
#include "Common/Code/Photoshop/CPSSuites.h"

namespace Common::Photoshop
{

void CPIActionRefAllocator::Construct(_ARef*& reference)
{
    _ARef* made = nullptr;
    CPSResult::Check16(sPSActionReference->Make(&made), CEXCEPTION_LOCATION);
    reference = made;
}

void CPIActionRefAllocator::Destroy(_ARef*& reference)
{
    CPSResult::Check16(sPSActionReference->Free(reference), CEXCEPTION_LOCATION);
    reference = nullptr;
}

} // namespace Common::Photoshop
