/*
 * Passes procedure pointers through unchanged, so releasing one does nothing.
 */
#include "Common/Code/Photoshop/MacFunctionPointers.h"

void* CarbonFPtrToMachOFPtr(void const* pointer)
{
    return const_cast<void*>(pointer);
}

void DisposeFPtr(void**) {}
