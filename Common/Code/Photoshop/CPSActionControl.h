#pragma once

#include "Common/Code/General/CString.h"
#include "Platform/Photoshop/PIActionControl.h"

#include <cstdint>

namespace Common::Photoshop
{

// The product's only door to the editor's action control suite. Every failing call throws
// CPSException with the low 16 bits of its result (CPSCancelException for -128).
class CPSActionControl
{
public:
    // descriptor and result may be null; a result descriptor belongs to the caller.
    static void Play(uint32_t event, _ADsc* descriptor, int32_t options, _ADsc** result);
    static void Get(_ADsc** result, _ARef* reference);
    static void StringIDToTypeID(char const* id, uint32_t* type);
    static uint32_t StringIDToTypeID(char const* id);
    static void TypeIDToStringID(uint32_t type, char* buffer, uint32_t size);
    static void AddNotify(SPPlugin* plugin, uint32_t event, PINotifierProc notifier, void* data);
    static void AddNotify(SPPlugin* plugin, char const* event, PINotifierProc notifier, void* data);
    static void RemoveNotify(SPPlugin* plugin, uint32_t event);
    static void RemoveNotify(SPPlugin* plugin, char const* event);

    // Runs work as one History step named `name` of the referenced document (the current document
    // when null; a given reference stays the caller's). Returns 0 when the step was done and -128 when
    // it was cancelled; any other code throws. The step's name string is released on every path.
    static int32_t SuspendHistory(PIHistoryWorkProc work, void* data, CString const& name, _ARef* document);
};

// Sets alias to null, then asks the alias suite for an alias of the path; returns that call's result.
int32_t FullPathToAlias(char const* path, char**& alias);

} // namespace Common::Photoshop
