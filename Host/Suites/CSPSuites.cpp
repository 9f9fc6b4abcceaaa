/*
 * Supplies the tables for plug-in management: listing the engine's plug-ins, reading their paths,
 * and reading or setting their names. A caller gets the list from GetRuntimePluginList, makes an
 * iterator over it, calls NextPlugin until it gives null, and then deletes the iterator. Plug-in,
 * list and iterator pointers are checked against the engine before use. The access, adapters and
 * files tables carry only a stub that answers with an error.
 */
#include "Host/Suites/CSPSuites.h"

#include "Host/Engine/CHostEngine.h"

#include <cstdio>

namespace Host
{

namespace
{

CHostEngine& Engine()
{
    return CHostEngine::Current();
}

// Shared by three tables; it does not call the engine's Enter.
PIResult NotProvided()
{
    return kSPUnimplementedError;
}

PIResult GetPluginFileSpecification(SPPlugin* plugin, SPPlatformFileSpecification* spec)
{
    if (PIResult fault = Engine().Enter("SPPlugins.GetPluginFileSpecification"))
        return fault;
    // IsPlugin comes first, so the path is read only from a plug-in the engine knows. The >= keeps
    // room for the terminator: an array of 256 would take a path of 255 characters, and a longer
    // one is refused, not cut short.
    if (!Engine().IsPlugin(plugin) || spec == nullptr || plugin->path.size() >= sizeof spec->path)
        return kSPBadParameterError;
    std::snprintf(spec->path, sizeof spec->path, "%s", plugin->path.c_str());
    return kPINoError;
}

PIResult SetPluginName(SPPlugin* plugin, char const* name)
{
    if (PIResult fault = Engine().Enter("SPPlugins.SetPluginName"))
        return fault;
    if (!Engine().IsPlugin(plugin) || name == nullptr)
        return kSPBadParameterError;
    // Assigning the name can invalidate a pointer that GetPluginName gave out earlier.
    plugin->name = name;
    return kPINoError;
}

PIResult GetPluginName(SPPlugin* plugin, char const** name)
{
    if (PIResult fault = Engine().Enter("SPPlugins.GetPluginName"))
        return fault;
    // The pointer given out below refers to the plug-in's own string, not a copy, so it holds only
    // until the name changes.
    if (!Engine().IsPlugin(plugin) || name == nullptr)
        return kSPBadParameterError;
    *name = plugin->name.c_str();
    return kPINoError;
}

PIResult NewPluginListIterator(SPPluginList* list, SPPluginListIterator** iterator)
{
    if (PIResult fault = Engine().Enter("SPPlugins.NewPluginListIterator"))
        return fault;
    // Only the engine's own list is accepted, the one GetRuntimePluginList gives out.
    if (list != Engine().PluginList() || iterator == nullptr)
        return kSPBadParameterError;
    *iterator = Engine().NewPluginIterator(list);
    return kPINoError;
}

PIResult NextPlugin(SPPluginListIterator* iterator, SPPlugin** plugin)
{
    if (PIResult fault = Engine().Enter("SPPlugins.NextPlugin"))
        return fault;
    SPPluginListIterator* const live = Engine().FindPluginIterator(iterator);
    if (live == nullptr || plugin == nullptr)
        return kSPBadParameterError;
    // The position is an index into the list itself, so plug-ins added during a walk are reached
    // as well. At the end the answer is null with success, and next stays put: with two plug-ins,
    // the third and later calls give null.
    auto const& plugins = live->list->plugins;
    *plugin = live->next < plugins.size() ? plugins[live->next++] : nullptr;
    return kPINoError;
}

PIResult DeletePluginListIterator(SPPluginListIterator* iterator)
{
    if (PIResult fault = Engine().Enter("SPPlugins.DeletePluginListIterator"))
        return fault;
    return Engine().DeletePluginIterator(iterator) ? kPINoError : kSPBadParameterError;
}

PIResult GetRuntimePluginList(SPPluginList** list)
{
    if (PIResult fault = Engine().Enter("SPRuntime.GetRuntimePluginList"))
        return fault;
    if (list == nullptr)
        return kSPBadParameterError;
    *list = Engine().PluginList();
    return kPINoError;
}

SPAccessSuite3 s_access = {NotProvided};
SPAdaptersSuite3 s_adapters = {NotProvided};
SPFilesSuite3 s_files = {NotProvided};
// The entries are matched to the suite's fields by position, so their order must follow
// SPPluginsSuite4.
SPPluginsSuite4 s_plugins = {GetPluginFileSpecification, SetPluginName, GetPluginName,
    NewPluginListIterator, NextPlugin, DeletePluginListIterator};
SPRuntimeSuite5 s_runtime = {GetRuntimePluginList};

} // namespace

SPAccessSuite3* CSPSuites::Access()
{
    return &s_access;
}

SPAdaptersSuite3* CSPSuites::Adapters()
{
    return &s_adapters;
}

SPFilesSuite3* CSPSuites::Files()
{
    return &s_files;
}

SPPluginsSuite4* CSPSuites::Plugins()
{
    return &s_plugins;
}

SPRuntimeSuite5* CSPSuites::Runtime()
{
    return &s_runtime;
}

} // namespace Host
