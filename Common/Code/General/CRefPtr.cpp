#include "Common/Code/General/CRefPtr.h"

#include <utility>

namespace Common
{

CRefPtr::CRefPtr(CRefObject* object) { Reset(object); }

CRefPtr::CRefPtr(CRefPtr const& other) { Reset(other.m_object); }

CRefPtr::CRefPtr(CRefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

CRefPtr& CRefPtr::operator=(CRefPtr const& other)
{
    Reset(other.m_object);
    return *this;
}

CRefPtr& CRefPtr::operator=(CRefPtr&& other) noexcept
{
    if (this != &other)
    {
        Detach();
        m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
}

CRefPtr::~CRefPtr() { Detach(); }

void CRefPtr::Reset(CRefObject* object)
{
    if (object == m_object)
        return;
    // Count the new object first, so that resetting to an object owned by the old one is safe.
    if (object)
        object->IncrementRefCount();
    Detach();
    m_object = object;
}

void CRefPtr::Detach()
{
    CRefObject* const object = std::exchange(m_object, nullptr);
    if (object && object->DecrementRefCount() == 0)
        delete object;
}

} // namespace Common
