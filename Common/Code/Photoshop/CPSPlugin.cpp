/*
 * Runs a plug-in through its own event and works out the folders around it and the editor. The
 * folder queries start from an alias or a file specification, turn it into a path with slashes and
 * mostly cut that path at one of them. Aliases and descriptors received on the way are held by
 * scope objects, so they are released when a later call throws.
 */
#include "Common/Code/Photoshop/CPSPlugin.h"

#include <cstring>

#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Common/Code/Utilities/MacFileFunctions.h"
#include "Platform/Photoshop/PICodes.h"

namespace Common::Photoshop
{

namespace
{

constexpr uint32_t kKeyPath = 'Path';
constexpr uint32_t kKeyPluginsPreferences = 'PlgP';
constexpr uint32_t kKeyAdditionalPluginsInUse = 'AdPl';
constexpr uint32_t kKeyAdditionalPluginsFolder = 'PlgF';

// Releases an alias handle the editor handed out, however the caller leaves.
class CAliasScope
{
public:
    CAliasScope() = default;
    // A copy would release the same handle a second time.
    CAliasScope(CAliasScope const&) = delete;
    CAliasScope& operator=(CAliasScope const&) = delete;
    ~CAliasScope()
    {
        if (sPSHandle != nullptr)
            CUtilsDesc::ReleaseAlias(alias);
    }

    char** alias = nullptr;
};

CString CutBeforeLastSlash(CString const& path)
{
    qsizetype const at = path.lastIndexOf(QLatin1Char('/'));
    // A path without a slash comes back whole, and one whose only slash is its first character
    // becomes empty.
    return at < 0 ? path : CString(path.left(at));
}

} // namespace

CPSPlugin::CPSPlugin(CString const& name) : m_eventID(0), m_name(name) {}

CPSPlugin::CPSPlugin(uint32_t const& eventID, CString const& name) : m_eventID(eventID), m_name(name) {}

CPSPlugin::~CPSPlugin() = default;

CString CPSPlugin::GetPathToBundleResources() const
{
    SPPlatformFileSpecification location{};
    GetPluginLocation(location);
    FSSpec spec{};
    std::memcpy(&spec, &location, sizeof spec);
    // The conversion below is offered one byte fewer than the array holds, so the zero-filled
    // array still ends in a zero when the path takes all 1023.
    char path[1024] = {};
    if (OSStatus const result = FSSpecToPath(&spec, sizeof path - 1, path))
        throw CPSException(result, CEXCEPTION_LOCATION);
    return CString(path) + CString("/Contents//Resources/");
}

int32_t CPSPlugin::Trigger(_ADsc* descriptor, _ADsc** result)
{
    CPSActionControl::Play(m_eventID, descriptor, kPIDialogSilent, result);
    return 0;
}

CString CPSPlugin::GetHostApplicationPath()
{
    CAliasScope path;
    CPIActionDesc::GetClassData(kPIClassApplication, kKeyPath, &path.alias, nullptr);
    return CUtilsDesc::AliasToPath(path.alias, nullptr);
}

CString CPSPlugin::GetApplicationFolderPath()
{
    return CutBeforeLastSlash(GetHostApplicationPath());
}

CString CPSPlugin::GetMainPluginsFolderPath()
{
    CString const application = GetApplicationFolderPath();
    CString const plugin = GetPluginPath();
    // The search skips the slash after the application folder and one character of the next name.
    // With /Apps/PS (8 characters) and /Apps/PS/Plug-ins/X.plugin it starts at 10, finds the slash
    // at 17 and gives /Apps/PS/Plug-ins.
    qsizetype const at = plugin.indexOf(QLatin1Char('/'), application.length() + 2);
    return at < 0 ? plugin : CString(plugin.left(at));
}

CString CPSPlugin::GetAdditionalPluginsFolderPath()
{
    _ADsc* applicationHandle = nullptr;
    CPIActionDesc::GetClassData(kPIClassApplication, 0, &applicationHandle, nullptr);
    CPIActionDesc const application(applicationHandle, true);

    uint32_t cls = 0;
    _ADsc* preferencesHandle = nullptr;
    application.GetObject(kKeyPluginsPreferences, &cls, &preferencesHandle);
    CPIActionDesc const preferences(preferencesHandle, true);

    unsigned char inUse = 0;
    preferences.GetBoolean(kKeyAdditionalPluginsInUse, &inUse);
    if (!inUse)
        return CString();
    // Reached only with the flag set, so the folder key is not asked for when no additional folder
    // is in use.
    CAliasScope folder;
    preferences.GetAlias(kKeyAdditionalPluginsFolder, &folder.alias);
    return CutBeforeLastSlash(CUtilsDesc::AliasToPath(folder.alias, nullptr));
}

} // namespace Common::Photoshop
