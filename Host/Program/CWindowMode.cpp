/*
 * Runs the editor in a window: it sets up the engine, the plug-in bundle and the window, opens the
 * images, plays a script, and then either saves a screenshot and ends or enters the event loop for
 * a person. Main reads the arguments and Run does the rest, with its parts as local variables.
 * Those parts hold references and callbacks to one another, so the order of declaration matters:
 * locals are destroyed in reverse. An idle timer drives the plug-ins whenever events are
 * processed, during a script as well as in the loop.
 */
#include "Host/Program/CWindowMode.h"

#include "Host/ADM/CADMResourceFiles.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CEditorCommands.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CValue.h"
#include "Host/Program/CEditorLauncher.h"
#include "Host/Program/CEditorSession.h"
#include "Host/Program/CPaletteSteps.h"
#include "Host/Program/CPersonSteps.h"
#include "Host/Program/CQtMessageLog.h"
#include "Host/Program/CScriptPlayer.h"
#include "Host/Window/CADMWindows.h"
#include "Host/Window/CDialogQuestions.h"
#include "Host/Window/CDocumentSubWindow.h"
#include "Host/Window/CDocumentView.h"
#include "Host/Window/CEditorWindow.h"
#include "Host/Window/CWindowApplication.h"
#include "Host/Window/CWindowCommands.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BTemporaryFiles.h"

#include <QAction>
#include <QDir>
#include <QJsonObject>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <csignal>
#include <iostream>
#include <sstream>
#include <vector>

namespace Host::Program
{

namespace
{

// The editor's idle calls while the person works.
constexpr int kIdleInterval = 100;
// Each idle call runs at most one script the editor was asked to open.
constexpr int kMostIdleCallsBeforeScreenshot = 16;

// The state is recognised by its wording, so this text must stay the same as the one the launcher
// writes in its requests.
bool HasWaitingScript(CEditorLauncher const& launcher)
{
    for (CEditorLauncher::SRequest const& request : launcher.Requests())
        if (request.status == "script waits")
            return true;
    return false;
}
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 860;

// The main window with the dialog manager's palettes where they float over it (each a window of its
// own) and the open menus, on a picture grown to take them all. Prints where each document's pixels
// are in it.
QImage Screenshot(Window::CEditorWindow& window, Window::CADMWindows const& palettes, CHostEngine& engine, std::ostream& out,
                  std::vector<QMenu*> const& menus = {})
{
    // Geometry here is in screen coordinates, for the window, the palettes and the open menus
    // alike, so their rectangles can be united. The window's frame is not part of it.
    QRect area = window.geometry();
    for (QMenu const* menu : menus)
        area |= menu->geometry();
    // The visible palettes are noted while they are measured, so those drawn below are the ones
    // the picture was sized for.
    std::vector<Window::CADMDialogView*> shown;
    for (Window::CADMDialogView* view : palettes.Views())
        if (view->isVisible())
        {
            shown.push_back(view);
            area |= view->geometry();
        }
    QImage picture(area.size(), QImage::Format_RGB32);
    // Grey shows where the united rectangle is covered by neither the window, a palette nor a
    // menu.
    picture.fill(QColor(0x50, 0x50, 0x50));
    QPainter painter(&picture);
    // Taking away the corner of the area turns screen positions into picture positions. With the
    // window at 100,80 and a palette at 60,90, the area begins at 60,80; the window is drawn at
    // 40,0 and the palette at 0,10.
    QPoint const windowAt = window.geometry().topLeft() - area.topLeft();
    painter.drawImage(windowAt, window.grab().toImage());
    for (Window::CADMDialogView* view : shown)
    {
        QPoint const at = view->geometry().topLeft() - area.topLeft();
        painter.drawImage(at, view->grab().toImage());
        // A view whose dialog is not found is still drawn, and is printed with the ID 0.
        _Opaque_ADMDialog const* dialog = engine.ADM().FindDialog(view->Dialog());
        out << "palette " << (dialog != nullptr ? dialog->id : 0) << " shown at " << at.x() << "," << at.y() << ": " << view->width() << " x "
            << view->height() << "\n";
    }
    // Menus are painted last so that they lie over the window and the palettes, each submenu after
    // the menu it came from.
    for (QMenu* menu : menus)
        painter.drawImage(menu->geometry().topLeft() - area.topLeft(), menu->grab().toImage());
    painter.end();
    // Nothing is drawn from here on: the lines printed let a reader of the picture find a
    // document's pixels in it. Documents with no window, or a minimized one, are passed over.
    for (int32_t const id : engine.Documents().IDs())
    {
        Window::CDocumentSubWindow const* sub = window.SubWindowOf(id);
        if (sub == nullptr || sub->isMinimized())
            continue;
        Window::CDocumentView const* view = sub->View();
        // The part of the view that its scroll area lets through, in the view's own coordinates. A
        // view of 1000 x 800 scrolled by 200,100 in a viewport of 600 x 400 gives the rectangle at
        // 200,100 of 600 x 400. The intersection cuts it down when the view is smaller than the
        // viewport.
        QRect const visible = QRect(QPoint(0, 0), view->size()) & QRect(view->mapFrom(sub->Scroller()->viewport(), QPoint(0, 0)), sub->Scroller()->viewport()->size());
        // mapTo gives a place in the window, and the window itself may not begin at the picture's
        // corner, hence the shift.
        QPoint const at = view->mapTo(&window, visible.topLeft()) + windowAt;
        QPoint const pixel = view->ToDocument(visible.topLeft());
        out << "document " << id << " shows pixels from " << pixel.x() << "," << pixel.y() << " at " << at.x() << "," << at.y() << ": "
            << visible.width() << " x " << visible.height() << " at " << view->Zoom() * 100.0 << " %\n";
    }
    return picture;
}

// Opens the menus of the titles one inside the other, from the menu bar's; empty with the reason in
// `error` when a title names none.
std::vector<QMenu*> OpenMenus(Window::CEditorWindow& window, std::vector<std::string> const& titles, std::string& error)
{
    // With no titles the result is empty and the error untouched, so a caller must look at the
    // titles to tell that from a failure.
    std::vector<QMenu*> opened;
    QList<QAction*> items = window.menuBar()->actions();
    QPoint at;
    for (std::string const& title : titles)
    {
        // Menu texts carry "&" before their shortcut letter, so "&File" has to match "File". The
        // mark is removed from a copy of the text. An item without a menu is never a match, and of
        // two with the same title the last is taken.
        QAction* found = nullptr;
        for (QAction* item : items)
            if (item->menu() != nullptr && item->text().remove(QLatin1Char('&')).toStdString() == title)
                found = item;
        if (found == nullptr)
        {
            // Menus opened for the earlier titles are closed again, so a failure leaves none of
            // them on the screen.
            for (QMenu* menu : opened)
                menu->hide();
            error = "no menu \"" + title + "\" there";
            return {};
        }
        // The first menu drops from below its title in the bar, and each further one opens at the
        // right of its entry in the menu before.
        if (opened.empty())
            at = window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(found).bottomLeft());
        else
        {
            opened.back()->setActiveAction(found);
            at = opened.back()->mapToGlobal(opened.back()->actionGeometry(found).topRight());
        }
        QMenu* const menu = found->menu();
        // popup returns at once, where exec would wait for a pick and the picture could not be
        // taken.
        menu->popup(at);
        opened.push_back(menu);
        // Read after the menu opens, so that one filled in as it is about to show has its entries.
        items = menu->actions();
    }
    return opened;
}

// A folder that already exists counts as made, and absent parent folders are made too.
bool MakeFolder(QString const& folder, char const* what)
{
    if (QDir().mkpath(folder))
        return true;
    std::cerr << "orvella-host: cannot make the " << what << " " << folder.toStdString() << "\n";
    return false;
}

} // namespace

// Needs the bundle opened already and must come before the window rebuilds its menus. The actions
// keep references to the session, the engine and the stream, which must live as long as the items
// can be picked.
void CWindowMode::AddPluginItems(Window::CWindowCommands& commands, CEditorSession& session, CHostEngine& engine, std::ostream& out)
{
    Loader::CBundleLoader* bundle = session.Bundle();
    if (bundle == nullptr || session.Sequence() == nullptr)
        return;
    for (Loader::CBundleLoader::SPlugin const& plugin : bundle->Plugins())
    {
        Loader::CBundleManifest::SPlugin const& row = plugin.row;
        bool const automation = row.protocol == Loader::CBundleManifest::EProtocol::eAutomation;
        // A plug-in that starts with the editor and names no menu has no item (the Listener).
        if (row.hidden || row.protocol == Loader::CBundleManifest::EProtocol::eSelection || (automation && row.startup && row.menu.empty()))
            continue;
        // A plug-in that names no menu gets the usual place for its protocol; ">" parts a menu
        // from its submenu.
        std::string const menu = !row.menu.empty() ? row.menu : (automation ? "File>Automate" : "Filter");
        // The actions below keep their own copy of the name, so they do not depend on the bundle's
        // row.
        std::string const name = row.name;
        std::string const title = !row.title.empty() ? row.title : row.name;
        if (automation)
            commands.AddPluginItem(menu, title, false, [&session, &out, name] {
                // An automation plug-in is called by name through the session's sequence, while a
                // filter below is played as an event of the engine.
                PIResult result = 0;
                std::string recorded;
                int32_t option = 0;
                session.Sequence()->DoIt(name, result, recorded, option);
                out << "plugin " << name << " from its menu item: " << result << "\n";
                return result;
            });
        else
        {
            // A filter has either a fixed event code or a string ID, which is turned into a code
            // here so that the action only needs the number.
            PIFourCC const event = row.eventCode ? *row.eventCode : engine.StringIds().Add(row.eventStringId);
            commands.AddPluginItem(menu, title, true, [&engine, &out, event, name] {
                PIResult const result = engine.Play(event, nullptr, 0);
                out << "filter " << name << " from its menu item: " << result << "\n";
                return result;
            });
        }
    }
}

// Returns the exit code for wrong arguments, so Main can end with it directly.
int CWindowMode::Usage()
{
    std::cerr << "usage: orvella-host window [IMAGE ...] [--bundle PATH | --no-bundle] [--settings DIR]\n"
                 "                   [--script FILE [--output DIR]] [--screenshot FILE] [--host-version N] [--trace]\n"
                 "  shows the editor's window with the images open; a person edits them there.\n"
                 "  --script FILE      plays the script in the window first (--output: its output folder)\n"
                 "                   [--person FILE]\n"
                 "  --screenshot FILE  saves a picture of the window (PNG) after the script, then quits\n"
                 "  --person FILE      then takes a person's steps (palette picks, menu picks, answers to windows)\n";
    return 2;
}

// Options and images may be mixed in any order; whatever does not begin with "--" and is not an
// option's value is an image.
bool CWindowMode::Parse(QStringList const& arguments, SOptions& options, QString& error)
{
    for (int at = 0; at < arguments.size(); ++at)
    {
        QString const& argument = arguments.at(at);
        // An option that needs a value but stands last matches none of its branches and falls to
        // the "--" one, so a lone "--script" ends as an option it does not know. The same test
        // stops "--bundle" after "--no-bundle", and the other way round.
        bool const hasValue = at + 1 < arguments.size();
        if (argument == "--bundle" && hasValue && !options.noBundle)
            options.bundle = arguments.at(++at);
        else if (argument == "--no-bundle" && options.bundle.isEmpty())
            options.noBundle = true;
        else if (argument == "--settings" && hasValue)
            options.settings = arguments.at(++at);
        else if (argument == "--script" && hasValue)
            options.script = arguments.at(++at);
        else if (argument == "--output" && hasValue)
            options.output = arguments.at(++at);
        else if (argument == "--screenshot" && hasValue)
            options.screenshot = arguments.at(++at);
        else if (argument == "--person" && hasValue)
            options.person = arguments.at(++at);
        else if (argument == "--trace")
            options.trace = true;
        else if (argument == "--host-version" && hasValue)
        {
            bool number = false;
            // The flag tells a text that is no number from a real one. In the options 0 stands for
            // no version asked for, and Run then takes the default.
            options.hostVersion = arguments.at(++at).toInt(&number);
            if (!number || options.hostVersion < 8 || options.hostVersion > 10)
            {
                error = "--host-version is 8, 9 or 10";
                return false;
            }
        }
        else if (argument.startsWith("--"))
        {
            error = "an option it does not know: " + argument;
            return false;
        }
        else
            options.images.append(argument);
    }
    return true;
}

int CWindowMode::Main(int argc, char** argv)
{
    QStringList arguments;
    // The first two entries, the program and the word that chose this mode, are not options.
    for (int at = 2; at < argc; ++at)
        arguments.append(QString::fromLocal8Bit(argv[at]));
    SOptions options;
    QString error;
    if (!Parse(arguments, options, error))
    {
        std::cerr << "orvella-host: " << error.toStdString() << "\n";
        return Usage();
    }
    return Run(argc, argv, options);
}

int CWindowMode::Run(int argc, char** argv, SOptions const& options)
{
    // Declared before the application and so destroyed after it, which keeps the log in place for
    // Qt's messages from start to end.
    CQtMessageLog const messages(options.trace);
    // Made before the bundle starts: the product finds an application in place and uses it.
    Window::CWindowApplication application(argc, argv);
    // Number texts written to files and printed keep the C conventions (Qt took the user's).
    std::setlocale(LC_NUMERIC, "C");
    // With the signal ignored, a write beyond the file size limit fails with an error that can be
    // reported instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    RezIvur::BTemporaryFiles::DeleteOnTermination();

    QString settings = options.settings;
    if (settings.isEmpty())
        settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orvella/orvella-host";
    if (!MakeFolder(settings, "settings folder"))
        return 1;

    CHostEditor engine;
    // Settings that cannot be read are not fatal, unlike a settings folder that cannot be made.
    if (!engine.UseSettingsFolder(settings.toStdString()))
        std::cerr << "orvella-host: the settings in " << settings.toStdString() << " could not be read; starting without them\n";
    engine.Application().SetVersion(options.hostVersion != 0 ? options.hostVersion : CHostApplication::kDefaultMajorVersion, 0);
    // The editor's windows, menus and command handlers exist before any plug-in starts.
    CHostDocumentWindows windows(engine.Documents());
    CEditorCommands commands(engine);
    Window::CDialogQuestions questions;
    Window::CWindowCommands windowCommands(engine, questions);
    // Files and scripts the product asks the system to open with the editor come to the editor, as
    // in a run; its start-up registration scripts among them.
    CEditorLauncher launcher(engine);
    // Declared after the engine, the windows and the commands, so the session goes before them on
    // every way out.
    CEditorSession session(engine, std::cout, std::cerr);
    CEditorSession::SOptions bundle;
    bundle.bundle = options.bundle.toStdString();
    bundle.noBundle = options.noBundle;
    bundle.trace = options.trace;
    if (!session.Open(bundle))
        return 1;
    CScriptPlayer player(engine, std::cout, std::cerr);
    player.SetSteps(session.Steps());
    player.SetEditorCommands(&commands);
    launcher.SetScriptRunner([&player](std::string const& path) { return player.PlayEditorScript(path); });
    // The launcher outlives the player, yet its runner holds a reference to the player. Declared
    // after the player, this guard is destroyed first and takes the runner away, on an early
    // return too.
    struct SLauncherRelease
    {
        CEditorLauncher& launcher;
        ~SLauncherRelease() { launcher.SetScriptRunner(nullptr); }
    } const releaseLauncher{launcher};

    Window::CEditorWindow window(engine, windows, windowCommands, commands);
    // The questions exist before the window, because the window's commands need them, so their
    // parent can only be given now.
    questions.SetParent(&window);
    // The dialog manager's palettes float beside the documents, drawn with the bundle's pictures.
    std::string const resources = session.Bundle() != nullptr ? CADMResourceFiles::BundleResources(session.Bundle()->BundlePath()) : std::string();
    Window::CADMWindows palettes(engine.ADM(),
                                 [resources](int32_t id, std::string const&) {
                                     // Picture 128 is looked for as PICT/128.png below the
                                     // resources folder. The folder's text is copied into the
                                     // callback, and without a bundle the answer is an empty path.
                                     return resources.empty() ? std::string() : resources + "PICT/" + std::to_string(id) + ".png";
                                 },
                                 &window);
    // The items must be known before the menus are rebuilt on the next line, or they would not be
    // in them.
    AddPluginItems(windowCommands, session, engine, std::cout);
    window.RebuildMenus();
    // The session is closed while the window and the engine still exist, and only then is the loop
    // told to end.
    window.SetQuitHandler([&session, &application] {
        session.Close();
        // The person has agreed to quit: no window may hold the program open (quit() lets a window
        // that refuses to close keep it running with nothing shown).
        application.exit(0);
    });
    window.resize(kDefaultWidth, kDefaultHeight);
    window.show();
    player.SetWindowPicture([&window, &palettes, &engine](std::string const& path, std::vector<std::string> const& titles, std::string& error) {
        // The window and the palettes are brought up to date and pending events handled before the
        // menus open, since menu places are measured from what is laid out then.
        window.Refresh();
        palettes.Refresh();
        QCoreApplication::processEvents();
        std::vector<QMenu*> const menus = OpenMenus(window, titles, error);
        // An empty list is a failure only when titles were asked for; a picture without menus is
        // an ordinary one.
        if (menus.empty() && !titles.empty())
            return false;
        QCoreApplication::processEvents();
        // The places Screenshot prints go to this local stream, which keeps them out of the
        // script's own output.
        std::ostringstream where;
        bool const written = Screenshot(window, palettes, engine, where, menus).save(QString::fromStdString(path), "PNG");
        // Closed from the innermost outwards, whether or not the file was written.
        for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu)
            (*menu)->hide();
        if (!written)
            error = "cannot write it";
        return written;
    });
    // The loop's idle call waits while a plug-in call or a play runs: long work that lets the
    // window repaint must not have a script, a palette pick or a waiting task start inside it.
    auto const runIdle = [&session, &engine] {
        if (engine.IsPlaying() || (session.Sequence() != nullptr && session.Sequence()->IsCalling()))
            return;
        // One of the two is called, not both: the sequence where a bundle gives one, else the
        // engine itself.
        if (session.Sequence() != nullptr)
            session.Sequence()->Idle();
        else
            engine.RunIdle();
    };
    // Declared after all that runIdle uses, so the timer is gone before any of it. It fires only
    // while events are processed, which includes the processEvents calls during a script.
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, &window, runIdle);
    idle.start(kIdleInterval);

    int result = 0;
    for (QString const& image : options.images)
    {
        // The path is made absolute because a relative one is meant from the current folder.
        // Opening goes through the same played event as a script's open step would, and an image
        // that fails does not keep the next from being opened.
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Alias(QFileInfo(image).absoluteFilePath().toStdString()));
        if (PIResult const code = engine.Play('Opn ', &descriptor, kPIDialogSilent))
        {
            std::cerr << "orvella-host: cannot open " << image.toStdString() << " (" << code << ")\n";
            result = 1;
        }
    }
    if (!options.script.isEmpty())
    {
        QString output = options.output;
        if (output.isEmpty())
        {
            // Automatic removal is off because this object ends with the block, while the script
            // still has to write into the folder and the person to find the files afterwards.
            QTemporaryDir temporary(QDir::tempPath() + "/orvella-host-XXXXXX");
            temporary.setAutoRemove(false);
            output = temporary.path();
        }
        if (!MakeFolder(output, "output folder"))
            return 1;
        // Shown while it plays, as a person would see it.
        QCoreApplication::processEvents();
        // The player's result serves as the exit code: 0 when done, 1 for a failed step, 2 for a
        // script it cannot use.
        result = player.Run(options.script.toStdString(), QDir(output).absolutePath().toStdString());
    }
    window.Refresh();
    palettes.Refresh();
    // The event loop is not entered in this mode, so idle calls are made by hand. With three
    // scripts waiting and one run per call, three calls are enough; the limit of 16 ends the wait
    // if a script never leaves that state.
    if (!options.screenshot.isEmpty())
    {
        // The picture shows the editor after the scripts it was asked to run at its idle calls.
        for (int calls = 0; calls < kMostIdleCallsBeforeScreenshot && HasWaitingScript(launcher); ++calls)
            runIdle();
        QCoreApplication::processEvents();
        // Scripts run at those idle calls may have changed documents and palettes, so both are
        // refreshed again and the resulting events handled before the picture is taken.
        window.Refresh();
        palettes.Refresh();
        QCoreApplication::processEvents();
        if (!Screenshot(window, palettes, engine, std::cout).save(options.screenshot, "PNG"))
        {
            std::cerr << "orvella-host: cannot write the screenshot " << options.screenshot.toStdString() << "\n";
            result = 1;
        }
        else
            std::cout << "screenshot " << options.screenshot.toStdString() << "\n";
        // This way out comes before the person's steps are loaded, so they are not taken together
        // with a screenshot.
        window.QuitLettingChangesGo();
        return result;
    }
    // From here on a person answers what the product asks.
    session.SetInteractive(true);
    // Declared before the person's steps, whose callback refers to it, and so destroyed after
    // them.
    CPaletteSteps paletteSteps(engine);
    CPersonSteps person(
        [&window](QStringList const& path) {
            // The last title is the item and the rest name its menu: "Filter", "Blur", "Soften"
            // becomes the item "Soften" in "Filter>Blur". The path must hold at least one title,
            // as takeLast needs one to take.
            QStringList menus = path;
            QString const item = menus.takeLast();
            QAction* const action = window.Action(menus.join('>').toStdString(), item.toStdString());
            if (action == nullptr)
                return false;
            // Triggering the action runs the same handler as a pick with the mouse.
            action->trigger();
            return true;
        },
        [&paletteSteps](QJsonObject const& step, std::string& description) {
            PIResult code = 0;
            return paletteSteps.Play(step, description, code);
        },
        std::cout);
    if (!options.person.isEmpty())
    {
        std::string problem;
        // A file of steps that cannot be loaded ends the program before the loop starts, so the
        // window does not stay open waiting for steps that will not come.
        if (!person.Load(options.person, problem))
        {
            std::cerr << "orvella-host: " << problem << "\n";
            return 1;
        }
        person.Start();
    }
    // The quit handler ends the loop with 0, so a failure noted earlier stays the exit code; only
    // another code from the loop replaces it.
    if (int const ended = application.exec(); ended != 0)
        result = ended;
    window.QuitLettingChangesGo();
    return result;
}

} // namespace Host::Program
