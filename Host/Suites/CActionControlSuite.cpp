/*
 * Gives plug-ins a table of plain functions that turn their handles into the engine's own objects
 * and pass the work to the current engine. Each call first passes Enter under its own name, and a
 * non-zero code from there ends the call before it has any effect on the engine. Handles the
 * engine can't find are refused with kPIParameterMissing, and results go back as new descriptor
 * handles. No state is held here besides the table itself.
 */
#include "Host/Suites/CActionControlSuite.h"

#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CUnicode.h"

#include <cstring>
#include <string>

namespace Host
{

namespace
{

CHostEngine& Engine()
{
    return CHostEngine::Current();
}

PIResult Play(_ADsc** result, PIFourCC event, _ADsc* descriptor, int32_t options)
{
    // Cleared before anything can fail, so an early return leaves the caller with null and not a
    // stale handle.
    if (result != nullptr)
        *result = nullptr;
    if (PIResult fault = Engine().Enter("ActionControl.Play"))
        return fault;
    // A play of one event can be planned to fail too: "Play:save", "Play:Crop", ...
    std::string const eventCall{'P', 'l', 'a', 'y', ':', static_cast<char>(event >> 24), static_cast<char>(event >> 16),
                                static_cast<char>(event >> 8), static_cast<char>(event)};
    // The name takes the event's four bytes from the highest down: 0x73617665 gives "Play:save".
    // This second check comes after the general one, so a fault for "ActionControl.Play" wins.
    if (PIResult fault = Engine().Enter(eventCall))
        return fault;
    CDescriptor const* played = nullptr;
    // A null descriptor means an event without parameters; a non-null one that the engine doesn't
    // know is an error.
    if (descriptor != nullptr)
    {
        played = Engine().FindDescriptor(descriptor);
        if (played == nullptr)
            return kPIParameterMissing;
    }
    // Copied: the played handle may go while the event runs.
    std::optional<CDescriptor> const copy = played ? std::optional<CDescriptor>(*played) : std::nullopt;
    std::optional<CDescriptor> answer;
    PIResult const code = Engine().Play(event, copy ? &*copy : nullptr, options, &answer);
    if (code == kPINoError && result != nullptr && answer)
        *result = Engine().NewDescriptor(std::move(*answer));
    return code;
}

PIResult Get(_ADsc** result, _ARef* reference)
{
    if (PIResult fault = Engine().Enter("ActionControl.Get"))
        return fault;
    CReference const* model = Engine().FindReference(reference);
    // Unlike Play, a failed Get leaves *result as it was.
    if (result == nullptr || model == nullptr)
        return kPIParameterMissing;
    CDescriptor properties;
    if (PIResult code = Engine().Get(*model, properties))
        return code;
    *result = Engine().NewDescriptor(std::move(properties));
    return kPINoError;
}

PIResult StringIDToTypeID(char const* stringID, PIFourCC* typeID)
{
    if (PIResult fault = Engine().Enter("ActionControl.StringIDToTypeID"))
        return fault;
    if (stringID == nullptr || typeID == nullptr)
        return kPIParameterMissing;
    auto const type = Engine().StringIds().TypeId(stringID);
    if (!type)
        return kPIParameterMissing;
    *typeID = *type;
    return kPINoError;
}

PIResult TypeIDToStringID(PIFourCC typeID, char* buffer, uint32_t size)
{
    if (PIResult fault = Engine().Enter("ActionControl.TypeIDToStringID"))
        return fault;
    if (buffer == nullptr)
        return kPIParameterMissing;
    auto const id = Engine().StringIds().StringId(typeID);
    // The size counts the closing zero: an ID of 4 characters needs a buffer of 5, and with 4
    // nothing is written.
    if (!id || id->size() >= size)
        return kPIParameterMissing;
    std::memcpy(buffer, id->c_str(), id->size() + 1);
    return kPINoError;
}

PIResult AddNotify(SPPlugin* plugin, PIFourCC event, PINotifierProc notifier, void* data)
{
    if (PIResult fault = Engine().Enter("ActionControl.AddNotify"))
        return fault;
    if (notifier == nullptr)
        return kPIParameterMissing;
    // The current play depth is stored with the notifier; SuspendHistory runs its work one level
    // deeper than its caller.
    Engine().Notifiers().Add(plugin, event, notifier, data, Engine().PlayDepth());
    return kPINoError;
}

PIResult RemoveNotify(SPPlugin* plugin, PIFourCC event)
{
    if (PIResult fault = Engine().Enter("ActionControl.RemoveNotify"))
        return fault;
    Engine().Notifiers().Remove(plugin, event);
    return kPINoError;
}

PIResult SuspendHistory(_ARef* document, PIHistoryWorkProc work, void* data, PIZString name)
{
    if (PIResult fault = Engine().Enter("ActionControl.SuspendHistory"))
        return fault;
    CReference const* reference = Engine().FindReference(document);
    _PIZStr const* title = Engine().FindZString(name);
    if (reference == nullptr || title == nullptr)
        return kPIParameterMissing;
    // Copied: the work may free or change what it was given.
    CReference const target = *reference;
    // An own UTF-8 string, made before the work runs, so freeing the name's handle there can't
    // affect the title.
    std::string const text = CUnicode::ToUtf8(title->text);
    // The work is the plug-in's own: what it plays there is one play depth deeper, so that its
    // notifiers do not hear the steps of the one History state as edits of their own.
    return Engine().PlayNested([&] { return Engine().SuspendHistory(target, work, data, text); });
}

// Filled by position, so the order must match the fields of PIActionControlSuite2.
PIActionControlSuite2 s_table = {
    Play, Get, StringIDToTypeID, TypeIDToStringID, AddNotify, RemoveNotify, SuspendHistory,
};

} // namespace

PIActionControlSuite2* CActionControlSuite::Table()
{
    return &s_table;
}

} // namespace Host
