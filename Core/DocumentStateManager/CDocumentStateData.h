#pragma once

#include "Common/Code/General/CRefObject.h"
#include "Core/DocumentStateManager/EDocumentStateDataType.h"

namespace ORV::Core::DocumentStateManager
{

// One value of a History state, shared by the states that hold it and deleted with the last of
// them. It is never changed once shared: a new value is a new object.
class CDocumentStateData : public Common::CRefObject
{
public:
    explicit CDocumentStateData(EDocumentStateDataType type) : m_type(type) {}
    ~CDocumentStateData() override = default;

    EDocumentStateDataType GetType() const { return m_type; }

    // The held value.
    virtual void const* GetData() const = 0;
    // Copies *data in; null stores the kind's empty value.
    virtual void SetData(void const* data) = 0;
    // Whether *data equals the held value; never for null.
    virtual bool IsEqual(void const* data) const = 0;

private:
    EDocumentStateDataType m_type;
};

// The state data of one value type: an empty value is the type's default.
template <class T, EDocumentStateDataType Type> class CTypedStateData : public CDocumentStateData
{
public:
    CTypedStateData() : CDocumentStateData(Type) {}

    void const* GetData() const override { return &m_value; }
    void SetData(void const* data) override
    {
        m_value = data != nullptr ? *static_cast<T const*>(data) : Empty();
    }
    bool IsEqual(void const* data) const override
    {
        // Shared values are never changed in place: the same object is equal without a look inside.
        return data == &m_value || (data != nullptr && *static_cast<T const*>(data) == m_value);
    }

    T const& GetValue() const { return m_value; }

    // A new object's value, and the value a null sets.
    static T Empty() { return T(); }

private:
    T m_value = Empty();
};

} // namespace ORV::Core::DocumentStateManager
