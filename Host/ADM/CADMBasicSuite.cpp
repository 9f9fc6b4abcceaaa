/*
 * Implements three suites as plain functions whose addresses fill constant tables. Each suite
 * function first reports its name to the current engine through Enter, then works on that engine's
 * dialog manager model. Only GetADMLocale and GetFromResource let a nonzero result from Enter stop
 * the call; the others ignore it.
 */
#include "Host/ADM/CADMBasicSuite.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Engine/CHostEngine.h"

#include <algorithm>
#include <cstring>

namespace Host
{

namespace
{

CADMModel& Model()
{
    // Fetched for each use rather than cached, so that it belongs to whichever engine is current.
    return CHostEngine::Current().ADM();
}

void Beep()
{
    CHostEngine::Current().Enter("ADMBasic.Beep");
    Model().Record("Beep");
}

ADMBoolean AreToolTipsEnabled()
{
    CHostEngine::Current().Enter("ADMBasic.AreToolTipsEnabled");
    return Model().ToolTipsEnabled();
}

void EnableToolTips(ADMBoolean enable)
{
    CHostEngine::Current().Enter("ADMBasic.EnableToolTips");
    Model().SetToolTipsEnabled(enable != 0);
}

ADMErr GetADMLocale(char* locale, int32_t maxLength)
{
    if (ADMErr fault = CHostEngine::Current().Enter("ADMHost.GetADMLocale"))
        return fault;
    if (locale == nullptr || maxLength <= 0)
        return kADMBadParameterErr;
    std::string const& text = Model().Locale();
    // One place is held back for the terminator, and longer text is cut without an error: "en_US"
    // with maxLength 4 gives "en_". A maxLength of 1 gives an empty string.
    std::size_t const count = std::min(text.size(), static_cast<std::size_t>(maxLength - 1));
    std::memcpy(locale, text.data(), count);
    locale[count] = '\0';
    return kADMNoErr;
}

ADMIconRef GetFromResource(SPPlugin* plugin, char const*, int32_t iconID, int32_t)
{
    // The resource name and the last argument are ignored; the plugin and icon ID alone select the
    // icon.
    if (CHostEngine::Current().Enter("ADMIcon.GetFromResource") != 0)
        return nullptr;
    return Model().LoadIcon(plugin, iconID);
}

void Destroy(ADMIconRef icon)
{
    CHostEngine::Current().Enter("ADMIcon.Destroy");
    Model().DestroyIcon(icon);
}

int32_t GetWidth(ADMIconRef icon)
{
    CHostEngine::Current().Enter("ADMIcon.GetWidth");
    // The handle is looked up before it is dereferenced, so a destroyed or null icon reports 0
    // wide.
    return Model().IsLiveIcon(icon) ? icon->width : 0;
}

int32_t GetHeight(ADMIconRef icon)
{
    CHostEngine::Current().Enter("ADMIcon.GetHeight");
    return Model().IsLiveIcon(icon) ? icon->height : 0;
}

ADMBasicSuite8 const kBasic = {Beep, AreToolTipsEnabled, EnableToolTips};
ADMHostSuite6 const kHost = {GetADMLocale};
// Filled by position, so the order must follow the struct. GetWidth and GetHeight have the same
// signature, and swapping them would still compile.
ADMIconSuite1 const kIcon = {GetFromResource, Destroy, GetWidth, GetHeight};

} // namespace

ADMBasicSuite8 const* CADMBasicSuite::Basic()
{
    return &kBasic;
}

ADMHostSuite6 const* CADMBasicSuite::Host()
{
    return &kHost;
}

ADMIconSuite1 const* CADMBasicSuite::Icon()
{
    return &kIcon;
}

} // namespace Host
