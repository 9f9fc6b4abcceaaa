/*
 * Turns a bundle folder into a list of callable entry points and hands them to the editor's
 * engine. Load checks the folder, the manifest, the executable's name and then each export,
 * filling m_plugins as it goes. Register gives each of those rows its event and its plug-in
 * reference, so it has to follow a Load that succeeded. Unload drops the code but keeps the bundle
 * reference and the rows; Release forgets both.
 */
#include "Host/Loader/CBundleLoader.h"

#include "Host/Engine/CHostEngine.h"
#include "Host/Suites/CPluginCalls.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>

#ifndef ORVELLA_INSTALL_PREFIX
#define ORVELLA_INSTALL_PREFIX "/usr/local"
#endif

namespace Host::Loader
{

namespace
{

// Takes over the reference it is given and releases it, so it suits the results of Copy calls,
// which the caller owns. A null text gives an empty string.
std::string CopyText(CFStringRef text)
{
    if (!text)
        return std::string();
    // A UTF-16 unit needs at most three bytes in UTF-8, so four per unit and one for the
    // terminator are enough: 10 units give 41 bytes.
    CFIndex const size = CFStringGetLength(text) * 4 + 1;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    std::string result = CFStringGetCString(text, buffer.data(), size, kCFStringEncodingUTF8) ? buffer.c_str() : "";
    CFRelease(text);
    return result;
}

// The caller owns the result and must release it.
CFStringRef NewText(std::string const& text)
{
    return CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8);
}

// Compares device and inode, so two spellings of a path, or a symbolic link and its target, still
// match. A path that cannot be examined matches nothing.
bool SameFile(char const* first, std::string const& second)
{
    struct stat a{};
    struct stat b{};
    return first && ::stat(first, &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The library whose code holds the address; empty when it is in none.
std::string LibraryHolding(void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return std::string();
    return info.dli_fname;
}

} // namespace

CBundleLoader::~CBundleLoader()
{
    Release();
}

std::string CBundleLoader::InstalledBundle()
{
    char const* prefix = std::getenv("ORVELLA_INSTALL_PREFIX");
    std::string const root = prefix ? prefix : ORVELLA_INSTALL_PREFIX;
    return root + "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin";
}

std::string CBundleLoader::FindBundle(std::string const& option)
{
    if (!option.empty())
        return option;
    char const* setting = std::getenv("ORVELLA_BUNDLE");
    // A variable that is set but empty counts as unset.
    if (setting && *setting)
        return setting;
    return InstalledBundle();
}

bool CBundleLoader::Load(std::string const& bundlePath, std::string& error)
{
    Release();
    QFileInfo const folder(QString::fromStdString(bundlePath));
    if (!folder.isDir())
    {
        error = "no plug-in bundle at " + bundlePath;
        return false;
    }
    // The absolute path no longer depends on the working directory; Register later passes it on as
    // each plug-in's file.
    m_path = QDir::cleanPath(folder.absoluteFilePath()).toStdString();
    if (!m_manifest.Read(m_path + "/Contents/Resources/Manifest.json", error))
        return false;

    CFURLRef const url = CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<UInt8 const*>(m_path.data()), static_cast<CFIndex>(m_path.size()), 1);
    m_bundle = url ? CFBundleCreate(kCFAllocatorDefault, url) : nullptr;
    CFRelease(url);
    if (!m_bundle)
    {
        error = "not a bundle: " + m_path;
        return false;
    }
    std::string const executable = CopyText(CarbonCopyBundleExecutablePath(m_bundle));
    // Compared before the library is loaded, because loading can already run its initialisers.
    if (QFileInfo(QString::fromStdString(executable)).fileName().toStdString() != m_manifest.Library())
    {
        error = "the manifest names the library " + m_manifest.Library() + ", the bundle's executable is " +
                executable;
        Release();
        return false;
    }
    if (!CFBundleLoadExecutable(m_bundle))
    {
        error = "cannot load " + executable + ": " + CopyText(CarbonCopyBundleLoadError(m_bundle));
        Release();
        return false;
    }
    for (CBundleManifest::SPlugin const& row : m_manifest.Plugins())
    {
        CFStringRef const name = NewText(row.exportName);
        void* const entry = CFBundleGetFunctionPointerForName(m_bundle, name);
        CFRelease(name);
        if (!entry)
        {
            error = m_manifest.Library() + " does not export " + row.exportName + " (plug-in \"" + row.name + "\")";
            // Release only gives up the bundle reference, so the code is unloaded first, while
            // m_bundle is still set.
            CFBundleUnloadExecutable(m_bundle);
            Release();
            return false;
        }
        // The lookup also searches the libraries the bundle depends on: a row naming "free" would
        // find the C library's.
        std::string const holder = LibraryHolding(entry);
        if (!SameFile(holder.c_str(), executable))
        {
            error = "refused the entry " + row.exportName + " (plug-in \"" + row.name + "\"): it lies in " +
                    (holder.empty() ? std::string("no library") : holder) + ", not in " + m_manifest.Library();
            CFBundleUnloadExecutable(m_bundle);
            Release();
            return false;
        }
        // A row with a string ID has no code yet, so its event is 0 until Register; ref stays null
        // until then as well.
        m_plugins.push_back(SPlugin{row, row.eventCode.value_or(0), entry, nullptr});
    }
    return true;
}

void CBundleLoader::Register(CHostEngine& engine)
{
    for (SPlugin& plugin : m_plugins)
    {
        // String IDs get their number from this engine, so it is known only now and not in Load.
        if (!plugin.row.eventCode)
            plugin.event = engine.StringIds().Add(plugin.row.eventStringId);
        // The manifest's protocol alone decides which signature the untyped entry is cast to.
        switch (plugin.row.protocol)
        {
        case CBundleManifest::EProtocol::eAutomation:
            plugin.ref = CPluginCalls::AddAutomationPlugin(engine, plugin.row.name, m_path, plugin.event,
                                                           reinterpret_cast<PIAutomationEntry>(plugin.entry));
            break;
        case CBundleManifest::EProtocol::eFilter:
            plugin.ref = CPluginCalls::AddFilterPlugin(engine, plugin.row.name, m_path, plugin.event,
                                                       reinterpret_cast<PIFilterEntry>(plugin.entry),
                                                       plugin.row.needsLayer ? CPluginCalls::EFilterTarget::eFilterLayer
                                                                             : CPluginCalls::EFilterTarget::eAnyTarget);
            break;
        case CBundleManifest::EProtocol::eSelection:
            plugin.ref = CPluginCalls::AddSelectionPlugin(engine, plugin.row.name, m_path, plugin.event,
                                                          reinterpret_cast<PISelectionEntry>(plugin.entry));
            break;
        }
    }
}

void CBundleLoader::Unload()
{
    // m_bundle is kept, so IsLoaded can still ask afterwards whether the code really went.
    if (m_bundle)
        CFBundleUnloadExecutable(m_bundle);
}

bool CBundleLoader::IsLoaded() const
{
    return m_bundle && CFBundleIsExecutableLoaded(m_bundle);
}

// Names may repeat in a manifest; the first row wins. The pointer leads into m_plugins and holds
// until the next Load or the end of the loader.
CBundleLoader::SPlugin* CBundleLoader::Find(std::string const& name)
{
    for (SPlugin& plugin : m_plugins)
    {
        if (plugin.row.name == name)
            return &plugin;
    }
    return nullptr;
}

void CBundleLoader::Release()
{
    m_plugins.clear();
    if (m_bundle)
    {
        CFRelease(m_bundle);
        m_bundle = nullptr;
    }
}

} // namespace Host::Loader
