#pragma once

#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CUnicode.h"
#include "Host/Engine/CValue.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace Host
{

// The arguments a suite call names its value by: a descriptor's key, a list's index; none for a
// put that appends to a list.
template <typename... Place>
struct CValuePlaces
{
};

// The typed puts and gets of the descriptor and list suites. Every call is counted under the
// suite's name, answers its planned failure and finds its container; a put then checks the
// plug-in's argument and keeps the value, a get finds the value, checks its type and fills the
// plug-in's out-parameters. Each typed function has the signature of the suites' table entry, so
// both tables hold them directly.
//
// The container says where values go and how they are found:
//   using Handle = _ADsc*;                  // the plug-in's handle
//   using Model = CDescriptor;               // the model behind it
//   static constexpr char const* kSuite;     // the calls' names begin with it and a dot
//   static Model* Find(Handle);              // null for a handle that is not live
//   static void Put(Model&, PutPlace..., CValue);
//   static CValue const* At(Model const&, GetPlace...);  // null where there is no value
//   static bool AcceptsAsObject(CValue const&);          // what GetObject hands out
template <typename Container, typename PutPlaces, typename GetPlaces>
class CValueAccessor;

template <typename Container, typename... PutPlace, typename... GetPlace>
class CValueAccessor<Container, CValuePlaces<PutPlace...>, CValuePlaces<GetPlace...>>
{
public:
    using Handle = typename Container::Handle;
    using Model = typename Container::Model;

    // Every call: counted, a planned failure answered, the container found.
    static PIResult Open(std::string_view call, Handle handle, Model*& model)
    {
        if (PIResult fault = Engine().Enter(call))
            return fault;
        model = Container::Find(handle);
        return model ? kPINoError : kPIParameterMissing;
    }

    static PIResult Store(std::string_view call, Handle handle, PutPlace... at, CValue value)
    {
        Model* model = nullptr;
        if (PIResult result = Open(call, handle, model))
            return result;
        Container::Put(*model, at..., std::move(value));
        return kPINoError;
    }

    // The value at the place, when it is of an accepted type and out is not null.
    template <typename Accept>
    static PIResult Read(std::string_view call, Handle handle, GetPlace... at, void const* out, CValue const*& value, Accept accept)
    {
        Model* model = nullptr;
        if (PIResult result = Open(call, handle, model))
            return result;
        if (out == nullptr)
            return kPIParameterMissing;
        value = Container::At(*model, at...);
        if (value == nullptr)
            return kPIParameterMissing;
        return accept(*value) ? kPINoError : kPIWrongType;
    }

    static PIResult PutInteger(Handle h, PutPlace... at, int32_t value)
    {
        return Store(Call("PutInteger"), h, at..., CValue::Integer(value));
    }

    static PIResult PutFloat(Handle h, PutPlace... at, double value)
    {
        return Store(Call("PutFloat"), h, at..., CValue::Float(value));
    }

    static PIResult PutUnitFloat(Handle h, PutPlace... at, PIFourCC unit, double value)
    {
        return Store(Call("PutUnitFloat"), h, at..., CValue::UnitFloat(unit, value));
    }

    static PIResult PutBoolean(Handle h, PutPlace... at, PIBoolean value)
    {
        return Store(Call("PutBoolean"), h, at..., CValue::Boolean(value != 0));
    }

    static PIResult PutString(Handle h, PutPlace... at, char const* value)
    {
        if (value == nullptr)
            return kPIParameterMissing;
        return Store(Call("PutString"), h, at..., CValue::Text(value));
    }

    static PIResult PutZString(Handle h, PutPlace... at, PIZString value)
    {
        _PIZStr const* string = Engine().FindZString(value);
        if (string == nullptr)
            return kPIParameterMissing;
        return Store(Call("PutZString"), h, at..., CValue::Text(CUnicode::ToUtf8(string->text)));
    }

    static PIResult PutEnumerated(Handle h, PutPlace... at, PIFourCC type, PIFourCC value)
    {
        return Store(Call("PutEnumerated"), h, at..., CValue::Enumerated(type, value));
    }

    static PIResult PutClass(Handle h, PutPlace... at, PIFourCC cls)
    {
        return Store(Call("PutClass"), h, at..., CValue::Class(cls));
    }

    static PIResult PutGlobalClass(Handle h, PutPlace... at, PIFourCC cls)
    {
        return Store(Call("PutGlobalClass"), h, at..., CValue::GlobalClass(cls));
    }

    static PIResult PutObject(Handle h, PutPlace... at, PIFourCC cls, _ADsc* value)
    {
        return StoreObject(Call("PutObject"), h, at..., value, [cls](CDescriptor const& object) { return CValue::Object(cls, object); });
    }

    static PIResult PutGlobalObject(Handle h, PutPlace... at, PIFourCC cls, _ADsc* value)
    {
        return StoreObject(Call("PutGlobalObject"), h, at..., value, [cls](CDescriptor const& object) { return CValue::GlobalObject(cls, object); });
    }

    static PIResult PutList(Handle h, PutPlace... at, _ALst* value)
    {
        CList const* list = Engine().FindList(value);
        if (list == nullptr)
            return kPIParameterMissing;
        return Store(Call("PutList"), h, at..., CValue::List(*list));
    }

    static PIResult PutReference(Handle h, PutPlace... at, _ARef* value)
    {
        CReference const* reference = Engine().FindReference(value);
        if (reference == nullptr)
            return kPIParameterMissing;
        return Store(Call("PutReference"), h, at..., CValue::Reference(*reference));
    }

    static PIResult PutAlias(Handle h, PutPlace... at, PIHandle value)
    {
        return StorePath(Call("PutAlias"), h, at..., value, &CValue::Alias);
    }

    static PIResult PutPath(Handle h, PutPlace... at, PIHandle value)
    {
        return StorePath(Call("PutPath"), h, at..., value, &CValue::Path);
    }

    static PIResult GetInteger(Handle h, GetPlace... at, int32_t* value)
    {
        return ReadAs(Call("GetInteger"), h, at..., value, OfType(kPITypeInteger), [](CValue const& v) { return v.GetInteger(); });
    }

    static PIResult GetFloat(Handle h, GetPlace... at, double* value)
    {
        return ReadAs(Call("GetFloat"), h, at..., value, OfType(kPITypeFloat), [](CValue const& v) { return v.GetFloat(); });
    }

    static PIResult GetUnitFloat(Handle h, GetPlace... at, PIFourCC* unit, double* value)
    {
        return ReadQualified(Call("GetUnitFloat"), h, at..., unit, value, OfType(kPITypeUnitFloat),
            [](CValue const& v) { return v.GetUnit(); }, [](CValue const& v) { return v.GetFloat(); });
    }

    static PIResult GetBoolean(Handle h, GetPlace... at, PIBoolean* value)
    {
        return ReadAs(Call("GetBoolean"), h, at..., value, OfType(kPITypeBoolean), [](CValue const& v) { return v.GetBoolean() ? 1 : 0; });
    }

    static PIResult GetStringLength(Handle h, GetPlace... at, uint32_t* length)
    {
        return ReadAs(Call("GetStringLength"), h, at..., length, OfType(kPITypeText),
            [](CValue const& v) { return static_cast<uint32_t>(v.GetText().size()); });
    }

    static PIResult GetString(Handle h, GetPlace... at, char* buffer, uint32_t size)
    {
        CValue const* v = nullptr;
        if (PIResult result = Read(Call("GetString"), h, at..., buffer, v, OfType(kPITypeText)))
            return result;
        if (size == 0)
            return kPIParameterMissing;
        std::size_t const n = std::min<std::size_t>(v->GetText().size(), size - 1);
        std::memcpy(buffer, v->GetText().data(), n);
        buffer[n] = '\0';
        return kPINoError;
    }

    static PIResult GetZString(Handle h, GetPlace... at, PIZString* value)
    {
        return ReadAs(Call("GetZString"), h, at..., value, OfType(kPITypeText),
            [](CValue const& v) { return Engine().NewZString(CUnicode::FromUtf8(v.GetText())); });
    }

    static PIResult GetEnumerated(Handle h, GetPlace... at, PIFourCC* type, PIFourCC* value)
    {
        return ReadQualified(Call("GetEnumerated"), h, at..., type, value, OfType(kPITypeEnumerated),
            [](CValue const& v) { return v.GetEnumType(); }, [](CValue const& v) { return v.GetEnumValue(); });
    }

    static PIResult GetClass(Handle h, GetPlace... at, PIFourCC* cls)
    {
        return ReadAs(Call("GetClass"), h, at..., cls, IsClass, [](CValue const& v) { return v.GetClass(); });
    }

    static PIResult GetGlobalClass(Handle h, GetPlace... at, PIFourCC* cls)
    {
        return ReadAs(Call("GetGlobalClass"), h, at..., cls, IsClass, [](CValue const& v) { return v.GetClass(); });
    }

    static PIResult GetObject(Handle h, GetPlace... at, PIFourCC* cls, _ADsc** value)
    {
        return ReadObject(Call("GetObject"), h, at..., cls, value, Container::AcceptsAsObject);
    }

    static PIResult GetGlobalObject(Handle h, GetPlace... at, PIFourCC* cls, _ADsc** value)
    {
        return ReadObject(Call("GetGlobalObject"), h, at..., cls, value, [](CValue const& x) { return x.IsObject(); });
    }

    static PIResult GetList(Handle h, GetPlace... at, _ALst** value)
    {
        return ReadAs(Call("GetList"), h, at..., value, OfType(kPITypeValueList), [](CValue const& v) { return Engine().NewList(v.GetList()); });
    }

    static PIResult GetReference(Handle h, GetPlace... at, _ARef** value)
    {
        return ReadAs(Call("GetReference"), h, at..., value, OfType(kPITypeObjectReference),
            [](CValue const& v) { return Engine().NewReference(v.GetReference()); });
    }

    static PIResult GetAlias(Handle h, GetPlace... at, PIHandle* value)
    {
        return ReadAs(Call("GetAlias"), h, at..., value, [](CValue const& x) { return x.IsAlias(); },
            [](CValue const& v) { return Engine().Handles().NewAlias(v.GetPath()); });
    }

private:
    static CHostEngine& Engine() { return CHostEngine::Current(); }

    static std::string Call(char const* name) { return std::string(Container::kSuite) + "." + name; }

    static auto OfType(PIFourCC type)
    {
        return [type](CValue const& v) { return v.Type() == type; };
    }

    static bool IsClass(CValue const& value) { return value.IsClass(); }

    // Keeps the value made from the live descriptor; a descriptor that is not live is refused
    // before the call counts.
    template <typename Make>
    static PIResult StoreObject(std::string_view call, Handle h, PutPlace... at, _ADsc* value, Make make)
    {
        CDescriptor const* object = Engine().FindDescriptor(value);
        if (object == nullptr)
            return kPIParameterMissing;
        return Store(call, h, at..., make(*object));
    }

    // Keeps the value made from the live alias handle's path; likewise refused before it counts.
    static PIResult StorePath(std::string_view call, Handle h, PutPlace... at, PIHandle value, CValue (*make)(std::string))
    {
        if (!Engine().Handles().Contains(value))
            return kPIParameterMissing;
        return Store(call, h, at..., make(Engine().Handles().AliasPath(value)));
    }

    // The accepted value at the place, converted into the plug-in's out-parameter.
    template <typename Out, typename Accept, typename Convert>
    static PIResult ReadAs(std::string_view call, Handle h, GetPlace... at, Out* out, Accept accept, Convert convert)
    {
        CValue const* v = nullptr;
        if (PIResult result = Read(call, h, at..., out, v, accept))
            return result;
        *out = convert(*v);
        return kPINoError;
    }

    // Likewise, with the value's qualifier (a unit, an enumeration's type, an object's class) for
    // a plug-in that asks for it.
    template <typename Out, typename Accept, typename Qualify, typename Convert>
    static PIResult ReadQualified(std::string_view call, Handle h, GetPlace... at, PIFourCC* qualifier, Out* out, Accept accept, Qualify qualify, Convert convert)
    {
        CValue const* v = nullptr;
        if (PIResult result = Read(call, h, at..., out, v, accept))
            return result;
        if (qualifier != nullptr)
            *qualifier = qualify(*v);
        *out = convert(*v);
        return kPINoError;
    }

    template <typename Accept>
    static PIResult ReadObject(std::string_view call, Handle h, GetPlace... at, PIFourCC* cls, _ADsc** value, Accept accept)
    {
        return ReadQualified(call, h, at..., cls, value, accept, [](CValue const& v) { return v.GetClass(); },
            [](CValue const& v) { return Engine().NewDescriptor(v.GetObject()); });
    }
};

} // namespace Host
