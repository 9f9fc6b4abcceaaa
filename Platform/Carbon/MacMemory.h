#pragma once

// Memory Manager: pointers and relocatable handles in process memory. A failed call sets
// MemError() (per thread) and returns null.

#include "Platform/Carbon/MacTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);

// A handle points at the master pointer of its block; only handles made here may be passed to
// the calls below.
Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
void SetHandleSize(Handle h, Size newSize);
void HLock(Handle h);
void HUnlock(Handle h);
// Replaces *h by a new handle holding a copy of its block.
OSErr HandToHand(Handle* h);
OSErr PtrToHand(void const* source, Handle* destination, long size);

void BlockMoveData(void const* source, void* destination, Size byteCount);

OSErr MemError(void);

// Tests: allocations larger than the limit fail with memFullErr (0 removes the limit).
void CarbonSetAllocationLimit(Size limit);

#ifdef __cplusplus
}
#endif
