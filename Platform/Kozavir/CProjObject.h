#pragma once

#include <proj.h>

namespace Kozavir
{

// Owner of one PROJ object; copies clone it.
class CProjObject
{
public:
    CProjObject() = default;
    // Takes ownership (null allowed).
    explicit CProjObject(PJ* object) : m_object(object) {}
    CProjObject(CProjObject const& other);
    CProjObject(CProjObject&& other) noexcept;
    CProjObject& operator=(CProjObject const& other);
    CProjObject& operator=(CProjObject&& other) noexcept;
    ~CProjObject();

    PJ* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void Reset(PJ* object = nullptr);
    PJ* Release();

private:
    PJ* m_object = nullptr;
};

} // namespace Kozavir
