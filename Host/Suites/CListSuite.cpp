/*
 * Fills the table of list calls handed to plug-ins, working on the engine's CList models. Make,
 * Free, GetCount and GetType are written out here, while the typed puts and gets are
 * CValueAccessor's, which learns from ListValues how to find a list, append to it and read it by
 * index. Calls go to whichever engine is current, and a zero result means success.
 */
#include "Host/Suites/CListSuite.h"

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

// Where the typed calls keep a list's values: a put appends, a get reads at an index.
struct ListValues
{
    using Handle = _ALst*;
    using Model = CList;
    static constexpr char const* kSuite = "ActionList";
    static CList* Find(_ALst* handle) { return Engine().FindList(handle); }
    static void Put(CList& model, CValue value) { model.Append(std::move(value)); }
    // The index is tested before the list is read: with three values, 0 to 2 give a pointer and 3
    // gives null.
    static CValue const* At(CList const& model, uint32_t index) { return index < model.Count() ? &model.At(index) : nullptr; }
    // A list's GetObject hands out global objects as well.
    static bool AcceptsAsObject(CValue const& value) { return value.IsObject(); }
};

using Values = CValueAccessor<ListValues, CValuePlaces<>, CValuePlaces<uint32_t>>;

PIResult Make(_ALst** list)
{
    if (PIResult fault = Engine().Enter("ActionList.Make"))
        return fault;
    // Tested before NewList, so a call with nowhere to put the handle creates no list.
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
    if (PIResult result = Values::Open("ActionList.GetCount", list, model))
        return result;
    if (count == nullptr)
        return kPIParameterMissing;
    *count = static_cast<uint32_t>(model->Count());
    return kPINoError;
}

PIResult GetType(_ALst* list, uint32_t index, PIFourCC* type)
{
    CValue const* v = nullptr;
    // The predicate accepts a value of whatever type, since the type itself is the answer. v is
    // dereferenced only after Read has answered zero.
    if (PIResult result = Values::Read("ActionList.GetType", list, index, type, v, [](CValue const&) { return true; }))
        return result;
    *type = v->Type();
    return kPINoError;
}

// The entries are matched to the suite's fields by position, so their order must follow
// PIActionListSuite1.
PIActionListSuite1 s_table = {
    Make, Free, GetCount, GetType,
    Values::PutInteger, Values::PutFloat, Values::PutUnitFloat, Values::PutBoolean, Values::PutString,
    Values::PutEnumerated, Values::PutClass, Values::PutObject, Values::PutList, Values::PutReference,
    Values::PutAlias,
    Values::GetInteger, Values::GetFloat, Values::GetUnitFloat, Values::GetBoolean, Values::GetStringLength,
    Values::GetString, Values::GetEnumerated, Values::GetClass, Values::GetObject, Values::GetList,
    Values::GetReference, Values::GetAlias,
};

} // namespace

PIActionListSuite1* CListSuite::Table()
{
    return &s_table;
}

} // namespace Host
