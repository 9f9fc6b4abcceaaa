/*
 * Obtains and frees raw descriptors for the holder template, turning each editor error code into
 * an exception.
 */
#include "Common/Code/Photoshop/CPIActionDescAllocator.h"

#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSResult.h"
#include "Common/Code/Photoshop/CPSSuites.h"

namespace Common::Photoshop
{

void CPIActionDescAllocator::Construct(_ADsc*& descriptor)
{
    // The result lands in a local first, so a throw from the check leaves the caller's handle as
    // it was.
    _ADsc* made = nullptr;
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).Make(&made), CEXCEPTION_LOCATION);
    descriptor = made;
}

void CPIActionDescAllocator::Construct(_ARef* reference, _ADsc*& descriptor)
{
    _ADsc* got = nullptr;
    CPSActionControl::Get(&got, reference);
    descriptor = got;
}

void CPIActionDescAllocator::Destroy(_ADsc*& descriptor)
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).Free(descriptor), CEXCEPTION_LOCATION);
    descriptor = nullptr;
}

} // namespace Common::Photoshop
