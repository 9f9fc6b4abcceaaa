/*
 * Runs the product commands a script names: Run looks up the name in a map of runners and passes
 * the script data to the match. A plug-in's runner synchronizes the document list, builds a
 * request from the data and sends it. For such a runner, true means the request was done or there
 * was none to send.
 */
#include "Plugins/General/CScriptCommands.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Core/Events/Requests/CRequestEvent.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CScriptData.h"
#include "Plugins/ConvertToGeoTiff/CConvertToGeoTiffPlugin.h"
#include "Plugins/Reprojection/CTransformPlugin.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"
#include "Plugins/SpecifyReferenceFile/CSpecifyReferenceFilePlugin.h"

#include <map>
#include <memory>

namespace ORV
{

namespace
{

enum class EConditions
{
    eVerified,
    eUnchecked
};

// The command plug-in's request from the script data, sent to the current document.
template <class Plugin> CScriptCommands::Runner CommandOf(EConditions conditions = EConditions::eVerified)
{
    // The flag is captured by value because the runner outlives this call.
    return [conditions](Core::CScriptData const& data) {
        Core::CDocumentList::Get()->ConditionalSynchronizeDocumentList();
        Plugin* const plugin = Plugin::Get();
        if (conditions == EConditions::eVerified)
            plugin->VerifyConditions();
        // Owned here, so the request is freed even when sending it throws.
        std::unique_ptr<Core::Events::CRequestEvent> const event(plugin->CreateEventFromScript(data));
        if (!event)
            return true;
        // Delivery alone is not enough: a request that was sent but not marked done gives false.
        return Common::Events::CEventDispatcher::SendEventAndReport(*event) && event->IsDone();
    };
}

// Every product command a script may name. A geo-crop is never replayed: its command is heard and
// does nothing.
std::map<QString, CScriptCommands::Runner>& Commands()
{
    static std::map<QString, CScriptCommands::Runner> s_commands = {
        {QStringLiteral("ConvertToGeoTiff"), CommandOf<CConvertToGeoTiffPlugin>()},
        {QStringLiteral("SpecifyCoordinateSystem"), CommandOf<CSpecifyCoordinateSystemPlugin>()},
        {QStringLiteral("SpecifyReferenceFile"), CommandOf<CSpecifyReferenceFilePlugin>()},
        {QStringLiteral("Transform"), CommandOf<CTransformPlugin>()},
        {QStringLiteral("GeoCrop"), [](Core::CScriptData const&) { return true; }},
    };
    return s_commands;
}

} // namespace

bool CScriptCommands::IsProductCommand(Common::CString const& name)
{
    // Also true for GeoCrop, whose runner does nothing.
    return Commands().count(name) != 0;
}

bool CScriptCommands::Run(Common::CString const& name, Core::CScriptData const& data)
{
    auto const found = Commands().find(name);
    // An unknown name succeeds without doing anything, whereas a known name with an empty runner
    // throws below.
    if (found == Commands().end())
        return true;
    if (!found->second)
        throw Common::CExceptionNotImplemented(CEXCEPTION_LOCATION);
    return found->second(data);
}

void CScriptCommands::SetRunner(Common::CString const& name, Runner runner)
{
    // Replaces the runner or adds a new name, which IsProductCommand then accepts.
    Commands()[name] = std::move(runner);
}

} // namespace ORV
