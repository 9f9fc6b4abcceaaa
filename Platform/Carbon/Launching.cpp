/*
 * Opens web pages and documents through one replaceable launcher. ICLaunchURL and
 * LSOpenFromRefSpec check their input, then ask GetLauncher for the object that does the opening:
 * the installed one or, when none is set, the system launcher. The installed pointer is shared by
 * the whole process and not owned, so a launcher has to be replaced through SetLauncher before it
 * is destroyed.
 */
#include <unistd.h>

#include <QDesktopServices>
#include <QProcess>

#include <atomic>
#include <string>

#include "Platform/Carbon/ILauncher.h"
#include "Platform/Carbon/InternetConfig.h"
#include "Platform/Carbon/LaunchServices.h"
#include "Platform/Carbon/PathRecords.h"

namespace
{
class SystemLauncher : public Carbon::ILauncher
{
public:
    bool OpenUrl(QUrl const& url) override { return QDesktopServices::openUrl(url); }
    bool StartDetached(QString const& program, QStringList const& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

std::atomic<Carbon::ILauncher*> g_launcher{nullptr};

struct OpaqueInstance
{
    OSType signature;
};

// A host is required as well, so a "file" URL and an http text that names no server are both
// refused.
bool IsWebUrl(QUrl const& url)
{
    QString const scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}
} // namespace

struct OpaqueICInstance : OpaqueInstance
{
};

namespace Carbon
{
void SetLauncher(ILauncher* launcher) { g_launcher.store(launcher); }

ILauncher& GetLauncher()
{
    static SystemLauncher s_system;
    ILauncher* launcher = g_launcher.load();
    return launcher ? *launcher : s_system;
}
} // namespace Carbon

extern "C" {

OSStatus ICStart(ICInstance* inst, OSType signature)
{
    if (!inst)
        return paramErr;
    *inst = new OpaqueICInstance{{signature}};
    return noErr;
}

OSStatus ICStop(ICInstance inst)
{
    if (!inst)
        return paramErr;
    // Each instance is freed once; the caller's copy of the pointer dangles afterwards.
    delete inst;
    return noErr;
}

OSStatus ICLaunchURL(ICInstance inst, ConstStr255Param, void const* data, long length, long* selStart, long* selEnd)
{
    if (!inst || !data || length < 0)
        return paramErr;
    long const start = selStart ? *selStart : 0;
    // Each bound falls back on its own: with length 20, *selStart 4 and a null selEnd, bytes 4 to
    // 19 are used. Equal bounds pass the range check and end in icNoURLErr.
    long const end = selEnd ? *selEnd : length;
    if (start < 0 || end > length || start > end)
        return paramErr;
    QByteArray const text =
        QByteArray(static_cast<char const*>(data) + start, static_cast<qsizetype>(end - start)).trimmed();
    QUrl const url = QUrl::fromEncoded(text, QUrl::TolerantMode);
    if (text.isEmpty() || !IsWebUrl(url))
        return icNoURLErr;
    if (!Carbon::GetLauncher().OpenUrl(url))
        return icInternalErr;
    return noErr;
}

OSStatus LSOpenFromRefSpec(LSLaunchFSRefSpec const* inLaunchSpec, FSRef* outLaunchedRef)
{
    if (!inLaunchSpec || (inLaunchSpec->numDocs > 0 && !inLaunchSpec->itemRefs))
        return paramErr;
    QStringList documents;
    // Every document is checked before anything opens, so a missing one gives fnfErr with nothing
    // started.
    for (ItemCount i = 0; i < inLaunchSpec->numDocs; ++i)
    {
        std::string const path = Carbon::LoadPath(inLaunchSpec->itemRefs[i].path);
        if (path.empty() || path[0] != '/' || !Carbon::PathExists(path))
            return fnfErr;
        documents.append(QString::fromStdString(path));
    }
    Carbon::ILauncher& launcher = Carbon::GetLauncher();
    if (!inLaunchSpec->appRef)
    {
        // The first failure ends the loop, and documents opened before it stay open.
        // outLaunchedRef is not written, since no application was named.
        for (QString const& document : documents)
        {
            if (!launcher.OpenUrl(QUrl::fromLocalFile(document)))
                return kLSUnknownErr;
        }
        return noErr;
    }
    std::string const application = Carbon::LoadPath(inLaunchSpec->appRef->path);
    // The running application itself takes the documents as the system would deliver them to it.
    if (launcher.OpensDocumentsIn(QString::fromStdString(application)))
    {
        if (!launcher.OpenDocuments(QString::fromStdString(application), documents))
            return kLSUnknownErr;
        if (outLaunchedRef)
            *outLaunchedRef = *inLaunchSpec->appRef;
        return noErr;
    }
    // Folders can carry execute permission too, hence the regular-file test before access. An
    // application whose documents the launcher takes itself has returned above and need not pass
    // this check.
    if (application.empty() || application[0] != '/' || !Carbon::IsRegularFilePath(application) ||
        ::access(application.c_str(), X_OK) != 0)
        return kLSApplicationNotFoundErr;
    if (!launcher.StartDetached(QString::fromStdString(application), documents))
        return kLSUnknownErr;
    if (outLaunchedRef)
        *outLaunchedRef = *inLaunchSpec->appRef;
    return noErr;
}

} // extern "C"
