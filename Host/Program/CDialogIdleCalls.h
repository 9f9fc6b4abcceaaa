#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace Host
{
class CHostEngine;
}

namespace Host::Program
{

// The editor's idle calls under the product's modal dialogs: the editor's own loop goes on while a
// plug-in's modal window runs, so its idle notifiers keep being called, every kIntervalMs, for as
// long as a modal window is shown. It watches every Qt application made while it lives (the
// product makes its own); the loop's waiting work (CHostEngine::RunAtNextIdle) is not run there.
class CDialogIdleCalls : public QObject
{
public:
    static constexpr int kIntervalMs = 100;

    explicit CDialogIdleCalls(CHostEngine& engine);
    ~CDialogIdleCalls() override;
    CDialogIdleCalls(CDialogIdleCalls const&) = delete;
    CDialogIdleCalls& operator=(CDialogIdleCalls const&) = delete;

    // The idle calls made under modal windows so far.
    int Calls() const { return m_calls; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Called by each new Qt application.
    static void WatchNewApplication();
    void Watch();
    void Tick();
    // Drops the windows no longer shown modally; false when none is left.
    bool AnyModalShown();

    CHostEngine& m_engine;
    std::vector<QPointer<QWindow>> m_modal;
    QPointer<QTimer> m_timer;
    int m_calls = 0;

    static inline CDialogIdleCalls* s_current = nullptr;
};

} // namespace Host::Program
