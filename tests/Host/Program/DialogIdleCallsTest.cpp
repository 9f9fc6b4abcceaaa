// The editor keeps calling its idle notifiers while a plug-in's modal window runs, and only then.

#include "Host/Editor/CHostEditor.h"
#include "Host/Program/CDialogIdleCalls.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace
{

int s_idleCalls = 0;

void CountIdle(PIFourCC, _ADsc*, int32_t, void*)
{
    ++s_idleCalls;
}

// Runs the application's loop for the time, as a dialog's modal loop does.
void RunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(DialogIdleCallsTest, ModalWindowsGetIdleCallsAndOtherWindowsNone)
{
    Host::CHostEditor engine;
    SPPlugin* const plugin = engine.AddPlugin("idle counter", "");
    engine.Notifiers().Add(plugin, engine.StringIds().Add("idle"), CountIdle, nullptr);
    bool waited = false;
    engine.RunAtNextIdle([&] { waited = true; });

    // The product makes its application after the editor started watching.
    Host::Program::CDialogIdleCalls const calls(engine);
    int argc = 1;
    char name[] = "editor";
    char* argv[] = {name, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);

    QWindow palette;
    palette.show();
    RunFor(3 * Host::Program::CDialogIdleCalls::kIntervalMs);
    EXPECT_EQ(s_idleCalls, 0);

    QWindow dialog;
    dialog.setModality(Qt::ApplicationModal);
    dialog.show();
    RunFor(4 * Host::Program::CDialogIdleCalls::kIntervalMs + 50);
    EXPECT_GE(s_idleCalls, 2);
    EXPECT_EQ(calls.Calls(), s_idleCalls);
    // What waits for the loop's own idle call is not done under the dialog.
    EXPECT_FALSE(waited);

    dialog.hide();
    int const closed = s_idleCalls;
    RunFor(3 * Host::Program::CDialogIdleCalls::kIntervalMs);
    EXPECT_EQ(s_idleCalls, closed);
    int const after = s_idleCalls;

    // A second application (the product makes one per dialog) is watched as well.
    palette.destroy();
    dialog.destroy();
    application.reset();
    application = std::make_unique<QGuiApplication>(argc, argv);
    QWindow again;
    again.setModality(Qt::WindowModal);
    again.show();
    RunFor(3 * Host::Program::CDialogIdleCalls::kIntervalMs + 50);
    EXPECT_GT(s_idleCalls, after);
    again.destroy();
    application.reset();
    engine.RunIdle();
    EXPECT_TRUE(waited);
}

} // namespace
