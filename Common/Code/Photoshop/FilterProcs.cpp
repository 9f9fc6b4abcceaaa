/*
 * Publishes the running filter call's callbacks and suites as globals, so that other code can use
 * them without being passed the record. AcquireFilterProcs stores the record, converts each single
 * callback with Callable and hands each suite to its own holder. ReleaseFilterProcs passes the
 * single callbacks through Dispose and leaves the record and the suite holders alone. Acquire must
 * therefore run before any of these globals is used.
 */
#include "Common/Code/Photoshop/FilterProcs.h"

#include <cstddef>

namespace Common::Photoshop
{

FilterRecord* sFilterRecord = nullptr;

PITestAbortProc sTestAbort = nullptr;
PIProgressProc sProgress = nullptr;
PIHostProc sHost = nullptr;
PIProcessEventProc sProcessEvent = nullptr;
PIDisplayPixelsProc sDisplayPixels = nullptr;
PIAdvanceStateProc sAdvanceState = nullptr;
PIGetPropertyProc sGetProperty = nullptr;
PIColorServicesProc sColorServices = nullptr;

// offsetof takes the position of the procedure field from the compiled struct, so any padding
// before it is counted.
CAutoFilterProcsSet<BufferProcs> sBufferProcs(5, offsetof(BufferProcs, allocateProc));
CAutoFilterProcsSet<ResourceProcs> sResourceProcs(4, offsetof(ResourceProcs, countProc));
CAutoFilterProcsSet<HandleProcs> sHandleProcs(8, offsetof(HandleProcs, newProc));
CAutoFilterProcsSet<ImageServicesProcs> sImageServicesProcs(6, offsetof(ImageServicesProcs, interpolate1DProc));
CAutoFilterProcsSet<PropertyProcs> sPropertyProcs(2, offsetof(PropertyProcs, getPropertyProc));
CAutoFilterProcsSet<ChannelPortProcs> sChannelPortProcs(3, offsetof(ChannelPortProcs, readPixelsProc));
CAutoPIDescriptorParameters sPIDescriptorParameters;

namespace
{

// The bytes are copied because a function pointer has no portable cast to void*. The template
// keeps the signature, so each result fits its global without a cast.
template <class Procedure> Procedure Callable(Procedure procedure)
{
    void* pointer = nullptr;
    static_assert(sizeof pointer == sizeof procedure);
    std::memcpy(&pointer, &procedure, sizeof pointer);
    pointer = CarbonFPtrToMachOFPtr(pointer);
    std::memcpy(&procedure, &pointer, sizeof pointer);
    return procedure;
}

// Takes a reference and writes the pointer back, so a change made by DisposeFPtr would reach the
// global.
template <class Procedure> void Dispose(Procedure& procedure)
{
    void* pointer = nullptr;
    std::memcpy(&pointer, &procedure, sizeof pointer);
    DisposeFPtr(&pointer);
    std::memcpy(&procedure, &pointer, sizeof pointer);
}

} // namespace

void AcquireFilterProcs(FilterRecord* record)
{
    sFilterRecord = record;
    // A null record changes sFilterRecord alone; callbacks and suites keep their earlier values.
    if (record == nullptr)
        return;
    sTestAbort = Callable(record->abortProc);
    sProgress = Callable(record->progressProc);
    sHost = Callable(record->hostProc);
    sProcessEvent = Callable(record->processEvent);
    sDisplayPixels = Callable(record->displayPixels);
    sAdvanceState = Callable(record->advanceState);
    sGetProperty = Callable(record->getPropertyObsolete);
    sColorServices = Callable(record->colorServices);

    // If one Initialize throws, the callbacks and the suites before it are already replaced and
    // the later ones are not reached.
    sBufferProcs.Initialize(record->bufferProcs);
    sResourceProcs.Initialize(record->resourceProcs);
    sHandleProcs.Initialize(record->handleProcs);
    sImageServicesProcs.Initialize(record->imageServicesProcs);
    sPropertyProcs.Initialize(record->propertyProcs);
    sChannelPortProcs.Initialize(record->channelPortProcs);
    sPIDescriptorParameters.Initialize(record->descriptorParameters);
}

void ReleaseFilterProcs()
{
    Dispose(sTestAbort);
    Dispose(sProgress);
    Dispose(sHost);
    Dispose(sProcessEvent);
    Dispose(sDisplayPixels);
    Dispose(sAdvanceState);
    Dispose(sGetProperty);
    Dispose(sColorServices);
}

} // namespace Common::Photoshop
