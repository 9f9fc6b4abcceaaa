#pragma once

#include <QApplication>

namespace Common::GUI
{

class CParentWindow;

// The one Qt application of the bundle. It does not live as long as the host: it is created when a
// dialog or message box needs it and destroyed when that need ends, through two callbacks that the
// plug-in start-up registers. Its event delivery is the last catch site of every Qt event handler
// of the product, and copies a message box's texts on Control+C.
class CApplication : public QApplication
{
    Q_OBJECT
public:
    using CreateFunction = CApplication* (*)();
    using KillFunction = void (*)(bool);

    CApplication();
    ~CApplication() override;

    // Without registered callbacks a plain CApplication is created and deleted.
    static void RegisterCallbacks(CreateFunction create, KillFunction kill);
    // The application, created through the create callback when no Qt application exists; null
    // when the Qt application in place is not one of ours.
    static CApplication* Get();
    static void KillInstance(bool value);
    static bool Exists() { return QCoreApplication::instance() != nullptr; }

    CParentWindow* GetParentWindow() const { return m_parentWindow; }

    // Processes pending events (at most 1 ms of them when limited is true), unless processing is
    // running already or has been switched off.
    void ProcessEvents(bool limited);
    void EnableProcessEvents(bool enable) { m_processEventsEnabled = enable; }
    // Pending events of whichever Qt application runs, ours or the editor's own, so that windows
    // repaint while long work runs on the main thread. The user's input waits unless userInput is
    // set (a modal window then keeps it from the others). Does nothing without an application, while
    // processing runs already or when our application has it switched off.
    static void ProcessPendingEvents(bool userInput);

    bool notify(QObject* receiver, QEvent* event) override;

    // The argument count and vector handed to Qt; both outlive every application.
    static int& ArgumentCount();
    static char** ArgumentVector();

private:
    static void CopyActiveMessageBoxTexts(QEvent* event);
    static CApplication* CreateDefault();
    static void KillDefault(bool value);

    static inline CreateFunction s_pCreateInstance = nullptr;
    static inline KillFunction s_pKillInstance = nullptr;
    static inline bool s_isProcessingEvents = false;

    bool m_processEventsEnabled;
    CParentWindow* m_parentWindow;
};

} // namespace Common::GUI
