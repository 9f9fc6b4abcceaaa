#pragma once

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPSResult.h"

namespace Common::Photoshop
{

// Holder of an editor object made and freed through TAllocator. It is empty, owning (it frees the
// object) or borrowing (it leaves the object alone). Copying is forbidden; moving passes ownership on.
template <typename THandle, typename TAllocator, typename TCreateArg>
class CPIPtr
{
public:
    CPIPtr() = default;
    CPIPtr(THandle handle, bool owns) : m_handle(handle), m_owns(owns) {}
    CPIPtr(CPIPtr const&) = delete;
    CPIPtr& operator=(CPIPtr const&) = delete;
    CPIPtr(CPIPtr&& other) noexcept : m_handle(other.m_handle), m_owns(other.m_owns)
    {
        other.m_handle = nullptr;
        other.m_owns = false;
    }

    // An owned object the editor refuses to free is traced and left to the editor: a destructor
    // never throws.
    virtual ~CPIPtr()
    {
        if (m_owns && m_handle != nullptr)
        {
            try
            {
                TAllocator::Destroy(m_handle);
            }
            catch (CException const& error)
            {
                CPSResult::TraceFailure("Freeing an editor object failed", error);
            }
            catch (...)
            {
                CPSResult::TraceFailure("Freeing an editor object failed");
            }
        }
        m_handle = nullptr;
        m_owns = false;
    }

    // Frees an owned object (a refusal throws and leaves everything as it was), then holds a new one.
    void Create()
    {
        FreeOwned();
        TAllocator::Construct(m_handle);
        m_owns = true;
    }

    // As Create(), with the allocator's second way of making the object.
    void Create(TCreateArg argument)
    {
        FreeOwned();
        TAllocator::Construct(argument, m_handle);
        m_owns = true;
    }

    // Borrows the handle; assigning the handle already held changes nothing.
    CPIPtr& operator=(THandle handle)
    {
        if (handle != m_handle)
        {
            FreeOwned();
            m_handle = handle;
            m_owns = false;
        }
        return *this;
    }

    // Hands the handle out: the caller takes it; the holder is left empty.
    THandle Detach()
    {
        THandle const handle = m_handle;
        m_handle = nullptr;
        m_owns = false;
        return handle;
    }

    THandle Get() const { return m_handle; }
    operator THandle() const { return m_handle; }
    bool Owns() const { return m_owns; }

protected:
    // Holds a handle the holder now owns.
    void Adopt(THandle handle)
    {
        FreeOwned();
        m_handle = handle;
        m_owns = true;
    }

private:
    void FreeOwned()
    {
        if (m_owns && m_handle != nullptr)
            TAllocator::Destroy(m_handle);
        m_handle = nullptr;
        m_owns = false;
    }

    THandle m_handle = nullptr;
    bool m_owns = false;
};

} // namespace Common::Photoshop
