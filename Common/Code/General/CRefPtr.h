#pragma once

#include "Common/Code/General/CRefObject.h"

namespace Common
{

// Shares a CRefObject: each holder counts it once; the last holder of a
// eRefCountDeleteWhenUnused object deletes it.
class CRefPtr
{
public:
    CRefPtr(CRefObject* object = nullptr);
    CRefPtr(CRefPtr const& other);
    CRefPtr(CRefPtr&& other) noexcept;
    CRefPtr& operator=(CRefPtr const& other);
    CRefPtr& operator=(CRefPtr&& other) noexcept;
    virtual ~CRefPtr();

    // Holding the same object again changes nothing.
    void Reset(CRefObject* object);
    void Detach();

    CRefObject* Get() const { return m_object; }
    CRefObject* operator->() const { return m_object; }
    CRefObject& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    template <class T> T* GetAs() const { return dynamic_cast<T*>(m_object); }

private:
    CRefObject* m_object = nullptr;
};

} // namespace Common
