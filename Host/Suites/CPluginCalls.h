#pragma once

#include "Platform/Photoshop/PIActionsPlugin.h"
#include "Platform/Photoshop/PIFilter.h"
#include "Platform/Photoshop/PISelection.h"

#include <functional>
#include <string>

namespace Host
{

class CHostEngine;

// The bundle's plug-ins that have an event of their own. Each is added to the editor's plug-in
// list; a play of its event calls its entry synchronously with the played descriptor (this is how
// one plug-in of the bundle runs another), and the play answers the entry's result. The plug-in's
// globals and data word are kept from one call to the next.
class CPluginCalls
{
public:
    // Called with "PS Photoshop" / "Do It" and the action parameters. A descriptor the plug-in
    // leaves in the parameters is the play's result descriptor.
    static SPPlugin* AddAutomationPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                         PIAutomationEntry entry);
    // Called with the selectors Parameters (only when the play displays dialogs), Prepare, Start
    // and Finish, stopping at the first that fails; the descriptor travels flattened in the
    // record's descriptor parameters. A filter that needs a layer runs only when the active
    // document's target layer can take it (IsFilterAccessible); otherwise the play answers -25920.
    // Other filters (the product's command plug-ins) run whatever the target.
    // The active document's target layer is raster (or the background), visible, and neither its
    // composite nor everything is locked.
    static bool IsFilterAccessible(CHostEngine& engine);
    enum class EFilterTarget
    {
        eAnyTarget,
        eFilterLayer
    };
    static SPPlugin* AddFilterPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                     PIFilterEntry entry, EFilterTarget target = EFilterTarget::eAnyTarget);
    // Called with the execute selector and a parameter block that names the plug-in.
    static SPPlugin* AddSelectionPlugin(CHostEngine& engine, std::string name, std::string path, PIFourCC event,
                                        PISelectionEntry entry);

    // Told of every entry call made for a played event: once before it (`before` true, result 0)
    // and once with its result. `call` is "Do It", a filter selector's name or "Execute".
    using Observer = std::function<void(SPPlugin* plugin, std::string const& call, bool before, PIResult result)>;
    static void SetObserver(Observer observer);
    // The largest number of Continue calls of one filter run; a filter that asks for more fails
    // with kPIFilterContinueLimit.
    static constexpr int kMaximumContinues = 1 << 20;
    static constexpr PIResult kPIFilterContinueLimit = -30;
};

} // namespace Host
