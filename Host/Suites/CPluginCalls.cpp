#include "Host/Suites/CPluginCalls.h"

#include "Host/Suites/CFilterRecordBuilder.h"
#include "Host/Engine/CHostEngine.h"
#include "Platform/Photoshop/PICodes.h"

#include <memory>

namespace Host
{

namespace
{

// What the editor keeps for a plug-in between its calls.
struct SPluginState
{
    SPPlugin* plugin = nullptr;
    void* globals = nullptr;
    int32_t data = 0;
};

PIResult CallAutomation(CPlayContext& context, SPluginState& state, PIAutomationEntry entry)
{
    CHostEngine& engine = context.Engine();
    _ADsc* const played = engine.NewDescriptor(context.Descriptor());
    PIActionParameters parameters{CFilterRecordBuilder::PlayInfo(context.Options()), 0, played};
    PSActionsPlugInMessage message{{0, state.plugin, state.globals, engine.BasicSuite()}, &parameters};
    PIResult const result = entry(kPSPhotoshopCaller, kPSDoItSelector, &message);
    state.globals = message.d.globals;

    // The plug-in may have freed the played descriptor and left one of its own in its place.
    if (CDescriptor const* left = engine.FindDescriptor(parameters.descriptor))
    {
        if (result == kPINoError)
            context.SetResult(*left);
        engine.FreeDescriptor(parameters.descriptor);
    }
    if (parameters.descriptor != played)
        engine.FreeDescriptor(played);
    return result;
}

PIResult CallFilter(CPlayContext& context, SPluginState& state, PIFilterEntry entry)
{
    CFilterRecordBuilder builder(context.Engine(), state.plugin, &context.Descriptor(), context.Options());
    int16_t selectors[] = {kPIFilterSelectorParameters, kPIFilterSelectorPrepare, kPIFilterSelectorStart,
                           kPIFilterSelectorFinish};
    for (int16_t const selector : selectors)
    {
        if (selector == kPIFilterSelectorParameters && context.Options() != kPIDialogDisplay)
            continue;
        int16_t result = kPINoError;
        entry(selector, builder.Record(), &state.data, &result);
        if (result != kPINoError)
            return result;
    }
    if (std::optional<CDescriptor> left = builder.LeftDescriptor())
        context.SetResult(std::move(*left));
    return kPINoError;
}

PIResult CallSelection(CPlayContext& context, SPluginState& state, PISelectionEntry entry)
{
    CFilterRecordBuilder builder(context.Engine(), state.plugin, &context.Descriptor(), context.Options());
    int16_t result = kPINoError;
    entry(kPISelectionSelectorExecute, builder.SelectionParams(), &state.data, &result);
    if (result != kPINoError)
        return result;
    if (std::optional<CDescriptor> left = builder.LeftDescriptor())
        context.SetResult(std::move(*left));
    return kPINoError;
}

template <class Entry, class Call>
SPPlugin* AddPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event, Entry entry, Call call)
{
    auto state = std::make_shared<SPluginState>();
    state->plugin = engine.AddPlugin(std::move(name), std::move(path));
    engine.RegisterExecutor(event, [state, entry, call](CPlayContext& context) {
        return entry == nullptr ? kPIEventNotAvailable : call(context, *state, entry);
    });
    return state->plugin;
}

} // namespace

SPPlugin* CPluginCalls::AddAutomationPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                            PIAutomationEntry entry)
{
    return AddPlugin(engine, std::move(name), std::move(path), event, entry, CallAutomation);
}

SPPlugin* CPluginCalls::AddFilterPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                        PIFilterEntry entry)
{
    return AddPlugin(engine, std::move(name), std::move(path), event, entry, CallFilter);
}

SPPlugin* CPluginCalls::AddSelectionPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                           PISelectionEntry entry)
{
    return AddPlugin(engine, std::move(name), std::move(path), event, entry, CallSelection);
}

} // namespace Host
