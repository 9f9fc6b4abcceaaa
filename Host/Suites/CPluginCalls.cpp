/*
 * Connects played events to plug-in entry points. AddPlugin lists a plug-in and registers an
 * executor for its event; on a play, that executor runs CallAutomation, CallFilter or
 * CallSelection with the plug-in's kept state. These three set up the parameters, call the entry
 * with the observer told before and after, and pass a descriptor left by a successful run to the
 * play context as its result. The observer is shared by the whole process, while the state belongs
 * to one registration.
 */
#include "Host/Suites/CPluginCalls.h"

#include "Host/Suites/CFilterRecordBuilder.h"
#include "Host/Documents/CHostDocuments.h"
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
    // Goes out in the automation message and is read back from it after the call; the filter and
    // selection paths do not use it.
    void* globals = nullptr;
    // Filter and selection entries get the address of this field, so what they write is there at
    // their next call.
    int32_t data = 0;
};

CPluginCalls::Observer& TheObserver()
{
    // Built on first use, and one object for all engines.
    static CPluginCalls::Observer s_observer;
    return s_observer;
}

void Observe(SPPlugin* plugin, std::string const& call, bool before, PIResult result)
{
    // Calling an empty std::function throws, so with no observer set the notice is skipped.
    if (TheObserver())
        TheObserver()(plugin, call, before, result);
}

char const* FilterSelectorName(int16_t selector)
{
    static char const* const s_names[] = {"About", "Parameters", "Prepare", "Start", "Continue", "Finish"};
    // The names are indexed by selector value, so a new selector needs its name at the matching
    // place. Values outside the range give "?".
    return selector >= 0 && selector <= kPIFilterSelectorFinish ? s_names[selector] : "?";
}

bool IsEmpty(VRect const& rect)
{
    // Zero or negative width or height counts as empty: left 10 and right 10 is empty even if the
    // height is 50.
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

bool AsksToContinue(FilterRecord const& record)
{
    return !IsEmpty(record.inRect) || !IsEmpty(record.outRect) || !IsEmpty(record.maskRect);
}

int16_t CallSelector(SPluginState& state, PIFilterEntry entry, FilterRecord* record, int16_t selector)
{
    Observe(state.plugin, FilterSelectorName(selector), true, kPINoError);
    // The entry returns nothing and reports through this variable, so one that never writes it
    // counts as successful.
    int16_t result = kPINoError;
    entry(selector, record, &state.data, &result);
    Observe(state.plugin, FilterSelectorName(selector), false, result);
    return result;
}

PIResult CallAutomation(CPlayContext& context, SPluginState& state, PIAutomationEntry entry)
{
    CHostEngine& engine = context.Engine();
    _ADsc* const played = engine.NewDescriptor(context.Descriptor());
    PIActionParameters parameters{CFilterRecordBuilder::PlayInfo(context.Options()), 0, played};
    PSActionsPlugInMessage message{{0, state.plugin, state.globals, engine.BasicSuite()}, &parameters};
    Observe(state.plugin, kPSDoItSelector, true, kPINoError);
    PIResult const result = entry(kPSPhotoshopCaller, kPSDoItSelector, &message);
    Observe(state.plugin, kPSDoItSelector, false, result);
    // Taken back before the result is looked at, so globals set by a failing call are kept too.
    state.globals = message.d.globals;

    // The plug-in may have freed the played descriptor and left one of its own in its place.
    if (CDescriptor const* left = engine.FindDescriptor(parameters.descriptor))
    {
        // Only a successful call sets the play's result, but the descriptor left behind is freed
        // either way. SetResult has to come first, because left points to the model that the free
        // gives up.
        if (result == kPINoError)
            context.SetResult(*left);
        engine.FreeDescriptor(parameters.descriptor);
    }
    // If the plug-in swapped the played descriptor A for its own B, B was freed above and A is
    // freed here. If the handle is unchanged, the block above has dealt with it, and this test
    // prevents a second free.
    if (parameters.descriptor != played)
        engine.FreeDescriptor(played);
    return result;
}

PIResult CallFilter(CPlayContext& context, SPluginState& state, PIFilterEntry entry)
{
    // One builder serves the whole run, so what the filter writes into the record at one selector
    // is still there at the next.
    CFilterRecordBuilder builder(context.Engine(), state.plugin, &context.Descriptor(), context.Options());
    int16_t selectors[] = {kPIFilterSelectorParameters, kPIFilterSelectorPrepare, kPIFilterSelectorStart,
                           kPIFilterSelectorFinish};
    for (int16_t const selector : selectors)
    {
        if (selector == kPIFilterSelectorParameters && context.Options() != kPIDialogDisplay)
            continue;
        int16_t const result = CallSelector(state, entry, builder.Record(), selector);
        // Leaves the whole run: after a failing Start no Finish is sent, and no result descriptor
        // is set.
        if (result != kPINoError)
            return result;
        // Only Start is followed by Continue calls. The rectangles are tested again after each
        // one, so the filter ends the loop by emptying all three; a single non-empty one asks for
        // another call.
        for (int continues = 0; selector == kPIFilterSelectorStart && AsksToContinue(*builder.Record()); ++continues)
        {
            // Tested before the call, so 1,048,576 Continue calls can be made and a request for
            // one more ends the run.
            if (continues == CPluginCalls::kMaximumContinues)
                return CPluginCalls::kPIFilterContinueLimit;
            int16_t const continued = CallSelector(state, entry, builder.Record(), kPIFilterSelectorContinue);
            if (continued != kPINoError)
                return continued;
        }
    }
    // Reached only when every selector sent has succeeded. With no readable descriptor left, the
    // play's result is not touched.
    if (std::optional<CDescriptor> left = builder.LeftDescriptor())
        context.SetResult(std::move(*left));
    return kPINoError;
}

PIResult CallSelection(CPlayContext& context, SPluginState& state, PISelectionEntry entry)
{
    CFilterRecordBuilder builder(context.Engine(), state.plugin, &context.Descriptor(), context.Options());
    int16_t result = kPINoError;
    Observe(state.plugin, "Execute", true, kPINoError);
    entry(kPISelectionSelectorExecute, builder.SelectionParams(), &state.data, &result);
    Observe(state.plugin, "Execute", false, result);
    if (result != kPINoError)
        return result;
    if (std::optional<CDescriptor> left = builder.LeftDescriptor())
        context.SetResult(std::move(*left));
    return kPINoError;
}

// Common to all plug-in kinds: Call is the function that knows how to run an Entry of that kind.
template <class Entry, class Call>
SPPlugin* AddPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event, Entry entry, Call call)
{
    // std::function needs a copyable callable, so the state is held by shared_ptr: copies of the
    // executor share one state, and it lives as long as any of them.
    auto state = std::make_shared<SPluginState>();
    state->plugin = engine.AddPlugin(std::move(name), std::move(path));
    engine.RegisterExecutor(event, [state, entry, call](CPlayContext& context) {
        // A null entry still gets its plug-in listed and its event registered, but a play of it
        // makes no call.
        return entry == nullptr ? kPIEventNotAvailable : call(context, *state, entry);
    });
    return state->plugin;
}

} // namespace

void CPluginCalls::SetObserver(Observer observer)
{
    // Replaces the previous observer; an empty one turns the notices off.
    TheObserver() = std::move(observer);
}

SPPlugin* CPluginCalls::AddAutomationPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                            PIAutomationEntry entry)
{
    return AddPlugin(engine, std::move(name), std::move(path), event, entry, CallAutomation);
}

bool CPluginCalls::IsFilterAccessible(CHostEngine& engine)
{
    CHostDocument const* const document = engine.Documents().Active();
    if (document == nullptr || document->content == nullptr)
        return false;
    CLayerStack const& layers = document->content->layers;
    int32_t const target = layers.TargetIndex();
    // Target index 0 is handled as the background, which must exist and be visible; the layer kind
    // and locks below are not consulted for it.
    if (target == 0)
        return layers.HasBackground() && layers.BackgroundVisible();
    CHostLayer const* const layer = layers.At(target);
    return layer != nullptr && layer->kind == CHostLayer::EKind::eRaster && layer->visible && !layer->locks.composite
        && !layer->locks.all;
}

SPPlugin* CPluginCalls::AddFilterPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                        PIFilterEntry entry, EFilterTarget target)
{
    if (target == EFilterTarget::eAnyTarget)
        return AddPlugin(engine, std::move(name), std::move(path), event, entry, CallFilter);
    // The target is checked at each play, not at registration, so the answer follows the
    // document's current state. A refused play never reaches the entry, and the observer hears
    // nothing of it.
    return AddPlugin(engine, std::move(name), std::move(path), event, entry,
                     [](CPlayContext& context, SPluginState& state, PIFilterEntry filter) {
                         return IsFilterAccessible(context.Engine()) ? CallFilter(context, state, filter) : kPIEventNotAvailable;
                     });
}

SPPlugin* CPluginCalls::AddSelectionPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                           PISelectionEntry entry)
{
    return AddPlugin(engine, std::move(name), std::move(path), event, entry, CallSelection);
}

} // namespace Host
