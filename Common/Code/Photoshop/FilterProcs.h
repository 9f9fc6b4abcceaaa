#pragma once

// The filter call that is running: the editor's record and callable copies of its callbacks and
// callback suites, valid from AcquireFilterProcs to the end of the call.

#include "Common/Code/Photoshop/CAutoFilterProcsSet.h"
#include "Common/Code/Photoshop/CAutoPIDescriptorParameters.h"
#include "Platform/Photoshop/PIFilter.h"

namespace Common::Photoshop
{

extern FilterRecord* sFilterRecord;

extern PITestAbortProc sTestAbort;
extern PIProgressProc sProgress;
extern PIHostProc sHost;
extern PIProcessEventProc sProcessEvent;
extern PIDisplayPixelsProc sDisplayPixels;
extern PIAdvanceStateProc sAdvanceState;
extern PIGetPropertyProc sGetProperty;
extern PIColorServicesProc sColorServices;

extern CAutoFilterProcsSet<BufferProcs> sBufferProcs;
extern CAutoFilterProcsSet<ResourceProcs> sResourceProcs;
extern CAutoFilterProcsSet<HandleProcs> sHandleProcs;
extern CAutoFilterProcsSet<ImageServicesProcs> sImageServicesProcs;
extern CAutoFilterProcsSet<PropertyProcs> sPropertyProcs;
extern CAutoFilterProcsSet<ChannelPortProcs> sChannelPortProcs;
extern CAutoPIDescriptorParameters sPIDescriptorParameters;

// Called at the start of every filter call. A suite copy that cannot be allocated throws a bare
// long -1.
void AcquireFilterProcs(FilterRecord* record);
// Releases the callbacks' callable forms; the suite copies stay until the next call replaces them.
void ReleaseFilterProcs();

} // namespace Common::Photoshop
