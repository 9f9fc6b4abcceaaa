#pragma once

#include "Host/Loader/CBundleManifest.h"
#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/Photoshop/SPSuites.h"

#include <string>
#include <vector>

namespace Host
{
class CHostEngine;
}

namespace Host::Loader
{

// Finds a plug-in bundle, reads its manifest, loads its library through the system's bundle calls
// and binds every export the manifest names. Nothing of the bundle is called here; a bundle that
// fails any step is let go of whole.
class CBundleLoader
{
public:
    struct SPlugin
    {
        CBundleManifest::SPlugin row;
        PIFourCC event = 0;       // the code, or the type ID of the string ID once registered
        void* entry = nullptr;    // the export, cast by protocol
        SPPlugin* ref = nullptr;  // the editor's plug-in once registered
    };

    CBundleLoader() = default;
    ~CBundleLoader();
    CBundleLoader(CBundleLoader const&) = delete;
    CBundleLoader& operator=(CBundleLoader const&) = delete;

    // The bundle to load: `option` (--bundle) when given, else the environment setting
    // ORVELLA_BUNDLE, else the bundle of the installation under the install prefix
    // (ORVELLA_INSTALL_PREFIX, else the prefix the editor was built for).
    static std::string FindBundle(std::string const& option);
    static std::string InstalledBundle();

    // False with the reason in `error`; nothing is left loaded then.
    bool Load(std::string const& bundlePath, std::string& error);
    // Lists each plug-in with the editor, its file being the bundle folder.
    void Register(CHostEngine& engine);
    // The editor's unload (CFBundleUnloadExecutable: whatever the process-wide pointer holds).
    void Unload();

    bool IsLoaded() const;
    CFBundleRef Bundle() const { return m_bundle; }
    std::string const& BundlePath() const { return m_path; }
    CBundleManifest const& Manifest() const { return m_manifest; }
    std::vector<SPlugin>& Plugins() { return m_plugins; }
    SPlugin* Find(std::string const& name);

private:
    void Release();

    std::string m_path;
    CBundleManifest m_manifest;
    CFBundleRef m_bundle = nullptr;
    std::vector<SPlugin> m_plugins;
};

} // namespace Host::Loader
