/*
 * Static entry points to the editor's action-control suite that turn its error codes into
 * exceptions. The suite is fetched through Suite() for each call, and overloads taking a string ID
 * convert it and pass it to the numeric overload. SuspendHistory does more: it settles the target
 * document, makes an editor string for the step name, runs the work and sorts the outcome.
 */
#include "Common/Code/Photoshop/CPSActionControl.h"

#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSResult.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Platform/Photoshop/PIResults.h"

#include <cstdio>
#include <string>

namespace Common::Photoshop
{

namespace
{
PIActionControlSuite2 const& Suite()
{
    return CPSSuites::Required(sPSActionControl);
}
} // namespace

void CPSActionControl::Play(uint32_t event, _ADsc* descriptor, int32_t options, _ADsc** result)
{
    CPSResult::Check16(Suite().Play(result, event, descriptor, options), CEXCEPTION_LOCATION);
}

void CPSActionControl::Get(_ADsc** result, _ARef* reference)
{
    CPSResult::Check16(Suite().Get(result, reference), CEXCEPTION_LOCATION);
}

void CPSActionControl::StringIDToTypeID(char const* id, uint32_t* type)
{
    CPSResult::Check16(Suite().StringIDToTypeID(id, type), CEXCEPTION_LOCATION);
}

uint32_t CPSActionControl::StringIDToTypeID(char const* id)
{
    uint32_t type = 0;
    StringIDToTypeID(id, &type);
    return type;
}

void CPSActionControl::TypeIDToStringID(uint32_t type, char* buffer, uint32_t size)
{
    CPSResult::Check16(Suite().TypeIDToStringID(type, buffer, size), CEXCEPTION_LOCATION);
}

void CPSActionControl::AddNotify(SPPlugin* plugin, uint32_t event, PINotifierProc notifier, void* data)
{
    CPSResult::Check16(Suite().AddNotify(plugin, event, notifier, data), CEXCEPTION_LOCATION);
}

void CPSActionControl::AddNotify(SPPlugin* plugin, char const* event, PINotifierProc notifier, void* data)
{
    AddNotify(plugin, StringIDToTypeID(event), notifier, data);
}

void CPSActionControl::RemoveNotify(SPPlugin* plugin, uint32_t event)
{
    CPSResult::Check16(Suite().RemoveNotify(plugin, event), CEXCEPTION_LOCATION);
}

void CPSActionControl::RemoveNotify(SPPlugin* plugin, char const* event)
{
    RemoveNotify(plugin, StringIDToTypeID(event));
}

// Returns 0 or -128 as ordinary outcomes the caller must tell apart; other codes throw.
int32_t CPSActionControl::SuspendHistory(PIHistoryWorkProc work, void* data, CString const& name, _ARef* document)
{
    // Declared outside the branch so that a reference made there outlives the suite call. When the
    // caller passes a document it stays empty and frees nothing.
    CPIActionRef current(false);
    _ARef* target = document;
    if (target == nullptr)
    {
        current.Create();
        current.PutEnumerated('Dcmn', 'Ordn', 'Trgt');
        target = current.Get();
    }

    // The name's 8-bit form is UTF-8 here, so its length is counted in bytes.
    std::string const bytes = name.ToString();
    PIZString title = nullptr;
    CPSResult::Check32(sAZString->MakeFromCString(bytes.c_str(), bytes.size(), &title), CEXCEPTION_LOCATION);

    // The result is kept unchecked until the title is released, since throwing here would skip the
    // release.
    PIResult const result = Suite().SuspendHistory(target, work, data, title);
    // A failed release is only printed, so it cannot replace the outcome of the history call.
    if (PIResult const released = sAZString->Release(title))
        std::fprintf(stderr, "Releasing a History step name failed with %d\n", static_cast<int>(released));

    int32_t const code = CPSResult::Low16(result);
    if (code == 0 || code == -128)
        return code;
    throw CPSException(code, CEXCEPTION_LOCATION);
}

// Does not throw: the suite's code is returned and the caller has to test it. The alias is cleared
// first, so no old handle remains if the call fails without writing one.
int32_t FullPathToAlias(char const* path, char**& alias)
{
    alias = nullptr;
    return sPSAlias->NewAliasFromPath(path, &alias);
}

} // namespace Common::Photoshop
