/*
 * Sets up and ends one run of the editor. Opening first writes a small application bundle into a
 * temporary folder and makes it the process's bundle location, then finds, loads and registers the
 * plug-in bundle, builds the suite, sequence and steps on top of it, and launches. Closing quits
 * the sequence. The session owns all these objects, and they are null when the editor runs alone.
 */
#include "Host/Program/CEditorSession.h"

#include "Host/Documents/CHostApplication.h"
#include "Host/Engine/CHostEngine.h"
#include "Platform/Carbon/Processes.h"

#include <QDir>
#include <QSaveFile>

namespace Host::Program
{

// QTemporaryDir replaces the X's with a unique ending and removes the folder when the session is
// destroyed.
CEditorSession::CEditorSession(CHostEngine& engine, std::ostream& out, std::ostream& err)
    : m_engine(engine), m_out(out), m_err(err), m_applicationFolder(QDir::tempPath() + "/orvella-host-app-XXXXXX")
{
}

CEditorSession::~CEditorSession()
{
    // Quit has to come while the loader, suite and sequence still exist. The bundle location is
    // cleared because its folder goes with the members.
    Close();
    CarbonSetProcessBundleLocation(nullptr);
}

bool CEditorSession::WriteApplicationBundle(std::string const& folder, std::string const& version)
{
    QString const contents = QString::fromStdString(folder) + "/Contents";
    if (!QDir().mkpath(contents))
        return false;
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed
    // write leaves no half-written Info.plist.
    QSaveFile file(contents + "/Info.plist");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray const text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<plist version=\"1.0\">\n<dict>\n"
                            "\t<key>CFBundleName</key>\n\t<string>orvella-host</string>\n"
                            "\t<key>CFBundleVersion</key>\n\t<string>" +
                            QByteArray::fromStdString(version) + "</string>\n</dict>\n</plist>\n";
    return file.write(text) == text.size() && file.commit();
}

bool CEditorSession::Open(SOptions const& options)
{
    CHostApplication const& application = m_engine.Application();
    // Major 9 and minor 1 give "9.1".
    std::string const version =
        std::to_string(application.MajorVersion()) + "." + std::to_string(application.MinorVersion());
    std::string const applicationBundle = m_applicationFolder.path().toStdString() + "/orvella-host.app";
    // A failure here is only reported; opening goes on without a bundle location.
    if (m_applicationFolder.isValid() && WriteApplicationBundle(applicationBundle, version))
        CarbonSetProcessBundleLocation(applicationBundle.c_str());
    else
        m_err << "orvella-host: cannot lay out the application bundle; the product will not know the version\n";
    // This check comes after the application bundle is laid out, so the editor alone has its
    // version too.
    if (options.noBundle)
        return true;

    std::string const path = Loader::CBundleLoader::FindBundle(options.bundle);
    // Only a bundle named on purpose must be there; without an installed one the editor runs alone.
    if (path == Loader::CBundleLoader::InstalledBundle() && !QDir(QString::fromStdString(path)).exists())
    {
        m_err << "orvella-host: no plug-in bundle installed at " << path << "; the editor runs alone\n";
        return true;
    }
    m_loader = std::make_unique<Loader::CBundleLoader>();
    std::string error;
    if (!m_loader->Load(path, error))
    {
        m_err << "orvella-host: " << error << "\n";
        // Drops the loader so that Bundle() gives null after a failed load.
        m_loader.reset();
        return false;
    }
    m_loader->Register(m_engine);
    m_out << "bundle " << m_loader->BundlePath() << "\n";
    for (Loader::CBundleLoader::SPlugin const& plugin : m_loader->Plugins())
        m_out << "  plug-in " << plugin.row.name << " (" << Loader::CBundleManifest::ProtocolName(plugin.row.protocol)
              << ", " << plugin.row.exportName << ")\n";
    // The order matters: the sequence needs the loader, the steps hold references to the sequence
    // and the suite, and Launch() comes last, when all of them exist.
    m_suite = std::make_unique<Loader::CScriptSuite>(m_engine, &m_out, options.trace);
    m_sequence = std::make_unique<Loader::CPluginSequence>(m_engine, *m_loader, &m_out);
    m_steps = std::make_unique<CBundleSteps>(*m_sequence, *m_suite);
    m_sequence->Launch();
    return true;
}

void CEditorSession::Close()
{
    // There is no sequence when the editor runs alone or loading failed. The destructor also comes
    // here, so a session already closed by its caller calls Quit() again.
    if (m_sequence)
        m_sequence->Quit();
}

} // namespace Host::Program
