#pragma once

#include <memory>
#include <stdexcept>

namespace RezIvur
{

// Reference-counted pointer of the platform. Look-ups and factories hand out raw new
// objects; wrap them at once. Dereferencing an empty pointer throws instead of crashing.
template <class T> class BSharedPtr
{
public:
    BSharedPtr() = default;
    explicit BSharedPtr(T* object) : m_object(object) {}
    BSharedPtr(std::shared_ptr<T> object) : m_object(std::move(object)) {}
    template <class U> BSharedPtr(BSharedPtr<U> const& other) : m_object(other.ToStd()) {}

    T* get() const { return m_object.get(); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return static_cast<bool>(m_object); }
    bool IsNull() const { return !m_object; }
    void reset(T* object = nullptr) { m_object.reset(object); }
    long use_count() const { return m_object.use_count(); }
    std::shared_ptr<T> const& ToStd() const { return m_object; }

    bool operator==(BSharedPtr const& other) const { return m_object == other.m_object; }
    bool operator!=(BSharedPtr const& other) const { return m_object != other.m_object; }

private:
    T& Checked() const
    {
        if (!m_object)
            throw std::logic_error("RezIvur::BSharedPtr: empty pointer dereferenced");
        return *m_object;
    }

    std::shared_ptr<T> m_object;
};

} // namespace RezIvur
