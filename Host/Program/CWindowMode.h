#pragma once

#include <QString>
#include <QStringList>

namespace Host::Program
{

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
        int hostVersion = 0;
    };

    // The options after "window"; false (with the reason) for a command line it does not take.
    static bool Parse(QStringList const& arguments, SOptions& options, QString& error);
    static int Usage();
    // The whole run; the program's exit code.
    static int Main(int argc, char** argv);
    static int Run(int argc, char** argv, SOptions const& options);
};

} // namespace Host::Program
