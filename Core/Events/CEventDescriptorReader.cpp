/*
 * Answers questions about descriptor keys by copying the needed values out of the editor's
 * handles. The reference tests all go through ReadReference and compare the class, the form and,
 * where there is one, the value.
 */
#include "Core/Events/CEventDescriptorReader.h"

#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Core/Events/FourCharCode.h"

namespace ORV::Core::Events
{

using Common::Photoshop::CActionReferenceData;
using Common::Photoshop::CPIActionDesc;

CActionReferenceData CEventDescriptorReader::ReadReference(CPIActionDesc const& descriptor, uint32_t key)
{
    _ARef* handle = nullptr;
    descriptor.GetReference(key, &handle);
    // The true flag makes this wrapper own the handle, so it is released on return, after the data
    // is copied out.
    Common::Photoshop::CPIActionRef const reference(handle, true);
    CActionReferenceData data{};
    reference.GetData(data);
    return data;
}

uint32_t CEventDescriptorReader::ReadDesiredClass(CPIActionDesc const& descriptor, uint32_t key)
{
    return ReadReference(descriptor, key).desiredClass;
}

uint32_t CEventDescriptorReader::ReadObjectClass(CPIActionDesc const& descriptor, uint32_t key)
{
    uint32_t cls = 0;
    _ADsc* handle = nullptr;
    descriptor.GetObject(key, &cls, &handle);
    // Never read; it exists to free the object handle that GetObject returned.
    CPIActionDesc const object(handle, true);
    return cls;
}

bool CEventDescriptorReader::IsPropertyReference(CPIActionDesc const& descriptor, uint32_t key, uint32_t cls, uint32_t property)
{
    CActionReferenceData const data = ReadReference(descriptor, key);
    // The form must match too: a reference to the same class by name or index has no property to
    // compare.
    return data.desiredClass == cls && data.form == FourCharCode("prop") && data.property == property;
}

bool CEventDescriptorReader::IsEnumeratedReference(CPIActionDesc const& descriptor, uint32_t key, uint32_t cls, uint32_t value)
{
    CActionReferenceData const data = ReadReference(descriptor, key);
    return data.desiredClass == cls && data.form == FourCharCode("Enmr") && data.enumeratedValue == value;
}

bool CEventDescriptorReader::IsNameReference(CPIActionDesc const& descriptor, uint32_t key, uint32_t cls)
{
    CActionReferenceData const data = ReadReference(descriptor, key);
    return data.desiredClass == cls && data.form == FourCharCode("name");
}

} // namespace ORV::Core::Events
