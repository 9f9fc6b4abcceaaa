#pragma once

// The action control suite: plays events, fetches the descriptor of a referenced object, converts
// string IDs, registers notifiers and runs work as one named History step. Results are 16-bit codes.

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kPIActionControlSuite "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee"
#define kPIActionControlSuiteVersion 2

// Called after each occurrence of the event it was registered for. The descriptor stays the editor's.
typedef void (*PINotifierProc)(PIFourCC event, _ADsc* descriptor, int32_t options, void* data);

// Work run inside a suspended History step; 0 for success, -128 when it did not happen.
typedef PIResult (*PIHistoryWorkProc)(void* data);

typedef struct PIActionControlSuite2
{
    // descriptor and result may be null; a result descriptor belongs to the caller.
    PIResult (*Play)(_ADsc** result, PIFourCC event, _ADsc* descriptor, int32_t options);
    PIResult (*Get)(_ADsc** result, _ARef* reference);
    PIResult (*StringIDToTypeID)(char const* stringID, PIFourCC* typeID);
    // Copies the string ID and a terminating zero; a buffer too small is refused.
    PIResult (*TypeIDToStringID)(PIFourCC typeID, char* buffer, uint32_t size);
    PIResult (*AddNotify)(SPPlugin* plugin, PIFourCC event, PINotifierProc notifier, void* data);
    // Removes every notifier the plug-in registered for the event.
    PIResult (*RemoveNotify)(SPPlugin* plugin, PIFourCC event);
    // Runs work once; what it plays becomes one History state named by name. Answers the work's
    // result (0 or -128) or the editor's own failure.
    PIResult (*SuspendHistory)(_ARef* document, PIHistoryWorkProc work, void* data, PIZString name);
} PIActionControlSuite2;

#ifdef __cplusplus
}
#endif
