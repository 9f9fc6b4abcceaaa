// orvella-host: the stand-in editor as a program. "orvella-host run SCRIPT" plays a script of
// editor events over real image files and prints what happened.

#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Editor/CEditorCommands.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Program/CDialogIdleCalls.h"
#include "Host/Program/CEditorLauncher.h"
#include "Host/Program/CEditorSession.h"
#include "Host/Program/CQtMessageLog.h"
#include "Host/Program/CScriptPlayer.h"
#include "Host/Program/CWindowMode.h"
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <string>

namespace
{

int Usage()
{
    std::cerr << "usage: orvella-host run SCRIPT [--output DIR] [--settings DIR] [--bundle PATH | --no-bundle]\n"
                 "                   [--host-version N] [--trace]\n"
                 "  plays the script's steps (editor events, opening and saving files) and prints\n"
                 "  each step, the notifications sent and the History after it.\n"
                 "  --output DIR    folder for the files the script writes (default: a new temporary folder)\n"
                 "  --settings DIR  the editor's settings folder (default: in the user's config folder)\n"
                 "  --bundle PATH   the plug-in bundle (default: ORVELLA_BUNDLE, else the installed Orvella.plugin)\n"
                 "  --no-bundle     the editor alone\n"
                 "  --host-version N  the editor release the application reports (8, 9 or 10; default 10)\n"
                 "  --trace         the product's diagnostics too\n"
                 "   or: orvella-host window [IMAGE ...] (orvella-host window --help for its options)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Large buffers take pages of their own, which go back to the system when freed. By default
    // the C library raises that threshold after the first large free, and the buffers of a long
    // filter then stay in the heap once they are gone.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // "orvella-host window ...": the editor on the screen, with a Qt application of its own.
    if (argc >= 2 && std::string(argv[1]) == "window")
        return Host::Program::CWindowMode::Main(argc, argv);

    // The product makes its own Qt application; the editor holds none. Without a display it draws
    // nowhere.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Number texts written to files and printed keep the C conventions.
    std::setlocale(LC_NUMERIC, "C");

    QStringList arguments;
    for (int at = 0; at < argc; ++at)
        arguments.append(QString::fromLocal8Bit(argv[at]));
    if (arguments.size() < 3 || arguments.at(1) != "run")
        return Usage();
    QString script = arguments.at(2);
    QString output;
    QString settings;
    Host::Program::CEditorSession::SOptions bundle;
    int hostVersion = Host::CHostApplication::kDefaultMajorVersion;
    for (int at = 3; at < arguments.size(); ++at)
    {
        bool const hasValue = at + 1 < arguments.size();
        if (arguments.at(at) == "--output" && hasValue)
            output = arguments.at(++at);
        else if (arguments.at(at) == "--settings" && hasValue)
            settings = arguments.at(++at);
        else if (arguments.at(at) == "--bundle" && hasValue && !bundle.noBundle)
            bundle.bundle = arguments.at(++at).toStdString();
        else if (arguments.at(at) == "--no-bundle" && bundle.bundle.empty())
            bundle.noBundle = true;
        else if (arguments.at(at) == "--trace")
            bundle.trace = true;
        else if (arguments.at(at) == "--host-version" && hasValue)
        {
            bool number = false;
            hostVersion = arguments.at(++at).toInt(&number);
            if (!number || hostVersion < 8 || hostVersion > 10)
                return Usage();
        }
        else
            return Usage();
    }

    Host::Program::CQtMessageLog const messages(bundle.trace);

    // A write past the file-size limit fails and is reported like a full disk, and the save that
    // made it removes its temporary file, instead of the process ending halfway through.
    std::signal(SIGXFSZ, SIG_IGN);
    // Interrupted or terminated while saving, it removes the save's temporary file on its way out.
    RezIvur::BTemporaryFiles::DeleteOnTermination();

    bool const madeOutput = output.isEmpty();
    if (output.isEmpty())
    {
        // A new folder of its own, kept after the run for the files the script wrote.
        QTemporaryDir temporary(QDir::tempPath() + "/orvella-host-XXXXXX");
        temporary.setAutoRemove(false);
        if (!temporary.isValid())
        {
            std::cerr << "orvella-host: cannot make a temporary output folder\n";
            return 1;
        }
        output = temporary.path();
    }
    if (!QDir().mkpath(output))
    {
        std::cerr << "orvella-host: cannot make the output folder " << output.toStdString() << "\n";
        return 1;
    }
    if (settings.isEmpty())
        settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orvella/orvella-host";
    if (!QDir().mkpath(settings))
    {
        std::cerr << "orvella-host: cannot make the settings folder " << settings.toStdString() << "\n";
        return 1;
    }

    Host::CHostEditor engine;
    if (!engine.UseSettingsFolder(settings.toStdString()))
        std::cerr << "orvella-host: the settings in " << settings.toStdString() << " could not be read; starting without them\n";
    engine.Application().SetVersion(hostVersion, 0);
    // The editor's windows and menus exist before any plug-in starts: its command handler is the
    // last one a command reaches, after the hooks the plug-ins install.
    Host::CHostDocumentWindows windows(engine.Documents());
    Host::CEditorCommands commands(engine);
    // Files the product asks the system to open with the editor come to the editor itself; its
    // scripts wait for the player.
    Host::Program::CEditorLauncher launcher(engine);
    // The editor's loop goes on under the product's modal dialogs.
    Host::Program::CDialogIdleCalls const dialogIdleCalls(engine);
    Host::Program::CEditorSession session(engine, std::cout, std::cerr);
    if (!session.Open(bundle))
    {
        if (madeOutput)
            QDir().rmdir(output);
        return 1;
    }
    Host::Program::CScriptPlayer player(engine, std::cout, std::cerr);
    player.SetSteps(session.Steps());
    player.SetEditorCommands(&commands);
    launcher.SetScriptRunner([&player](std::string const& path) { return player.PlayEditorScript(path); });
    Host::Program::CScriptPlayer::EResult const result = player.Run(script.toStdString(), QDir(output).absolutePath().toStdString());
    // At quit, also after a failed step.
    session.Close();
    launcher.SetScriptRunner(nullptr);
    // A script that was never played wrote nothing: its new folder goes (only while empty).
    if (madeOutput && result == Host::Program::CScriptPlayer::eBadScript)
        QDir().rmdir(output);
    return result;
}
