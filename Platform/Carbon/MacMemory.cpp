/*
 * Provides Mac pointers and handles on top of malloc. A pointer block carries its size in a header
 * before the data, and a handle leads through its master pointer to such a block, so resizing can
 * move the data while the handle keeps its value. Results go into a per-thread error that MemError
 * reads, so read it before another call on that thread replaces it. The allocation limit is shared
 * by all threads.
 */
#include "Platform/Carbon/MacMemory.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
thread_local OSErr t_memError = noErr;
std::atomic<Size> g_allocationLimit{0};

// Each pointer is preceded by its size; the header keeps the block aligned for any type.
struct alignas(std::max_align_t) PtrHeader
{
    Size size;
};

// A handle is the address of the master pointer, the first member of its block record.
struct HandleBlock
{
    Ptr master;
    Size size;
    bool locked;
};

// Sets the error only when it refuses. The limit applies to a single request, not to the total in
// use: with a limit of 100, 100 bytes pass and 101 give memFullErr. Zero means no limit.
bool Allowed(Size byteCount)
{
    if (byteCount < 0)
    {
        t_memError = paramErr;
        return false;
    }
    Size const limit = g_allocationLimit.load();
    if (limit > 0 && byteCount > limit)
    {
        t_memError = memFullErr;
        return false;
    }
    return true;
}

// A zero-byte request still yields a non-null pointer, because the header is allocated regardless.
// Where the header takes 16 bytes, a 100-byte request asks malloc for 116.
Ptr AllocatePtr(Size byteCount, bool clear)
{
    if (!Allowed(byteCount))
        return nullptr;
    void* raw = std::malloc(sizeof(PtrHeader) + static_cast<std::size_t>(byteCount));
    if (!raw)
    {
        t_memError = memFullErr;
        return nullptr;
    }
    static_cast<PtrHeader*>(raw)->size = byteCount;
    Ptr p = static_cast<char*>(raw) + sizeof(PtrHeader);
    if (clear)
        std::memset(p, 0, static_cast<std::size_t>(byteCount));
    t_memError = noErr;
    return p;
}

// Valid only for pointers that AllocatePtr handed out; free needs this address, not that of the
// data.
PtrHeader* HeaderOf(Ptr p) { return reinterpret_cast<PtrHeader*>(p - sizeof(PtrHeader)); }

HandleBlock* BlockOf(Handle h) { return reinterpret_cast<HandleBlock*>(h); }

Handle AllocateHandle(Size byteCount, bool clear)
{
    if (!Allowed(byteCount))
        return nullptr;
    auto* block = new (std::nothrow) HandleBlock{nullptr, 0, false};
    if (!block)
    {
        t_memError = memFullErr;
        return nullptr;
    }
    block->master = AllocatePtr(byteCount, clear);
    // AllocatePtr has already set the error, so only the record needs freeing.
    if (!block->master)
    {
        delete block;
        return nullptr;
    }
    block->size = byteCount;
    return &block->master;
}
} // namespace

extern "C" {

Ptr NewPtr(Size byteCount) { return AllocatePtr(byteCount, false); }

Ptr NewPtrClear(Size byteCount) { return AllocatePtr(byteCount, true); }

void DisposePtr(Ptr p)
{
    t_memError = noErr;
    if (p)
        std::free(HeaderOf(p));
}

Size GetPtrSize(Ptr p)
{
    if (!p)
    {
        t_memError = nilHandleErr;
        return 0;
    }
    t_memError = noErr;
    return HeaderOf(p)->size;
}

Handle NewHandle(Size byteCount) { return AllocateHandle(byteCount, false); }

Handle NewHandleClear(Size byteCount) { return AllocateHandle(byteCount, true); }

void DisposeHandle(Handle h)
{
    t_memError = noErr;
    if (!h)
        return;
    HandleBlock* block = BlockOf(h);
    DisposePtr(block->master);
    delete block;
}

Size GetHandleSize(Handle h)
{
    if (!h)
    {
        t_memError = nilHandleErr;
        return 0;
    }
    t_memError = noErr;
    return BlockOf(h)->size;
}

void SetHandleSize(Handle h, Size newSize)
{
    if (!h)
    {
        t_memError = nilHandleErr;
        return;
    }
    HandleBlock* block = BlockOf(h);
    if (block->locked && newSize > block->size)
    {
        t_memError = memWZErr;
        return;
    }
    // The new block is filled before the old one is freed, so a failed allocation leaves the
    // handle as it was. Growing from 8 to 12 bytes copies 8 and leaves the last 4 zero. Pointers
    // taken from *h earlier are stale afterwards.
    Ptr const grown = AllocatePtr(newSize, true);
    if (!grown)
        return;
    std::memcpy(grown, block->master, static_cast<std::size_t>(newSize < block->size ? newSize : block->size));
    DisposePtr(block->master);
    block->master = grown;
    block->size = newSize;
    t_memError = noErr;
}

void HLock(Handle h)
{
    t_memError = h ? noErr : nilHandleErr;
    if (h)
        BlockOf(h)->locked = true;
}

void HUnlock(Handle h)
{
    t_memError = h ? noErr : nilHandleErr;
    // The lock is a flag, not a count, so one unlock undoes any number of HLock calls.
    if (h)
        BlockOf(h)->locked = false;
}

// Overwrites *h with an unlocked copy and does not dispose of the original, so the caller must
// keep the old handle elsewhere. On failure *h is unchanged.
OSErr HandToHand(Handle* h)
{
    if (!h || !*h)
        return t_memError = nilHandleErr;
    Size const size = BlockOf(*h)->size;
    Handle copy = NewHandle(size);
    if (!copy)
        return t_memError;
    std::memcpy(*copy, **h, static_cast<std::size_t>(size));
    *h = copy;
    return t_memError = noErr;
}

OSErr PtrToHand(void const* source, Handle* destination, long size)
{
    if (!destination || (size > 0 && !source))
        return t_memError = paramErr;
    // A negative size is refused in here with paramErr, before *destination is touched.
    Handle copy = NewHandle(size);
    if (!copy)
        return t_memError;
    if (size > 0)
        std::memcpy(*copy, source, static_cast<std::size_t>(size));
    *destination = copy;
    return t_memError = noErr;
}

void BlockMoveData(void const* source, void* destination, Size byteCount)
{
    // memmove allows the two ranges to overlap. The thread's error is left as it was.
    if (source && destination && byteCount > 0)
        std::memmove(destination, source, static_cast<std::size_t>(byteCount));
}

OSErr MemError(void) { return t_memError; }

void CarbonSetAllocationLimit(Size limit) { g_allocationLimit.store(limit < 0 ? 0 : limit); }

} // extern "C"
