/*
 * Provides the action descriptor table, through which plug-ins make, fill, read, flatten and free
 * descriptors held by the engine. Calls on lifetime, flattening and keys are written out here,
 * while the typed puts and gets come from CValueAccessor, which reaches the engine's model through
 * DescriptorValues. Make, Free and HandleToDescriptor enter the engine themselves; the other calls
 * written here leave that and the handle lookup to Values::Open or Values::Read. A descriptor and
 * its flattened form are separate objects, each with its own handle.
 */
#include "Host/Suites/CDescriptorSuite.h"

#include "Host/Engine/CDescriptorCodec.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Suites/CValueAccessor.h"
#include "Platform/Photoshop/PICodes.h"

namespace Host
{

namespace
{

CHostEngine& Engine()
{
    return CHostEngine::Current();
}

// Where the typed calls keep a descriptor's values: under their keys.
struct DescriptorValues
{
    using Handle = _ADsc*;
    using Model = CDescriptor;
    // The same word begins the call names spelled out in the functions below, so a change here has
    // to be made there too.
    static constexpr char const* kSuite = "ActionDescriptor";
    static CDescriptor* Find(_ADsc* handle) { return Engine().FindDescriptor(handle); }
    // The value is taken by copy and moved on, so the model gets its own value and the caller's is
    // not touched.
    static void Put(CDescriptor& model, PIFourCC key, CValue value) { model.Put(key, std::move(value)); }
    static CValue const* At(CDescriptor const& model, PIFourCC key) { return model.Find(key); }
    // GetObject hands out plain objects only; GetGlobalObject both kinds.
    static bool AcceptsAsObject(CValue const& value) { return value.Type() == kPITypeObject; }
};

using Values = CValueAccessor<DescriptorValues, CValuePlaces<PIFourCC>, CValuePlaces<PIFourCC>>;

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
    // The engine decides whether the handle is one of its descriptors, so a handle it does not
    // hold is answered with an error code.
    return Engine().FreeDescriptor(descriptor) ? kPINoError : kPIParameterMissing;
}

PIResult HandleToDescriptor(PIHandle flattened, _ADsc** descriptor)
{
    if (PIResult fault = Engine().Enter("ActionDescriptor.HandleToDescriptor"))
        return fault;
    // The handle must be known to the engine before it is dereferenced below. Its length also
    // comes from the engine's handle table, not from the plug-in.
    if (descriptor == nullptr || !Engine().Handles().Contains(flattened))
        return kPIParameterMissing;
    auto model = CDescriptorCodec::Unflatten(*flattened, Engine().Handles().Size(flattened));
    // Bytes that do not unflatten make no descriptor, and the caller's variable is left unchanged.
    if (!model)
        return kPIParameterMissing;
    *descriptor = Engine().NewDescriptor(std::move(*model));
    return kPINoError;
}

PIResult AsHandle(_ADsc* descriptor, PIHandle* flattened)
{
    CDescriptor* model = nullptr;
    // Open announces the call and resolves the handle. The model may be used only after it has
    // answered zero, so this test comes before all other work.
    if (PIResult result = Values::Open("ActionDescriptor.AsHandle", descriptor, model))
        return result;
    if (flattened == nullptr)
        return kPIParameterMissing;
    // The bytes are a snapshot: later changes to the descriptor do not reach the flattened handle.
    // The vector ends with this call, and the new handle is what the plug-in keeps.
    std::vector<char> const bytes = CDescriptorCodec::Flatten(*model);
    *flattened = Engine().Handles().NewWithBytes(bytes.data(), bytes.size());
    return kPINoError;
}

PIResult HasKey(_ADsc* descriptor, PIFourCC key, PIBoolean* hasKey)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Values::Open("ActionDescriptor.HasKey", descriptor, model))
        return result;
    if (hasKey == nullptr)
        return kPIParameterMissing;
    *hasKey = model->Has(key) ? 1 : 0;
    return kPINoError;
}

PIResult GetCount(_ADsc* descriptor, uint32_t* count)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Values::Open("ActionDescriptor.GetCount", descriptor, model))
        return result;
    if (count == nullptr)
        return kPIParameterMissing;
    *count = static_cast<uint32_t>(model->Count());
    return kPINoError;
}

PIResult GetKey(_ADsc* descriptor, uint32_t index, PIFourCC* key)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Values::Open("ActionDescriptor.GetKey", descriptor, model))
        return result;
    // Valid indexes run from 0 to the count less one. With three keys, index 3 is refused, and an
    // empty descriptor refuses every index.
    if (key == nullptr || index >= model->Count())
        return kPIParameterMissing;
    *key = model->KeyAt(index);
    return kPINoError;
}

PIResult GetType(_ADsc* descriptor, PIFourCC key, PIFourCC* type)
{
    CValue const* value = nullptr;
    // The test accepts a value of any type, because asking for the type cannot be a type mismatch.
    // The out-pointer is handed to Read along with the key, since it is written below without a
    // check here.
    if (PIResult result = Values::Read("ActionDescriptor.GetType", descriptor, key, type, value, [](CValue const&) { return true; }))
        return result;
    *type = value->Type();
    return kPINoError;
}

PIResult Erase(_ADsc* descriptor, PIFourCC key)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Values::Open("ActionDescriptor.Erase", descriptor, model))
        return result;
    // Erasing a key that is not there is an error, whereas Clear succeeds on a descriptor that is
    // already empty.
    return model->Erase(key) ? kPINoError : kPIParameterMissing;
}

PIResult Clear(_ADsc* descriptor)
{
    CDescriptor* model = nullptr;
    if (PIResult result = Values::Open("ActionDescriptor.Clear", descriptor, model))
        return result;
    model->Clear();
    return kPINoError;
}

// The entries are matched to the table by position. Some share a signature, as Free and Clear do,
// so an exchange of those two would compile and go unnoticed until a plug-in called one.
PIActionDescriptorSuite2 s_table = {
    Make, Free, HandleToDescriptor, AsHandle,
    HasKey, GetCount, GetKey, GetType, Erase, Clear,
    Values::PutInteger, Values::PutFloat, Values::PutUnitFloat, Values::PutBoolean, Values::PutString,
    Values::PutZString, Values::PutEnumerated, Values::PutClass, Values::PutGlobalClass, Values::PutObject,
    Values::PutGlobalObject, Values::PutList, Values::PutReference, Values::PutAlias, Values::PutPath,
    Values::GetInteger, Values::GetFloat, Values::GetUnitFloat, Values::GetBoolean, Values::GetStringLength,
    Values::GetString, Values::GetZString, Values::GetEnumerated, Values::GetClass, Values::GetGlobalClass,
    Values::GetObject, Values::GetGlobalObject, Values::GetList, Values::GetReference, Values::GetAlias,
};

} // namespace

PIActionDescriptorSuite2* CDescriptorSuite::Table()
{
    return &s_table;
}

} // namespace Host
