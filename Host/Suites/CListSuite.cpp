#include "Host/Suites/CListSuite.h"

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

PIResult Open(char const* call, _ALst* handle, CList*& model)
{
    if (PIResult fault = Engine().Enter(call))
        return fault;
    model = Engine().FindList(handle);
    return model ? kPINoError : kPIParameterMissing;
}

PIResult Store(char const* call, _ALst* handle, CValue value)
{
    CList* model = nullptr;
    if (PIResult result = Open(call, handle, model))
        return result;
    model->Append(std::move(value));
    return kPINoError;
}

template <typename Accept>
PIResult Read(char const* call, _ALst* handle, uint32_t index, void const* out, CValue const*& value, Accept accept)
{
    CList* model = nullptr;
    if (PIResult result = Open(call, handle, model))
        return result;
    if (out == nullptr || index >= model->Count())
        return kPIParameterMissing;
    value = &model->At(index);
    return accept(*value) ? kPINoError : kPIWrongType;
}

auto OfType(PIFourCC type)
{
    return [type](CValue const& v) { return v.Type() == type; };
}

PIResult Make(_ALst** list)
{
    if (PIResult fault = Engine().Enter("ActionList.Make"))
        return fault;
    if (list == nullptr)
        return kPIParameterMissing;
    *list = Engine().NewList();
    return kPINoError;
}

PIResult Free(_ALst* list)
{
    if (PIResult fault = Engine().Enter("ActionList.Free"))
        return fault;
    return Engine().FreeList(list) ? kPINoError : kPIParameterMissing;
}

PIResult GetCount(_ALst* list, uint32_t* count)
{
    CList* model = nullptr;
    if (PIResult result = Open("ActionList.GetCount", list, model))
        return result;
    if (count == nullptr)
        return kPIParameterMissing;
    *count = static_cast<uint32_t>(model->Count());
    return kPINoError;
}

PIResult GetType(_ALst* list, uint32_t index, PIFourCC* type)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetType", list, index, type, v, [](CValue const&) { return true; }))
        return result;
    *type = v->Type();
    return kPINoError;
}

PIResult PutInteger(_ALst* l, int32_t value)
{
    return Store("ActionList.PutInteger", l, CValue::Integer(value));
}

PIResult PutFloat(_ALst* l, double value)
{
    return Store("ActionList.PutFloat", l, CValue::Float(value));
}

PIResult PutUnitFloat(_ALst* l, PIFourCC unit, double value)
{
    return Store("ActionList.PutUnitFloat", l, CValue::UnitFloat(unit, value));
}

PIResult PutBoolean(_ALst* l, PIBoolean value)
{
    return Store("ActionList.PutBoolean", l, CValue::Boolean(value != 0));
}

PIResult PutString(_ALst* l, char const* value)
{
    if (value == nullptr)
        return kPIParameterMissing;
    return Store("ActionList.PutString", l, CValue::Text(value));
}

PIResult PutEnumerated(_ALst* l, PIFourCC type, PIFourCC value)
{
    return Store("ActionList.PutEnumerated", l, CValue::Enumerated(type, value));
}

PIResult PutClass(_ALst* l, PIFourCC cls)
{
    return Store("ActionList.PutClass", l, CValue::Class(cls));
}

PIResult PutObject(_ALst* l, PIFourCC cls, _ADsc* value)
{
    CDescriptor const* object = Engine().FindDescriptor(value);
    if (object == nullptr)
        return kPIParameterMissing;
    return Store("ActionList.PutObject", l, CValue::Object(cls, *object));
}

PIResult PutList(_ALst* l, _ALst* value)
{
    CList const* inner = Engine().FindList(value);
    if (inner == nullptr)
        return kPIParameterMissing;
    return Store("ActionList.PutList", l, CValue::List(*inner));
}

PIResult PutReference(_ALst* l, _ARef* value)
{
    CReference const* reference = Engine().FindReference(value);
    if (reference == nullptr)
        return kPIParameterMissing;
    return Store("ActionList.PutReference", l, CValue::Reference(*reference));
}

PIResult PutAlias(_ALst* l, PIHandle value)
{
    if (!Engine().Handles().Contains(value))
        return kPIParameterMissing;
    return Store("ActionList.PutAlias", l, CValue::Alias(Engine().Handles().AliasPath(value)));
}

PIResult GetInteger(_ALst* l, uint32_t index, int32_t* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetInteger", l, index, value, v, OfType(kPITypeInteger)))
        return result;
    *value = v->GetInteger();
    return kPINoError;
}

PIResult GetFloat(_ALst* l, uint32_t index, double* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetFloat", l, index, value, v, OfType(kPITypeFloat)))
        return result;
    *value = v->GetFloat();
    return kPINoError;
}

PIResult GetUnitFloat(_ALst* l, uint32_t index, PIFourCC* unit, double* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetUnitFloat", l, index, value, v, OfType(kPITypeUnitFloat)))
        return result;
    if (unit != nullptr)
        *unit = v->GetUnit();
    *value = v->GetFloat();
    return kPINoError;
}

PIResult GetBoolean(_ALst* l, uint32_t index, PIBoolean* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetBoolean", l, index, value, v, OfType(kPITypeBoolean)))
        return result;
    *value = v->GetBoolean() ? 1 : 0;
    return kPINoError;
}

PIResult GetStringLength(_ALst* l, uint32_t index, uint32_t* length)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetStringLength", l, index, length, v, OfType(kPITypeText)))
        return result;
    *length = static_cast<uint32_t>(v->GetText().size());
    return kPINoError;
}

PIResult GetString(_ALst* l, uint32_t index, char* buffer, uint32_t size)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetString", l, index, buffer, v, OfType(kPITypeText)))
        return result;
    if (size == 0)
        return kPIParameterMissing;
    std::size_t const n = std::min<std::size_t>(v->GetText().size(), size - 1);
    std::memcpy(buffer, v->GetText().data(), n);
    buffer[n] = '\0';
    return kPINoError;
}

PIResult GetEnumerated(_ALst* l, uint32_t index, PIFourCC* type, PIFourCC* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetEnumerated", l, index, value, v, OfType(kPITypeEnumerated)))
        return result;
    if (type != nullptr)
        *type = v->GetEnumType();
    *value = v->GetEnumValue();
    return kPINoError;
}

PIResult GetClass(_ALst* l, uint32_t index, PIFourCC* cls)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetClass", l, index, cls, v, [](CValue const& x) { return x.IsClass(); }))
        return result;
    *cls = v->GetClass();
    return kPINoError;
}

PIResult GetObject(_ALst* l, uint32_t index, PIFourCC* cls, _ADsc** value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetObject", l, index, value, v, [](CValue const& x) { return x.IsObject(); }))
        return result;
    if (cls != nullptr)
        *cls = v->GetClass();
    *value = Engine().NewDescriptor(v->GetObject());
    return kPINoError;
}

PIResult GetList(_ALst* l, uint32_t index, _ALst** value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetList", l, index, value, v, OfType(kPITypeValueList)))
        return result;
    *value = Engine().NewList(v->GetList());
    return kPINoError;
}

PIResult GetReference(_ALst* l, uint32_t index, _ARef** value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetReference", l, index, value, v, OfType(kPITypeObjectReference)))
        return result;
    *value = Engine().NewReference(v->GetReference());
    return kPINoError;
}

PIResult GetAlias(_ALst* l, uint32_t index, PIHandle* value)
{
    CValue const* v = nullptr;
    if (PIResult result = Read("ActionList.GetAlias", l, index, value, v, [](CValue const& x) { return x.IsAlias(); }))
        return result;
    *value = Engine().Handles().NewAlias(v->GetPath());
    return kPINoError;
}

PIActionListSuite1 s_table = {
    Make, Free, GetCount, GetType,
    PutInteger, PutFloat, PutUnitFloat, PutBoolean, PutString, PutEnumerated, PutClass, PutObject, PutList,
    PutReference, PutAlias,
    GetInteger, GetFloat, GetUnitFloat, GetBoolean, GetStringLength, GetString, GetEnumerated, GetClass,
    GetObject, GetList, GetReference, GetAlias,
};

} // namespace

PIActionListSuite1* CListSuite::Table()
{
    return &s_table;
}

} // namespace Host
