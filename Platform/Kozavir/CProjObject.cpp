/*
 * Gives a PROJ object a single owner: copying clones it, moving empties the source, and Release
 * ends the ownership.
 */
#include "Platform/Kozavir/CProjObject.h"

#include "Platform/Kozavir/CProjContext.h"

#include <utility>

namespace Kozavir
{

CProjObject::CProjObject(CProjObject const& other)
    : m_object(other.m_object ? proj_clone(CProjContext::Get(), other.m_object) : nullptr)
{
}

CProjObject::CProjObject(CProjObject&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

CProjObject& CProjObject::operator=(CProjObject const& other)
{
    // The clone is made before Reset destroys the old object, since arguments are evaluated first.
    if (this != &other)
        Reset(other.m_object ? proj_clone(CProjContext::Get(), other.m_object) : nullptr);
    return *this;
}

CProjObject& CProjObject::operator=(CProjObject&& other) noexcept
{
    // Without this test a self-move would destroy the object and keep the dangling pointer.
    if (this != &other)
    {
        if (m_object)
            proj_destroy(m_object);
        m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
}

CProjObject::~CProjObject()
{
    if (m_object)
        proj_destroy(m_object);
}

void CProjObject::Reset(PJ* object)
{
    // Being handed the pointer already held must not destroy it.
    if (m_object && m_object != object)
        proj_destroy(m_object);
    m_object = object;
}

PJ* CProjObject::Release()
{
    // The caller must now destroy the object.
    return std::exchange(m_object, nullptr);
}

} // namespace Kozavir
