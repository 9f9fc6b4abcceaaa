/*
 * Takes the place of the current launcher for as long as it lives and puts the earlier one back at
 * the end. URLs and program starts pass straight through to that earlier launcher. Documents are
 * handled here: an image is played as an open event at once, while a script is left for the
 * engine's next idle call. Both kinds leave an entry in the request list, whose status tells the
 * outcome.
 */
#include "Host/Program/CEditorLauncher.h"

#include "Host/Documents/CHostApplication.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CHostEngine.h"
#include "Platform/Photoshop/PICodes.h"

#include <QDir>
#include <QFileInfo>

namespace Host::Program
{

namespace
{

// One spelling of a path for comparing: absolute, clean, without a trailing separator.
QString Comparable(QString const& path)
{
    // The canonical path resolves symbolic links but is empty for a path that does not exist, so
    // the absolute path stands in then.
    QFileInfo const info(path);
    QString const canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

} // namespace

CEditorLauncher::CEditorLauncher(CHostEngine& engine) : m_engine(engine), m_previous(Carbon::GetLauncher())
{
    Carbon::SetLauncher(this);
}

CEditorLauncher::~CEditorLauncher()
{
    Carbon::SetLauncher(&m_previous == this ? nullptr : &m_previous);
}

bool CEditorLauncher::OpenUrl(QUrl const& url)
{
    return m_previous.OpenUrl(url);
}

bool CEditorLauncher::StartDetached(QString const& program, QStringList const& arguments)
{
    return m_previous.StartDetached(program, arguments);
}

bool CEditorLauncher::OpensDocumentsIn(QString const& application) const
{
    QString const own = QString::fromStdString(m_engine.Application().ApplicationPath());
    return !own.isEmpty() && !application.isEmpty() && Comparable(application) == Comparable(own);
}

bool CEditorLauncher::OpenDocuments(QString const&, QStringList const& documents)
{
    bool opened = true;
    for (QString const& document : documents)
    {
        std::string const path = document.toStdString();
        if (document.endsWith(QLatin1String(".js"), Qt::CaseInsensitive))
        {
            m_requests.push_back({path, "script waits"});
            // The queued call keeps an index because later requests may make the vector move its
            // entries.
            std::size_t const request = m_requests.size() - 1;
            m_engine.RunAtNextIdle([this, request] { RunScript(request); });
            continue;
        }
        // OpenImage stands first so that the remaining images are still tried after one was
        // refused. Waiting scripts do not affect the result.
        opened = OpenImage(path) && opened;
    }
    return opened;
}

bool CEditorLauncher::OpenImage(std::string const& path)
{
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Alias(path));
    PIResult const code = m_engine.Play('Opn ', &descriptor, kPIDialogSilent);
    m_requests.push_back({path, code == kPINoError ? "opened" : "refused " + std::to_string(code)});
    return code == kPINoError;
}

void CEditorLauncher::RunScript(std::size_t request)
{
    // Without a runner set, the script counts as failed.
    bool const played = m_runScript && m_runScript(m_requests[request].path);
    m_requests[request].status = played ? "script played" : "script failed";
}

} // namespace Host::Program
