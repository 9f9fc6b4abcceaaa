/*
 * Keeps the engine's idle notifiers called while a modal window is up. An event filter on the
 * application notes windows as they are shown modally and starts a timer. Each tick first prunes
 * that list, then either notifies the engine or, with nothing left, stops the timer until the next
 * modal window shows. The static pointer to the current watcher lets Qt's start-up routine reach
 * it.
 */
#include "Host/Program/CDialogIdleCalls.h"

#include "Host/Engine/CHostEngine.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace Host::Program
{

CDialogIdleCalls::CDialogIdleCalls(CHostEngine& engine) : m_engine(engine)
{
    s_current = this;
    // Qt keeps its start-up routines for good: the routine asks for the watcher alive at the time.
    static bool const s_routineAdded = [] {
        qAddPreRoutine(&CDialogIdleCalls::WatchNewApplication);
        return true;
    }();
    (void)s_routineAdded;
    // An application that exists already is watched at once. Installing the same filter twice
    // leaves it installed once.
    if (QCoreApplication::instance() != nullptr)
        Watch();
}

CDialogIdleCalls::~CDialogIdleCalls()
{
    // A watcher made later may have taken the pointer over, so only its holder clears it.
    if (s_current == this)
        s_current = nullptr;
    if (QCoreApplication* const application = QCoreApplication::instance())
        application->removeEventFilter(this);
    // The pointer is null if the application has already deleted the timer, and deleting null does
    // nothing.
    delete m_timer.data();
}

void CDialogIdleCalls::WatchNewApplication()
{
    if (s_current != nullptr)
        s_current->Watch();
}

void CDialogIdleCalls::Watch()
{
    m_modal.clear();
    QCoreApplication::instance()->installEventFilter(this);
}

bool CDialogIdleCalls::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends Show to widgets as well as to their native windows; the window type test also makes
    // the cast below valid.
    if (event->type() != QEvent::Show || !watched->isWindowType())
        return false;
    auto* const window = static_cast<QWindow*>(watched);
    if (window->modality() == Qt::NonModal)
        return false;
    // A window shown twice is listed twice, which does no harm: only whether the list is empty
    // counts.
    m_modal.emplace_back(window);
    if (m_timer.isNull())
    {
        // The application owns the timer: it goes with the application it ticks in.
        m_timer = new QTimer(QCoreApplication::instance());
        m_timer->setInterval(kIntervalMs);
        QObject::connect(m_timer.data(), &QTimer::timeout, this, [this] { Tick(); });
    }
    if (!m_timer->isActive())
        m_timer->start();
    return false;
}

bool CDialogIdleCalls::AnyModalShown()
{
    m_modal.erase(std::remove_if(m_modal.begin(), m_modal.end(),
                                 [](QPointer<QWindow> const& window) {
                                     return window.isNull() || !window->isVisible() || window->modality() == Qt::NonModal;
                                 }),
                  m_modal.end());
    return !m_modal.empty();
}

void CDialogIdleCalls::Tick()
{
    if (!AnyModalShown())
    {
        m_timer->stop();
        return;
    }
    ++m_calls;
    m_engine.NotifyIdle();
}

} // namespace Host::Program
