/*
 * Swaps the system's bundle-unload function for a filter that refuses one bundle name, and reads
 * the host application's version from its property list. The saved system function doubles as the
 * installed flag and as the target the filter forwards to, so the exchange and the pointer have to
 * change together. The version is found from the current process through its bundle location to a
 * line scan of Info.plist, and a non-empty result stays in one static string until it is reset.
 */
#include "Core/General/MacOSHack.h"

#include "Platform/Carbon/Processes.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <string>

namespace ORV::Core
{

CFBundleUnloadExecutableProc CFBundleUnloadExecutableMacOSPtr = nullptr;

namespace
{

QString& CachedVersion()
{
    static QString s_version;
    return s_version;
}

std::string BundleName(CFBundleRef bundle)
{
    CFURLRef const url = CFBundleCopyBundleURL(bundle);
    if (!url)
        return std::string();
    FSRef ref;
    std::string name;
    if (CFURLGetFSRef(url, &ref))
    {
        std::string const path(ref.path);
        // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
        // becomes the name.
        name = path.substr(path.find_last_of('/') + 1);
    }
    // The Copy call made this function the owner of the URL, so it is released whether or not the
    // path could be read.
    CFRelease(url);
    return name;
}

} // namespace

int SetCFBundleUnloadExecutableAdvanced()
{
    // A second exchange would save the filter itself as the system's function, and forwarding
    // would then call itself without end.
    if (CFBundleUnloadExecutableMacOSPtr)
        return 1;
    CFBundleUnloadExecutableMacOSPtr = CarbonExchangeBundleUnloadExecutable(&CFBundleUnloadExecutableAdvanced);
    return 0;
}

void RestoreCFBundleUnloadExecutableMacOS()
{
    if (!CFBundleUnloadExecutableMacOSPtr)
        return;
    CarbonExchangeBundleUnloadExecutable(CFBundleUnloadExecutableMacOSPtr);
    CFBundleUnloadExecutableMacOSPtr = nullptr;
}

bool IsCFBundleUnloadGuardInstalled()
{
    return CFBundleUnloadExecutableMacOSPtr != nullptr;
}

QString ReadBundleVersion(QStringList const& lines)
{
    // The value is taken from the line after the key, so a key on the last line has none and is
    // not looked at.
    for (qsizetype at = 0; at + 1 < lines.size(); ++at)
    {
        if (!lines.at(at).contains("CFBundleVersion", Qt::CaseInsensitive))
            continue;
        QString next = lines.at(at + 1);
        next.remove("<string>", Qt::CaseInsensitive);
        next = next.trimmed();
        // A line holding <string>9.0.2</string> gives "9.0.2"; without the closing tag the trimmed
        // rest of the line is taken.
        qsizetype const end = next.indexOf("</string>", 0, Qt::CaseInsensitive);
        return end < 0 ? next : next.left(end);
    }
    return QString();
}

QString GetVersion()
{
    // A reference, so that the assignment below fills the cache itself.
    QString& version = CachedVersion();
    if (!version.isEmpty())
        return version;
    ProcessSerialNumber psn;
    FSRef location;
    OSStatus status = GetCurrentProcess(&psn);
    if (status == noErr)
        status = GetProcessBundleLocation(&psn, &location);
    if (status != noErr)
    {
        std::fprintf(stderr, "Failed GetVersion() check. %i \n", static_cast<int>(status));
        return QString();
    }
    QFile file(QString::fromUtf8(location.path) + "/Contents/Info.plist");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // A property list is small; a longer file is not one.
    QByteArray const bytes = file.read(1 << 20);
    version = ReadBundleVersion(QString::fromUtf8(bytes).split(QLatin1Char('\n')));
    return version;
}

void ResetVersion()
{
    CachedVersion().clear();
}

bool VersionIsCS2(QString const& version)
{
    if (version.isEmpty())
        return false;
    // The whole first section is compared: "9" and "9.0.2" pass, "19.0" does not.
    return version.section(QLatin1Char('.'), 0, 0) == "9";
}

bool VersionIsCS2()
{
    return VersionIsCS2(GetVersion());
}

void CFBundleUnloadExecutableAdvanced(CFBundleRef bundle)
{
    std::string const name = BundleName(bundle);
    if (name.empty() || name == "Orvella.plugin")
        return;
    if (CFBundleUnloadExecutableMacOSPtr)
        CFBundleUnloadExecutableMacOSPtr(bundle);
}

CFBundleRef GetBundleRef()
{
    CFStringRef const id = CFStringCreateWithCString(kCFAllocatorDefault, kOrvellaBundleIdentifier, kCFStringEncodingUTF8);
    CFBundleRef const bundle = CFBundleGetBundleWithIdentifier(id);
    // Only the identifier string was created here; the bundle comes from a Get call and is not the
    // caller's to release.
    CFRelease(id);
    return bundle;
}

} // namespace ORV::Core

