#include "Host/Suites/CDescriptorSuite.h"

#include "Host/Engine/CDescriptorCodec.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CUnicode.h"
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

// Every call: counted, a planned failure answered, the descriptor found.
PIResult Open(char const* call, _ADsc* handle, CDescriptor*& model)
{
    if (PIResult fault = Engine().Enter(call))
        return fault;
    model = Engine().FindDescriptor(handle);
    return model ? kPINoError : kPIParameterMissing;
}

PIResult Store(char const* call, _ADsc* handle, PIFourCC key, CValue value)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Open(call, handle, model))
        return result;
    model->Put(key, std::move(value));
    return kPINoError;
}

// The value under the key, when it is of an accepted type and out is not null.
template <typename Accept>
PIResult Read(char const* call, _ADsc* handle, PIFourCC key, void const* out, CValue const*& value, Accept accept)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Open(call, handle, model))
        return result;
    if (out == nullptr)
        return kPIParameterMissing;
    value = model->Find(key);
    if (value == nullptr)
        return kPIParameterMissing;
    return accept(*value) ? kPINoError : kPIWrongType;
}

auto OfType(PIFourCC type)
{
    return [type](CValue const& v) { return v.Type() == type; };
}

PIResult Make(_ADsc** descriptor)
{
    if (PIResult fault = Engine().Enter("ActionDescriptor.Make"))
        return fault;
    if (descriptor == nullptr)
        return kPIParameterMissing;
    *descriptor = Engine().NewDescriptor();
    return kPINoError;
}

PIResult Free(_ADsc* descriptor)
{
    if (PIResult fault = Engine().Enter("ActionDescriptor.Free"))
        return fault;
    return Engine().FreeDescriptor(descriptor) ? kPINoError : kPIParameterMissing;
}

PIResult HandleToDescriptor(PIHandle flattened, _ADsc** descriptor)
{
    if (PIResult fault = Engine().Enter("ActionDescriptor.HandleToDescriptor"))
        return fault;
    if (descriptor == nullptr || !Engine().Handles().Contains(flattened))
        return kPIParameterMissing;
    auto model = CDescriptorCodec::Unflatten(*flattened, Engine().Handles().Size(flattened));
    if (!model)
        return kPIParameterMissing;
    *descriptor = Engine().NewDescriptor(std::move(*model));
    return kPINoError;
}

PIResult AsHandle(_ADsc* descriptor, PIHandle* flattened)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Open("ActionDescriptor.AsHandle", descriptor, model))
        return result;
    if (flattened == nullptr)
        return kPIParameterMissing;
    std::vector<char> const bytes = CDescriptorCodec::Flatten(*model);
    *flattened = Engine().Handles().NewWithBytes(bytes.data(), bytes.size());
    return kPINoError;
}

PIResult HasKey(_ADsc* descriptor, PIFourCC key, PIBoolean* hasKey)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Open("ActionDescriptor.HasKey", descriptor, model))
        return result;
    if (hasKey == nullptr)
        return kPIParameterMissing;
    *hasKey = model->Has(key) ? 1 : 0;
    return kPINoError;
}

PIResult GetCount(_ADsc* descriptor, uint32_t* count)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Open("ActionDescriptor.GetCount", descriptor, model))
        return result;
    if (count == nullptr)
        return kPIParameterMissing;
    *count = static_cast<uint32_t>(model->Count());
    return kPINoError;
}

PIResult GetKey(_ADsc* descriptor, uint32_t index, PIFourCC* key)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Open("ActionDescriptor.GetKey", descriptor, model))
        return result;
    if (key == nullptr || index >= model->Count())
        return kPIParameterMissing;
    *key = model->KeyAt(index);
    return kPINoError;
}

PIResult GetType(_ADsc* descriptor, PIFourCC key, PIFourCC* type)
{
    CValue const* value = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetType", descriptor, key, type, value, [](CValue const&) { return true; }))
        return result;
    *type = value->Type();
    return kPINoError;
}

PIResult Erase(_ADsc* descriptor, PIFourCC key)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Open("ActionDescriptor.Erase", descriptor, model))
        return result;
    return model->Erase(key) ? kPINoError : kPIParameterMissing;
}

PIResult Clear(_ADsc* descriptor)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Open("ActionDescriptor.Clear", descriptor, model))
        return result;
    model->Clear();
    return kPINoError;
}

PIResult PutInteger(_ADsc* d, PIFourCC key, int32_t value)
{
    return Store("ActionDescriptor.PutInteger", d, key, CValue::Integer(value));
}

PIResult PutFloat(_ADsc* d, PIFourCC key, double value)
{
    return Store("ActionDescriptor.PutFloat", d, key, CValue::Float(value));
}

PIResult PutUnitFloat(_ADsc* d, PIFourCC key, PIFourCC unit, double value)
{
    return Store("ActionDescriptor.PutUnitFloat", d, key, CValue::UnitFloat(unit, value));
}

PIResult PutBoolean(_ADsc* d, PIFourCC key, PIBoolean value)
{
    return Store("ActionDescriptor.PutBoolean", d, key, CValue::Boolean(value != 0));
}

PIResult PutString(_ADsc* d, PIFourCC key, char const* value)
{
    if (value == nullptr)
        return kPIParameterMissing;
    return Store("ActionDescriptor.PutString", d, key, CValue::Text(value));
}

PIResult PutZString(_ADsc* d, PIFourCC key, PIZString value)
{
    _PIZStr const* string = Engine().FindZString(value);
    if (string == nullptr)
        return kPIParameterMissing;
    return Store("ActionDescriptor.PutZString", d, key, CValue::Text(CUnicode::ToUtf8(string->text)));
}

PIResult PutEnumerated(_ADsc* d, PIFourCC key, PIFourCC type, PIFourCC value)
{
    return Store("ActionDescriptor.PutEnumerated", d, key, CValue::Enumerated(type, value));
}

PIResult PutClass(_ADsc* d, PIFourCC key, PIFourCC cls)
{
    return Store("ActionDescriptor.PutClass", d, key, CValue::Class(cls));
}

PIResult PutGlobalClass(_ADsc* d, PIFourCC key, PIFourCC cls)
{
    return Store("ActionDescriptor.PutGlobalClass", d, key, CValue::GlobalClass(cls));
}

PIResult PutObject(_ADsc* d, PIFourCC key, PIFourCC cls, _ADsc* value)
{
    CDescriptor const* object = Engine().FindDescriptor(value);
    if (object == nullptr)
        return kPIParameterMissing;
    return Store("ActionDescriptor.PutObject", d, key, CValue::Object(cls, *object));
}

PIResult PutGlobalObject(_ADsc* d, PIFourCC key, PIFourCC cls, _ADsc* value)
{
    CDescriptor const* object = Engine().FindDescriptor(value);
    if (object == nullptr)
        return kPIParameterMissing;
    return Store("ActionDescriptor.PutGlobalObject", d, key, CValue::GlobalObject(cls, *object));
}

PIResult PutList(_ADsc* d, PIFourCC key, _ALst* value)
{
    CList const* list = Engine().FindList(value);
    if (list == nullptr)
        return kPIParameterMissing;
    return Store("ActionDescriptor.PutList", d, key, CValue::List(*list));
}

PIResult PutReference(_ADsc* d, PIFourCC key, _ARef* value)
{
    CReference const* reference = Engine().FindReference(value);
    if (reference == nullptr)
        return kPIParameterMissing;
    return Store("ActionDescriptor.PutReference", d, key, CValue::Reference(*reference));
}

PIResult PutAlias(_ADsc* d, PIFourCC key, PIHandle value)
{
    if (!Engine().Handles().Contains(value))
        return kPIParameterMissing;
    return Store("ActionDescriptor.PutAlias", d, key, CValue::Alias(Engine().Handles().AliasPath(value)));
}

PIResult PutPath(_ADsc* d, PIFourCC key, PIHandle value)
{
    if (!Engine().Handles().Contains(value))
        return kPIParameterMissing;
    return Store("ActionDescriptor.PutPath", d, key, CValue::Path(Engine().Handles().AliasPath(value)));
}

PIResult GetInteger(_ADsc* d, PIFourCC key, int32_t* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetInteger", d, key, value, v, OfType(kPITypeInteger)))
        return result;
    *value = v->GetInteger();
    return kPINoError;
}

PIResult GetFloat(_ADsc* d, PIFourCC key, double* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetFloat", d, key, value, v, OfType(kPITypeFloat)))
        return result;
    *value = v->GetFloat();
    return kPINoError;
}

PIResult GetUnitFloat(_ADsc* d, PIFourCC key, PIFourCC* unit, double* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetUnitFloat", d, key, value, v, OfType(kPITypeUnitFloat)))
        return result;
    if (unit != nullptr)
        *unit = v->GetUnit();
    *value = v->GetFloat();
    return kPINoError;
}

PIResult GetBoolean(_ADsc* d, PIFourCC key, PIBoolean* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetBoolean", d, key, value, v, OfType(kPITypeBoolean)))
        return result;
    *value = v->GetBoolean() ? 1 : 0;
    return kPINoError;
}

PIResult GetStringLength(_ADsc* d, PIFourCC key, uint32_t* length)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetStringLength", d, key, length, v, OfType(kPITypeText)))
        return result;
    *length = static_cast<uint32_t>(v->GetText().size());
    return kPINoError;
}

PIResult GetString(_ADsc* d, PIFourCC key, char* buffer, uint32_t size)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetString", d, key, buffer, v, OfType(kPITypeText)))
        return result;
    if (size == 0)
        return kPIParameterMissing;
    std::size_t const n = std::min<std::size_t>(v->GetText().size(), size - 1);
    std::memcpy(buffer, v->GetText().data(), n);
    buffer[n] = '\0';
    return kPINoError;
}

PIResult GetZString(_ADsc* d, PIFourCC key, PIZString* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetZString", d, key, value, v, OfType(kPITypeText)))
        return result;
    *value = Engine().NewZString(CUnicode::FromUtf8(v->GetText()));
    return kPINoError;
}

PIResult GetEnumerated(_ADsc* d, PIFourCC key, PIFourCC* type, PIFourCC* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetEnumerated", d, key, value, v, OfType(kPITypeEnumerated)))
        return result;
    if (type != nullptr)
        *type = v->GetEnumType();
    *value = v->GetEnumValue();
    return kPINoError;
}

PIResult GetClass(_ADsc* d, PIFourCC key, PIFourCC* cls)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetClass", d, key, cls, v, [](CValue const& x) { return x.IsClass(); }))
        return result;
    *cls = v->GetClass();
    return kPINoError;
}

PIResult GetGlobalClass(_ADsc* d, PIFourCC key, PIFourCC* cls)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetGlobalClass", d, key, cls, v, [](CValue const& x) { return x.IsClass(); }))
        return result;
    *cls = v->GetClass();
    return kPINoError;
}

PIResult GetObject(_ADsc* d, PIFourCC key, PIFourCC* cls, _ADsc** value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetObject", d, key, value, v, OfType(kPITypeObject)))
        return result;
    if (cls != nullptr)
        *cls = v->GetClass();
    *value = Engine().NewDescriptor(v->GetObject());
    return kPINoError;
}

PIResult GetGlobalObject(_ADsc* d, PIFourCC key, PIFourCC* cls, _ADsc** value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetGlobalObject", d, key, value, v, [](CValue const& x) { return x.IsObject(); }))
        return result;
    if (cls != nullptr)
        *cls = v->GetClass();
    *value = Engine().NewDescriptor(v->GetObject());
    return kPINoError;
}

PIResult GetList(_ADsc* d, PIFourCC key, _ALst** value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetList", d, key, value, v, OfType(kPITypeValueList)))
        return result;
    *value = Engine().NewList(v->GetList());
    return kPINoError;
}

PIResult GetReference(_ADsc* d, PIFourCC key, _ARef** value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetReference", d, key, value, v, OfType(kPITypeObjectReference)))
        return result;
    *value = Engine().NewReference(v->GetReference());
    return kPINoError;
}

PIResult GetAlias(_ADsc* d, PIFourCC key, PIHandle* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionDescriptor.GetAlias", d, key, value, v, [](CValue const& x) { return x.IsAlias(); }))
        return result;
    *value = Engine().Handles().NewAlias(v->GetPath());
    return kPINoError;
}

PIActionDescriptorSuite2 s_table = {
    Make, Free, HandleToDescriptor, AsHandle,
    HasKey, GetCount, GetKey, GetType, Erase, Clear,
    PutInteger, PutFloat, PutUnitFloat, PutBoolean, PutString, PutZString, PutEnumerated, PutClass,
    PutGlobalClass, PutObject, PutGlobalObject, PutList, PutReference, PutAlias, PutPath,
    GetInteger, GetFloat, GetUnitFloat, GetBoolean, GetStringLength, GetString, GetZString, GetEnumerated,
    GetClass, GetGlobalClass, GetObject, GetGlobalObject, GetList, GetReference, GetAlias,
};

} // namespace

PIActionDescriptorSuite2* CDescriptorSuite::Table()
{
    return &s_table;
}

} // namespace Host
