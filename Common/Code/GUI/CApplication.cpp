/*
 * Creates and destroys the Qt application on demand, pumps its pending events and guards the
 * delivery of each one. Get() and KillInstance() go through the registered functions, or through
 * the defaults when none are set, so RegisterCallbacks() has to run before the first Get() to
 * influence how the application is made. Both event pumps share one static flag, so neither can
 * start inside the other. Events dispatched by Qt pass through notify(), which looks for the copy
 * shortcut first, then delivers, and reports what a handler throws.
 */
#include "Common/Code/GUI/CApplication.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

#include "Common/Code/GUI/CErrorFunnel.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"

namespace Common::GUI
{
namespace
{
constexpr int kKeyUpperC = 0x43;
constexpr int kKeyLowerC = 0x63;

bool IsCopyKeyPress(QEvent const* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto const* const key = static_cast<QKeyEvent const*>(event);
    // The modifiers must be Control alone, so Control+Shift+C does not count, nor does the
    // shortcut while a mouse button is held.
    return (key->key() == kKeyUpperC || key->key() == kKeyLowerC) &&
           key->modifiers() == Qt::ControlModifier && QGuiApplication::mouseButtons() == Qt::NoButton;
}
} // namespace

CApplication::CApplication()
    : QApplication(ArgumentCount(), ArgumentVector()), m_processEventsEnabled(true),
      m_parentWindow(new CParentWindow())
{
}

CApplication::~CApplication()
{
    // Done in the body because the QApplication base is still alive here; it is destroyed only
    // after the body ends.
    delete m_parentWindow;
    m_parentWindow = nullptr;
}

int& CApplication::ArgumentCount()
{
    // Qt keeps references to both for the application's whole life and needs a program name.
    static int count = 1;
    // Qt takes the count by reference and may lower it while parsing, so each new application
    // starts again from 1.
    count = 1;
    return count;
}

char** CApplication::ArgumentVector()
{
    static char programName[] = "Orvella";
    static char* vector[] = {programName, nullptr};
    return vector;
}

void CApplication::RegisterCallbacks(CreateFunction create, KillFunction kill)
{
    s_pCreateInstance = create;
    s_pKillInstance = kill;
}

CApplication* CApplication::Get()
{
    // The created pointer is ignored and the instance read again below, so a foreign Qt
    // application yields null from the cast.
    if (!QCoreApplication::instance())
        (s_pCreateInstance ? s_pCreateInstance : &CreateDefault)();
    return qobject_cast<CApplication*>(QCoreApplication::instance());
}

void CApplication::KillInstance(bool value)
{
    (s_pKillInstance ? s_pKillInstance : &KillDefault)(value);
}

CApplication* CApplication::CreateDefault()
{
    // The pointer needs no keeping: the Qt constructor registers the object as
    // QCoreApplication::instance(), where KillDefault() finds it.
    return new CApplication();
}

void CApplication::KillDefault(bool)
{
    delete QCoreApplication::instance();
}

void CApplication::ProcessEvents(bool limited)
{
    if (s_isProcessingEvents || !m_processEventsEnabled)
        return;
    // Clearing the flag in a destructor also covers an exception; otherwise a single throw would
    // block event processing from then on.
    struct SProcessingFlag
    {
        SProcessingFlag() { s_isProcessingEvents = true; }
        ~SProcessingFlag() { s_isProcessingEvents = false; }
    } const processing;
    if (limited)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    else
        QCoreApplication::processEvents();
}

void CApplication::ProcessPendingEvents(bool userInput)
{
    QCoreApplication* const instance = QCoreApplication::instance();
    if (instance == nullptr || s_isProcessingEvents)
        return;
    // The on/off switch belongs to our class, so it is consulted only when the cast succeeds; a
    // foreign application is pumped regardless.
    auto* const ours = qobject_cast<CApplication*>(instance);
    if (ours != nullptr && !ours->m_processEventsEnabled)
        return;
    struct SProcessingFlag
    {
        SProcessingFlag() { s_isProcessingEvents = true; }
        ~SProcessingFlag() { s_isProcessingEvents = false; }
    } const processing;
    QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

bool CApplication::notify(QObject* receiver, QEvent* event)
{
    try
    {
        CopyActiveMessageBoxTexts(event);
        return QApplication::notify(receiver, event);
    }
    catch (...)
    {
        CErrorFunnel::ReportCurrentException();
        // Reports the event as handled, since the exception cut its delivery short.
        return true;
    }
}

void CApplication::CopyActiveMessageBoxTexts(QEvent* event)
{
    if (!IsCopyKeyPress(event))
        return;
    QWidget* const window = QApplication::activeWindow();
    if (!window || !(qobject_cast<QMessageBox*>(window) || dynamic_cast<CMessageBox*>(window)))
        return;
    QString text;
    // Each label adds a newline before its text, so labels "A" and "B" give "\nA\nB", and a label
    // without text leaves an empty line.
    for (QLabel const* label : window->findChildren<QLabel*>())
        text += QLatin1Char('\n') + label->text();
    QApplication::clipboard()->setText(text);
}

} // namespace Common::GUI
