// The bundle's exported entries. Each is the one entry pattern over its plug-in and its framework's
// dispatcher.

#include "Plugins/GCP/CGCPFilter.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/General/CScriptListenerLevelThreePlugin.h"
#include "Plugins/General/CScriptListenerLevelTwoPlugin.h"
#include "Plugins/General/CScriptListenerPlugin.h"
#include "Plugins/ConvertToGeoTiff/CConvertToGeoTiffPlugin.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"
#include "Plugins/General/CSelectionGetterPlugin.h"
#include "Plugins/SpecifyReferenceFile/CSpecifyReferenceFilePlugin.h"
#include "Plugins/Reprojection/CReprojectionFilter.h"
#include "Plugins/Reprojection/CTransformPlugin.h"

extern "C" {

// C linkage and default visibility export the function under exactly this name, so renaming it
// changes the name it can be found by. An automation entry passes caller, selector and message on
// unchanged and returns the dispatcher's result directly.
__attribute__((visibility("default"))) PIResult ListenerPluginMain(char const* caller, char const* selector,
                                                                   void* message)
{
    return ORV::CPluginEntry<ORV::CListenerPlugin>::Automation(caller, selector, message);
}

// Scripts that play the listener come in here and end in HandleUserAction; editor events do not,
// as they go straight to the notifier that Register added.
__attribute__((visibility("default"))) PIResult ScriptListenerPluginMain(char const* caller, char const* selector,
                                                                         void* message)
{
    return ORV::CPluginEntry<ORV::CScriptListenerPlugin>::Automation(caller, selector, message);
}

// Exported whatever the editor release: it is IsAvailable, not this entry, that keeps level two
// out of the class-wide operations before release 10.
__attribute__((visibility("default"))) PIResult ScriptListenerLevelTwoPluginMain(char const* caller, char const* selector,
                                                                                 void* message)
{
    return ORV::CPluginEntry<ORV::CScriptListenerLevelTwoPlugin>::Automation(caller, selector, message);
}

// Each level has an entry of its own because each is a separate plug-in with its own notifier and
// registration flags.
__attribute__((visibility("default"))) PIResult ScriptListenerLevelThreePluginMain(char const* caller,
                                                                                   char const* selector, void* message)
{
    return ORV::CPluginEntry<ORV::CScriptListenerLevelThreePlugin>::Automation(caller, selector, message);
}

__attribute__((visibility("default"))) void CommandFilterMain(int16_t selector, FilterRecord* record, int32_t* data,
                                                              int16_t* result)
{
    // The record is tested before its suite pointer is read, so a null record gives Call a null
    // suite. The lambda refers to this call's arguments and may therefore run only before the
    // entry returns.
    int32_t const code = ORV::CPluginEntry<ORV::CCommandFilter>::Call(
        record ? record->sSPBasic : nullptr, [&](ORV::CCommandFilter& plugin) { return plugin.Enter(selector, record, data); });
    // The entry returns void, so the code goes back through the pointer, and a null pointer drops
    // it. Codes from -32768 to 32767, such as -128, pass the cast unchanged.
    if (result)
        *result = static_cast<int16_t>(code);
}

__attribute__((visibility("default"))) void GCPFilterMain(int16_t selector, FilterRecord* record, int32_t* data,
                                                          int16_t* result)
{
    int32_t const code = ORV::CPluginEntry<ORV::GCP::CGCPFilter>::Call(
        record ? record->sSPBasic : nullptr, [&](ORV::GCP::CGCPFilter& plugin) { return plugin.Enter(selector, record, data); });
    if (result)
        *result = static_cast<int16_t>(code);
}

__attribute__((visibility("default"))) void SelectionGetterPluginMain(int16_t selector, void* params, int32_t* data,
                                                                      int16_t* result)
{
    // The untyped block is read as PISelectionParams only to reach the suite pointer; Enter gets
    // the original pointer.
    auto const* block = static_cast<PISelectionParams const*>(params);
    int32_t const code = ORV::CPluginEntry<ORV::CSelectionGetterPlugin>::Call(
        block ? block->sSPBasic : nullptr, [&](ORV::CSelectionGetterPlugin& plugin) { return plugin.Enter(selector, params, data); });
    // On the CS2 route this carries OnRun's -128 back to the editor, whose refusal GetSelection
    // then expects from Trigger.
    if (result)
        *result = static_cast<int16_t>(code);
}

// The palette's pick 'HllD' asks the same plug-in for its request, so a change to the plug-in
// affects both ways in.
__attribute__((visibility("default"))) PIResult SpecifyCoordinateSystemPluginMain(char const* caller, char const* selector,
                                                                                  void* message)
{
    return ORV::CPluginEntry<ORV::CSpecifyCoordinateSystemPlugin>::Automation(caller, selector, message);
}

__attribute__((visibility("default"))) PIResult ConvertToGeoTiffPluginMain(char const* caller, char const* selector,
                                                                           void* message)
{
    return ORV::CPluginEntry<ORV::CConvertToGeoTiffPlugin>::Automation(caller, selector, message);
}

__attribute__((visibility("default"))) PIResult SpecifyReferenceFilePluginMain(char const* caller, char const* selector,
                                                                               void* message)
{
    return ORV::CPluginEntry<ORV::CSpecifyReferenceFilePlugin>::Automation(caller, selector, message);
}

// ---- Transform and its reprojection filter ----

__attribute__((visibility("default"))) PIResult TransformPluginMain(char const* caller, char const* selector,
                                                                    void* message)
{
    // The Transform request this command leads to runs the reprojection filter, which has its own
    // entry in ReprojectionFilterMain.
    return ORV::CPluginEntry<ORV::CTransformPlugin>::Automation(caller, selector, message);
}

__attribute__((visibility("default"))) void ReprojectionFilterMain(int16_t selector, FilterRecord* record,
                                                                   int32_t* data, int16_t* result)
{
    using Entry = ORV::CPluginEntry<ORV::Reprojection::CReprojectionFilter>;
    int32_t const code = Entry::Call(record ? record->sSPBasic : nullptr, [&](ORV::Reprojection::CReprojectionFilter& plugin) {
        return plugin.Enter(selector, record, data);
    });
    // Unlike the other filter entries, this one converts the code with FilterResult instead of a
    // plain cast, so what the editor sees for a given code is decided in CPluginEntry.
    if (result)
        *result = Entry::FilterResult(code);
}

} // extern "C"
