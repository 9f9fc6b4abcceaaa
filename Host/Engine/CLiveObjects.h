#pragma once

#include <cstddef>
#include <map>
#include <memory>

namespace Host
{

// The objects of one kind the editor has handed out and not yet freed. A pointer that is not here
// (freed already, or never made by the editor) is refused by the suites instead of being used.
template <typename T>
class CLiveObjects
{
public:
    T* Make(T value)
    {
        auto object = std::make_unique<T>(std::move(value));
        T* const pointer = object.get();
        m_objects.emplace(pointer, std::move(object));
        return pointer;
    }

    T* Find(T const* pointer) const
    {
        auto const found = m_objects.find(pointer);
        return found == m_objects.end() ? nullptr : found->second.get();
    }

    bool Free(T const* pointer) { return m_objects.erase(pointer) > 0; }
    std::size_t Count() const { return m_objects.size(); }
    void Clear() { m_objects.clear(); }

private:
    std::map<T const*, std::unique_ptr<T>> m_objects;
};

} // namespace Host
