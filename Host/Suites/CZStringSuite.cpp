/*
 * Gives a plug-in a table of functions to make, count, measure and copy out UTF-16 strings that
 * the engine keeps behind PIZString handles. Each function first enters its name with the engine
 * and returns any planned failure at once; only then are the arguments checked, so a call with bad
 * arguments has already been entered. The handle is looked up afresh in each call.
 */
#include "Host/Suites/CZStringSuite.h"

#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CUnicode.h"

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

PIResult MakeFromUnicode(PIUnicodeUnit const* text, size_t length, PIZString* string)
{
    if (PIResult fault = Engine().Enter("ZString.MakeFromUnicode"))
        return fault;
    // A null text is accepted only with length 0, and makes an empty string.
    if (string == nullptr || (text == nullptr && length > 0))
        return kSPBadParameterError;
    *string = Engine().NewZString(std::u16string(reinterpret_cast<char16_t const*>(text), length));
    return kPINoError;
}

PIResult MakeFromCString(char const* text, size_t length, PIZString* string)
{
    if (PIResult fault = Engine().Enter("ZString.MakeFromCString"))
        return fault;
    // Here length counts UTF-8 bytes, so a two-byte letter uses 2 of it yet becomes one UTF-16
    // unit.
    if (string == nullptr || (text == nullptr && length > 0))
        return kSPBadParameterError;
    *string = Engine().NewZString(CUnicode::FromUtf8(std::string(text ? text : "", length)));
    return kPINoError;
}

PIResult AddRef(PIZString string)
{
    if (PIResult fault = Engine().Enter("ZString.AddRef"))
        return fault;
    _PIZStr* const found = Engine().FindZString(string);
    if (found == nullptr)
        return kSPBadParameterError;
    ++found->references;
    return kPINoError;
}

PIResult Release(PIZString string)
{
    if (PIResult fault = Engine().Enter("ZString.Release"))
        return fault;
    return Engine().ReleaseZString(string) ? kPINoError : kSPBadParameterError;
}

// Counts the closing zero too: "abc" answers 4, the size AsUnicodeCString needs for the whole
// text.
PIResult LengthAsUnicodeCString(PIZString string, uint32_t* units)
{
    if (PIResult fault = Engine().Enter("ZString.LengthAsUnicodeCString"))
        return fault;
    _PIZStr const* found = Engine().FindZString(string);
    if (found == nullptr || units == nullptr)
        return kSPBadParameterError;
    *units = static_cast<uint32_t>(found->text.size() + 1);
    return kPINoError;
}

PIResult AsUnicodeCString(PIZString string, PIUnicodeUnit* buffer, uint32_t size, PIBoolean checkSize)
{
    if (PIResult fault = Engine().Enter("ZString.AsUnicodeCString"))
        return fault;
    _PIZStr const* found = Engine().FindZString(string);
    if (found == nullptr || buffer == nullptr || size == 0)
        return kSPBadParameterError;
    if (checkSize && found->text.size() + 1 > size)
        return kSPBadParameterError;
    // size counts units and is at least 1 here, so size - 1 cannot wrap. Without checkSize, "abc"
    // into size 3 copies 2 units and puts the zero at index 2.
    std::size_t const n = std::min<std::size_t>(found->text.size(), size - 1);
    std::memcpy(buffer, found->text.data(), n * sizeof(PIUnicodeUnit));
    buffer[n] = 0;
    return kPINoError;
}

// The entries are matched to the suite's members by position, so their order matters.
PIZStringSuite1 s_table = {
    MakeFromUnicode, MakeFromCString, AddRef, Release, LengthAsUnicodeCString, AsUnicodeCString,
};

} // namespace

PIZStringSuite1* CZStringSuite::Table()
{
    return &s_table;
}

} // namespace Host
