/*
 * Fills the table of reference calls handed to plug-ins, working on the engine's CReference
 * models. A reference is a sequence of parts: the Put calls build one part and add it through
 * Append, and the Get calls read the first part through First, which also checks the out pointer
 * and the form. Both go through Open, which enters the call and finds the model. To reach later
 * parts, a caller takes GetContainer and reads the first part of the reference it gives.
 */
#include "Host/Suites/CReferenceSuite.h"

#include "Host/Engine/CHostEngine.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>
#include <cstring>

namespace Host
{

namespace
{

CHostEngine& Engine()
{
    return CHostEngine::Current();
}

// A fault from Enter is returned before the handle is looked up, and model is then left as the
// caller set it. On success model is not null.
PIResult Open(char const* call, _ARef* handle, CReference*& model)
{
    if (PIResult fault = Engine().Enter(call))
        return fault;
    model = Engine().FindReference(handle);
    return model ? kPINoError : kPIParameterMissing;
}

// The part is already built when the handle is checked; if Open fails it is simply dropped.
PIResult Append(char const* call, _ARef* handle, CReference::Part part)
{
    CReference* model = nullptr;
    if (PIResult result = Open(call, handle, model))
        return result;
    model->Append(std::move(part));
    return kPINoError;
}

// The first part, when out is not null and (with a form given) the part has that form.
PIResult First(char const* call, _ARef* handle, void const* out, PIFourCC form, CReference::Part const*& part)
{
    CReference* model = nullptr;
    if (PIResult result = Open(call, handle, model))
        return result;
    // out is only compared with null, never written, which is why a void pointer serves every
    // getter. An empty reference is refused here, before First() is called on it.
    if (out == nullptr || model->IsEmpty())
        return kPIParameterMissing;
    part = &model->First();
    // Form 0 accepts a part of whatever form. On a mismatch part has already been set, so callers
    // must go by the result and not by the pointer.
    return (form == 0 || part->form == form) ? kPINoError : kPIParameterMissing;
}

PIResult Make(_ARef** reference)
{
    if (PIResult fault = Engine().Enter("ActionReference.Make"))
        return fault;
    // Tested before NewReference, so a call with nowhere to put the handle creates no reference.
    if (reference == nullptr)
        return kPIParameterMissing;
    *reference = Engine().NewReference();
    return kPINoError;
}

PIResult Free(_ARef* reference)
{
    if (PIResult fault = Engine().Enter("ActionReference.Free"))
        return fault;
    // A handle the engine cannot free gets the same answer as a missing parameter.
    return Engine().FreeReference(reference) ? kPINoError : kPIParameterMissing;
}

PIResult PutClass(_ARef* r, PIFourCC cls)
{
    return Append("ActionReference.PutClass", r, CReference::Part::Class(cls));
}

PIResult PutEnumerated(_ARef* r, PIFourCC cls, PIFourCC type, PIFourCC value)
{
    return Append("ActionReference.PutEnumerated", r, CReference::Part::Enumerated(cls, type, value));
}

PIResult PutIdentifier(_ARef* r, PIFourCC cls, uint32_t identifier)
{
    return Append("ActionReference.PutIdentifier", r, CReference::Part::Identifier(cls, identifier));
}

PIResult PutIndex(_ARef* r, PIFourCC cls, uint32_t index)
{
    return Append("ActionReference.PutIndex", r, CReference::Part::Index(cls, index));
}

PIResult PutOffset(_ARef* r, PIFourCC cls, int32_t offset)
{
    return Append("ActionReference.PutOffset", r, CReference::Part::Offset(cls, offset));
}

PIResult PutProperty(_ARef* r, PIFourCC cls, PIFourCC key)
{
    return Append("ActionReference.PutProperty", r, CReference::Part::Property(cls, key));
}

PIResult PutName(_ARef* r, PIFourCC cls, char const* name)
{
    // Tested before a part is built from the name. This answer comes before Append, so the
    // engine's Enter is not called for it.
    if (name == nullptr)
        return kPIParameterMissing;
    return Append("ActionReference.PutName", r, CReference::Part::Name(cls, name));
}

PIResult GetForm(_ARef* r, PIFourCC* form)
{
    CReference::Part const* part = nullptr;
    // Form 0 is passed because the form itself is being asked for; only an empty reference, a bad
    // handle or a null pointer fails.
    if (PIResult result = First("ActionReference.GetForm", r, form, 0, part))
        return result;
    *form = part->form;
    return kPINoError;
}

PIResult GetDesiredClass(_ARef* r, PIFourCC* cls)
{
    CReference::Part const* part = nullptr;
    // The desired class is read whatever the part's form, unlike the getters below, which each
    // insist on one form.
    if (PIResult result = First("ActionReference.GetDesiredClass", r, cls, 0, part))
        return result;
    *cls = part->desiredClass;
    return kPINoError;
}

PIResult GetEnumerated(_ARef* r, PIFourCC* type, PIFourCC* value)
{
    CReference::Part const* part = nullptr;
    // value is the required output and is the pointer First checks; type is optional and is tested
    // separately below.
    if (PIResult result = First("ActionReference.GetEnumerated", r, value, kPIFormEnumerated, part))
        return result;
    if (type != nullptr)
        *type = part->enumType;
    *value = part->enumValue;
    return kPINoError;
}

PIResult GetIdentifier(_ARef* r, uint32_t* identifier)
{
    CReference::Part const* part = nullptr;
    if (PIResult result = First("ActionReference.GetIdentifier", r, identifier, kPIFormIdentifier, part))
        return result;
    *identifier = part->identifier;
    return kPINoError;
}

PIResult GetIndex(_ARef* r, uint32_t* index)
{
    CReference::Part const* part = nullptr;
    if (PIResult result = First("ActionReference.GetIndex", r, index, kPIFormIndex, part))
        return result;
    *index = part->index;
    return kPINoError;
}

PIResult GetOffset(_ARef* r, int32_t* offset)
{
    CReference::Part const* part = nullptr;
    if (PIResult result = First("ActionReference.GetOffset", r, offset, kPIFormOffset, part))
        return result;
    *offset = part->offset;
    return kPINoError;
}

PIResult GetProperty(_ARef* r, PIFourCC* key)
{
    CReference::Part const* part = nullptr;
    if (PIResult result = First("ActionReference.GetProperty", r, key, kPIFormProperty, part))
        return result;
    *key = part->property;
    return kPINoError;
}

PIResult GetNameLength(_ARef* r, uint32_t* length)
{
    CReference::Part const* part = nullptr;
    // The length leaves out the terminator: a name of 5 characters gives 5, and GetName needs a
    // buffer of 6 to end it with a zero.
    if (PIResult result = First("ActionReference.GetNameLength", r, length, kPIFormName, part))
        return result;
    *length = static_cast<uint32_t>(part->name.size());
    return kPINoError;
}

PIResult GetName(_ARef* r, char* buffer, uint32_t size)
{
    CReference::Part const* part = nullptr;
    // A null buffer is refused even when size is 0.
    if (PIResult result = First("ActionReference.GetName", r, buffer, kPIFormName, part))
        return result;
    // Copies what fits and ends it with a zero only if there is room left. For the 10 characters
    // of "Background", size 11 gives the name and a zero, size 10 the name alone, and size 4 just
    // "Back", also without a zero.
    std::size_t const n = std::min<std::size_t>(part->name.size(), size);
    std::memcpy(buffer, part->name.data(), n);
    if (n < size)
        buffer[n] = '\0';
    return kPINoError;
}

PIResult GetContainer(_ARef* r, _ARef** container)
{
    CReference* model = nullptr;
    if (PIResult result = Open("ActionReference.GetContainer", r, model))
        return result;
    // With more than one part the caller gets a new reference with its own handle, separate from
    // the one it asked about. With one part or none, the answer is a null container and still
    // success, so a caller walking outwards stops on the null handle and not on an error.
    if (container == nullptr)
        return kPIParameterMissing;
    *container = model->Count() > 1 ? Engine().NewReference(model->Container()) : nullptr;
    return kPINoError;
}

// The entries are matched to the suite's fields by position. Several share a signature, such as
// PutIdentifier and PutIndex, so swapping them would still compile.
PIActionReferenceSuite2 s_table = {
    Make, Free,
    PutClass, PutEnumerated, PutIdentifier, PutIndex, PutOffset, PutProperty, PutName,
    GetForm, GetDesiredClass, GetEnumerated, GetIdentifier, GetIndex, GetOffset, GetProperty,
    GetNameLength, GetName, GetContainer,
};

} // namespace

PIActionReferenceSuite2* CReferenceSuite::Table()
{
    return &s_table;
}

} // namespace Host
