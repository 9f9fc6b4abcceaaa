/*
 * Wraps the editor's reference suite: the Put members add parts to the held handle, the Get
 * members read from it, and a failing suite code is thrown as an exception. GetData is built on
 * the single getters: it asks for the form first, and the form selects which getter fills the
 * data. The handle goes to the suite without a check for an empty holder, so a reference must be
 * created or assigned before these members are used.
 */
#include "Common/Code/Photoshop/CPIActionRef.h"

#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"

#include <string>

namespace Common::Photoshop
{

// Built on the first call, so it does not depend on the initialisation order of statics elsewhere;
// the returned reference stays valid until the program's statics are destroyed.
CString const& kErrorNoEnoughPlaceGetData()
{
    static CString const text("[Internal Error]: not enough place to retrieve the data.");
    return text;
}

CPIActionRef::CPIActionRef(bool create)
{
    // If Create throws, the base is destroyed while still empty, so there is nothing to free.
    if (create)
        Create();
}

CPIActionRef::CPIActionRef(_ARef* const& handle, bool owns) : CPIPtr(handle, owns) {}

CPIActionRef::~CPIActionRef() = default;

void CPIActionRef::PutClass(uint32_t cls) const
{
    CPSResult::Check16(sPSActionReference->PutClass(Get(), cls), CEXCEPTION_LOCATION);
}

void CPIActionRef::PutEnumerated(uint32_t cls, uint32_t type, uint32_t value) const
{
    CPSResult::Check16(sPSActionReference->PutEnumerated(Get(), cls, type, value), CEXCEPTION_LOCATION);
}

// The conversion runs before the inner call, so a string ID that cannot be converted throws with
// the reference unchanged.
void CPIActionRef::PutEnumerated(uint32_t cls, uint32_t type, char const* value) const
{
    PutEnumerated(cls, type, CPSActionControl::StringIDToTypeID(value));
}

void CPIActionRef::PutIdentifier(uint32_t cls, uint32_t id) const
{
    CPSResult::Check16(sPSActionReference->PutIdentifier(Get(), cls, id), CEXCEPTION_LOCATION);
}

void CPIActionRef::PutIndex(uint32_t cls, uint32_t index) const
{
    CPSResult::Check16(sPSActionReference->PutIndex(Get(), cls, index), CEXCEPTION_LOCATION);
}

void CPIActionRef::PutProperty(uint32_t cls, uint32_t key) const
{
    CPSResult::Check16(sPSActionReference->PutProperty(Get(), cls, key), CEXCEPTION_LOCATION);
}

void CPIActionRef::PutName(uint32_t cls, CString const& name) const
{
    // Held in a named string because the pointer given to the suite must stay valid during the
    // call. No length is passed along with it.
    std::string const bytes = name.ToString();
    CPSResult::Check16(sPSActionReference->PutName(Get(), cls, bytes.c_str()), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetForm(uint32_t* form) const
{
    CPSResult::Check16(sPSActionReference->GetForm(Get(), form), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetDesiredClass(uint32_t* cls) const
{
    CPSResult::Check16(sPSActionReference->GetDesiredClass(Get(), cls), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetEnumerated(uint32_t* type, uint32_t* value) const
{
    CPSResult::Check16(sPSActionReference->GetEnumerated(Get(), type, value), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetIdentifier(uint32_t* id) const
{
    CPSResult::Check16(sPSActionReference->GetIdentifier(Get(), id), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetIndex(uint32_t* index) const
{
    CPSResult::Check16(sPSActionReference->GetIndex(Get(), index), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetNameLength(uint32_t* length) const
{
    CPSResult::Check16(sPSActionReference->GetNameLength(Get(), length), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetName(char* buffer, uint32_t size) const
{
    CPSResult::Check16(sPSActionReference->GetName(Get(), buffer, size), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetOffset(int32_t* offset) const
{
    CPSResult::Check16(sPSActionReference->GetOffset(Get(), offset), CEXCEPTION_LOCATION);
}

void CPIActionRef::GetProperty(uint32_t* key) const
{
    CPSResult::Check16(sPSActionReference->GetProperty(Get(), key), CEXCEPTION_LOCATION);
}

// Writes desiredClass, form and the fields of the matching case; other fields keep what the caller
// had in them. Both leading fields are already set when a long name or an unlisted form throws.
void CPIActionRef::GetData(CActionReferenceData& data) const
{
    GetDesiredClass(&data.desiredClass);
    GetForm(&data.form);
    switch (data.form)
    {
    case 'name':
    {
        uint32_t length = 0;
        GetNameLength(&length);
        // One byte stays reserved for the terminator: in a 256-byte buffer a length of 255 passes
        // and 256 throws.
        if (length > sizeof data.name - 1)
            throw CException(kErrorNoEnoughPlaceGetData(), CException::eNormal, CEXCEPTION_LOCATION);
        // An empty name skips the call, and the terminator below makes the result an empty string.
        // With length 5 the terminator goes to name[5].
        if (length != 0)
            GetName(data.name, length);
        data.name[length] = '\0';
        break;
    }
    case 'indx':
        GetIndex(&data.index);
        break;
    // This form has no getter of its own here, so cls receives the same value as desiredClass.
    case 'Clss':
        GetDesiredClass(&data.cls);
        break;
    case 'Enmr':
        GetEnumerated(&data.enumeratedType, &data.enumeratedValue);
        break;
    case 'prop':
        GetProperty(&data.property);
        break;
    case 'Idnt':
        GetIdentifier(&data.identifier);
        break;
    case 'rele':
        GetOffset(&data.offset);
        break;
    default:
        throw CPSException('Parm', CEXCEPTION_LOCATION);
    }
}

} // namespace Common::Photoshop
