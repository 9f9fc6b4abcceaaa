#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Common/Code/Photoshop/MacFunctionPointers.h"
#include "Platform/Carbon/MacMemory.h"

namespace Common::Photoshop
{

// A zero-filled copy of *source of exactly the size of T from the Memory Manager, stored in
// *result: -50 when either pointer is null (nothing is allocated), the Memory Manager's error when
// the block cannot be had, else 0.
template <class T> int32_t CloneStructure(T const* source, T** result)
{
    if (source == nullptr || result == nullptr)
        return paramErr;
    T* const copy = reinterpret_cast<T*>(NewPtrClear(static_cast<Size>(sizeof(T))));
    *result = copy;
    if (copy == nullptr)
    {
        OSErr const error = MemError();
        return error != noErr ? static_cast<int32_t>(error) : static_cast<int32_t>(memFullErr);
    }
    std::memcpy(static_cast<void*>(copy), static_cast<void const*>(source), sizeof(T));
    return 0;
}

// The callable copy of one callback suite of the editor's filter record: the suite's procedure
// pointers, each in its callable form, in a block the set owns. The editor's suite stays the
// editor's.
template <class T> class CAutoFilterProcsSet
{
public:
    // procCount procedure pointers follow each other from firstProcOffset (offsetof the suite's
    // first procedure); a count larger than the suite holds is cut to what it holds.
    CAutoFilterProcsSet(int16_t procCount, std::size_t firstProcOffset)
        : m_procCount(FittingCount(procCount, firstProcOffset)), m_firstProcOffset(static_cast<int32_t>(firstProcOffset))
    {
    }
    CAutoFilterProcsSet(CAutoFilterProcsSet const&) = delete;
    CAutoFilterProcsSet& operator=(CAutoFilterProcsSet const&) = delete;
    ~CAutoFilterProcsSet() { DestroyMacOProcsSet(); }

    // Remembers the editor's suite and makes a fresh copy of it. A suite the record does not carry
    // (null) leaves no copy. A copy that cannot be allocated throws a bare long -1.
    void Initialize(T* host)
    {
        m_host = host;
        DestroyMacOProcsSet();
        if (m_host != nullptr)
            CreateMacOProcsSet();
    }

    void CreateMacOProcsSet()
    {
        T* copy = nullptr;
        if (CloneStructure<T>(m_host, &copy) != 0)
            throw static_cast<long>(-1);
        m_copy = copy;
        for (int16_t index = 0; index < m_procCount; ++index)
        {
            void* procedure = nullptr;
            std::memcpy(&procedure, ProcAt(index), sizeof procedure);
            procedure = CarbonFPtrToMachOFPtr(procedure);
            std::memcpy(ProcAt(index), &procedure, sizeof procedure);
        }
    }

    void DestroyMacOProcsSet() noexcept
    {
        if (m_copy == nullptr)
            return;
        for (int16_t index = 0; index < m_procCount; ++index)
            DisposeFPtr(static_cast<void**>(static_cast<void*>(ProcAt(index))));
        DisposePtr(reinterpret_cast<Ptr>(m_copy));
        m_copy = nullptr;
    }

    T* GetHostProcs() const { return m_host; }
    // The callable copy, or null.
    T* GetProcs() const { return m_copy; }
    T* operator->() const { return m_copy; }
    int16_t GetProcCount() const { return m_procCount; }
    int32_t GetFirstProcOffset() const { return m_firstProcOffset; }

private:
    static int16_t FittingCount(int16_t count, std::size_t offset)
    {
        std::size_t const room = offset < sizeof(T) ? (sizeof(T) - offset) / sizeof(void*) : 0;
        return static_cast<int16_t>(std::min<std::size_t>(count < 0 ? 0 : static_cast<std::size_t>(count), room));
    }

    unsigned char* ProcAt(int16_t index) const
    {
        return reinterpret_cast<unsigned char*>(m_copy) + m_firstProcOffset +
               static_cast<std::size_t>(index) * sizeof(void*);
    }

    T* m_host = nullptr;
    T* m_copy = nullptr;
    int16_t m_procCount;
    int32_t m_firstProcOffset;
};

} // namespace Common::Photoshop
