#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

namespace Host
{
class CHostEngine;
namespace Window
{
class CWindowCommands;
}
} // namespace Host

namespace Host::Program
{

class CEditorSession;

// "orvella-host window [IMAGE ...]": the editor on the screen. The Qt application is made first,
// then the editor, its windows and menus, then the bundle is loaded and launched as a script run
// loads it; the images open as a script's open steps open them; a script may play before the person
// takes over, and a screenshot of the window may be taken after it (the program then quits).
// Quitting closes the open documents in order, then shuts the plug-ins down.
class CWindowMode
{
public:
    struct SOptions
    {
        QStringList images;
        QString bundle;
        bool noBundle = false;
        bool trace = false;
        QString settings;
        QString script;
        QString output;
        QString screenshot;
        // Steps a person takes once the window is theirs (CPersonSteps).
        QString person;
        int hostVersion = 0;
    };

    // The options after "window"; false (with the reason) for a command line it does not take.
    static bool Parse(QStringList const& arguments, SOptions& options, QString& error);
    static int Usage();
    // The whole run; the program's exit code.
    static int Main(int argc, char** argv);
    static int Run(int argc, char** argv, SOptions const& options);
    // The plug-ins of the session's bundle in the editor's menus: where the manifest places them,
    // else Filter for filters and File > Automate for automation plug-ins; hidden ones, selection
    // plug-ins and those starting with the editor without a menu of their own appear nowhere. A pick plays them as their menu item does.
    static void AddPluginItems(Window::CWindowCommands& commands, CEditorSession& session, CHostEngine& engine, std::ostream& out);
};

} // namespace Host::Program
