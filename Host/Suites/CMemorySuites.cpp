/*
 * Hands plug-ins their handle and buffer calls, each a thin function that passes the work to the
 * current engine. Most first announce themselves through Enter; those that return a pointer or a
 * result give up when it reports a fault, the others carry on.
 */
#include "Host/Suites/CMemorySuites.h"

#include "Host/Engine/CHostEngine.h"

#include <algorithm>

namespace Host
{

namespace
{

CHostEngine& Engine()
{
    return CHostEngine::Current();
}

PIHandle NewHandle(int32_t size)
{
    // A negative size is refused before the cast, which would turn -1 into the largest size_t.
    // Null is the one way to report a failure here.
    if (Engine().Enter("Handle.New") != kPINoError || size < 0)
        return nullptr;
    return Engine().Handles().New(static_cast<std::size_t>(size));
}

void DisposeHandle(PIHandle handle)
{
    Engine().Enter("Handle.Dispose");
    Engine().Handles().Dispose(handle);
}

void SetLock(PIHandle handle, PIBoolean lock, char** address, PIBoolean* oldLock)
{
    Engine().Enter("Handle.SetLock");
    // Asked first because *handle is read below: an unknown handle is not dereferenced and gives a
    // null address and an old lock of 0.
    bool const contained = Engine().Handles().Contains(handle);
    bool const old = contained && Engine().Handles().SetLock(handle, lock != 0);
    if (address != nullptr)
        *address = contained ? *handle : nullptr;
    if (oldLock != nullptr)
        *oldLock = old ? 1 : 0;
}

int32_t GetSize(PIHandle handle)
{
    Engine().Enter("Handle.GetSize");
    return static_cast<int32_t>(Engine().Handles().Size(handle));
}

PIResult SetSize(PIHandle handle, int32_t size)
{
    if (PIResult fault = Engine().Enter("Handle.SetSize"))
        return fault;
    if (size < 0)
        return kPIParameterMissing;
    return Engine().Handles().Resize(handle, static_cast<std::size_t>(size)) ? kPINoError : kPINilHandle;
}

char* NewBuffer(uint32_t* size, uint32_t minimumSize)
{
    if (Engine().Enter("Buffer.New") != kPINoError)
        return nullptr;
    // The larger request wins and is written back: *size 100 with a minimum of 400 asks for 400,
    // *size 1000 asks for 1000. Without a size pointer the minimum is used.
    uint32_t const wanted = size ? std::max(*size, minimumSize) : minimumSize;
    if (size != nullptr)
        *size = wanted;
    return Engine().NewBuffer(wanted);
}

void DisposeBuffer(char** buffer)
{
    Engine().Enter("Buffer.Dispose");
    if (buffer == nullptr)
        return;
    // The caller's pointer is cleared after the disposal, so it does not keep the old address.
    Engine().DisposeBuffer(*buffer);
    *buffer = nullptr;
}

uint32_t GetBufferSize(char* buffer)
{
    return static_cast<uint32_t>(Engine().BufferSize(buffer));
}

uint32_t GetSpace()
{
    // A fixed answer of 67,108,864 bytes, whatever has been allocated.
    return 64u * 1024u * 1024u;
}

PIHandleSuite2 s_handle = {NewHandle, DisposeHandle, SetLock, GetSize, SetSize};
PIBufferSuite1 s_buffer = {NewBuffer, DisposeBuffer, GetBufferSize, GetSpace};

} // namespace

PIHandleSuite2* CMemorySuites::Handle()
{
    return &s_handle;
}

PIBufferSuite1* CMemorySuites::Buffer()
{
    return &s_buffer;
}

} // namespace Host
