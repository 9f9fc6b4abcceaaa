#pragma once

// The SP runtime's suites: plug-in identity and the editor's plug-in list, plus three suites the
// product acquires but never calls (declared with a single slot that reports '!IMP').

#include "Platform/Photoshop/PITypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kSPAccessSuite "SP Access Suite"
#define kSPAccessSuiteVersion 3
#define kSPAdaptersSuite "SP Adapters Suite"
#define kSPAdaptersSuiteVersion 3
#define kSPFilesSuite "SP Files Suite"
#define kSPFilesSuiteVersion 3
#define kSPPluginsSuite "SP Plug-ins Suite"
#define kSPPluginsSuiteVersion 4
#define kSPRuntimeSuite "SP Runtime Suite"
#define kSPRuntimeSuiteVersion 5

// Where a plug-in's file lies: a zero-terminated POSIX path in place of the original's file record.
typedef struct SPPlatformFileSpecification
{
    char path[1024];
} SPPlatformFileSpecification;

typedef struct SPAccessSuite3
{
    PIResult (*NotProvided)(void);
} SPAccessSuite3;

typedef struct SPAdaptersSuite3
{
    PIResult (*NotProvided)(void);
} SPAdaptersSuite3;

typedef struct SPFilesSuite3
{
    PIResult (*NotProvided)(void);
} SPFilesSuite3;

typedef struct SPPluginsSuite4
{
    PIResult (*GetPluginFileSpecification)(SPPlugin* plugin, SPPlatformFileSpecification* spec);
    PIResult (*SetPluginName)(SPPlugin* plugin, char const* name);
    // The name stays the editor's; it is valid until the name is set again.
    PIResult (*GetPluginName)(SPPlugin* plugin, char const** name);
    PIResult (*NewPluginListIterator)(SPPluginList* list, SPPluginListIterator** iterator);
    // Writes null at the end of the list.
    PIResult (*NextPlugin)(SPPluginListIterator* iterator, SPPlugin** plugin);
    PIResult (*DeletePluginListIterator)(SPPluginListIterator* iterator);
} SPPluginsSuite4;

typedef struct SPRuntimeSuite5
{
    PIResult (*GetRuntimePluginList)(SPPluginList** list);
} SPRuntimeSuite5;

#ifdef __cplusplus
}
#endif
