/*
 * Builds one small palette in the dialog manager's model and checks that its Qt view and the model
 * stay in step both ways. The fixture defines a dialog resource, creates and shows the dialog
 * through the suites, and hands the model to a CADMWindows, which draws it. Model changes reach
 * the widgets only through Refresh, so the tests go through View() after each round of suite
 * calls. Clicks and closes travel the other way and can be read from the model or the recorded
 * notifiers at once. Two further tests cover keeping a palette inside the screen and catching an
 * exception that leaves an event handler.
 */
#include "../HostEngineFixture.h"
#include "WindowEditorFixture.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Window/CADMWindows.h"
#include "Platform/ADM/ADMDialog.h"
#include "Platform/ADM/ADMItem.h"
#include "Platform/ADM/ADMNotifier.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// The notify procedure is a plain function with no pointer to the fixture, so it finds the running
// test's list here. While this is null, notifications are dropped.
std::vector<std::string>* g_notified = nullptr;

ADMErr RecordNotification(ADMItemRef item, ADMNotifierRef notifier)
{
    // Acquired at the first notification and kept for the following ones.
    static ADMNotifierSuite1 const* s_notifiers = nullptr;
    if (s_notifiers == nullptr)
    {
        void const* suite = nullptr;
        Host::CHostEngine::Current().BasicSuite()->AcquireSuite(kADMNotifierSuite, kADMNotifierSuiteVersion, &suite);
        s_notifiers = static_cast<ADMNotifierSuite1 const*>(suite);
    }
    // Zeroed, so that a call that writes nothing would still leave a terminated, empty string to
    // record.
    char type[64] = {};
    s_notifiers->GetNotifierType(notifier, type, sizeof type);
    if (g_notified != nullptr)
        g_notified->push_back(type);
    (void)item;
    return 0;
}

class HostWindowADMTest : public HostEngineFixture
{
protected:
    void SetUp() override
    {
        WindowTest::EnsureApplication();
        g_notified = &notified;
        QImage picture(20, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The name must match picture id 1000 of item 1 below, because the lookup given to windows
        // turns an id into "<id>.png" in this folder.
        picture.save(folder.filePath("1000.png"));
        Host::CADMModel::SDialogResource resource;
        resource.width = 200;
        resource.height = 100;
        // An ADMRect is written top, left, bottom, right: item 2 starts at x 10, y 40 and is 140
        // wide and 20 high.
        resource.items = {
            {1, kADMPicturePushButtonType, ADMRect{10, 10, 30, 50}, u"", 1000, 1001, 1003, u"Tip"},
            {2, kADMTextStaticType, ADMRect{40, 10, 60, 150}, u"Label"},
            {3, kADMTextPushButtonType, ADMRect{70, 10, 90, 80}, u"Go"},
        };
        // Defined before Create, which refers to the resource by its number, 500.
        engine.ADM().DefineDialogResource(500, resource);
        dialog = dialogs->Create(nullptr, "Palette", 500, kADMFloatingDialogStyle, nullptr, nullptr, 0);
        dialogs->Move(dialog, 100, 50);
        dialogs->Show(dialog, true);
    }

    // Clears the pointer while the vector it points to still exists.
    void TearDown() override { g_notified = nullptr; }

    // Refreshes before looking up, so the view returned already shows the latest suite calls. It
    // gives null when the model has no such dialog any more.
    Host::Window::CADMDialogView* View()
    {
        windows.Refresh();
        return windows.ViewOf(dialog);
    }

    // Declared before windows, whose picture lookup reads it, so it is also destroyed after it.
    QTemporaryDir folder;
    ADMDialogSuite9 const* dialogs = Acquire<ADMDialogSuite9>(kADMDialogSuite, kADMDialogSuiteVersion);
    ADMItemSuite9 const* items = Acquire<ADMItemSuite9>(kADMItemSuite, kADMItemSuiteVersion);
    Host::Window::CADMWindows windows{engine.ADM(),
                                      [this](int32_t id, std::string const&) { return folder.filePath(QString::number(id) + ".png").toStdString(); },
                                      nullptr};
    ADMDialogRef dialog = nullptr;
    std::vector<std::string> notified;
};

// The dialog is drawn from the model: its place and size, each item's widget at the item's bounds
// with its text, picture and tip.
TEST_F(HostWindowADMTest, ADialogIsDrawnFromTheModel)
{
    Host::Window::CADMDialogView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(100, 50, 200, 100));
    EXPECT_TRUE(view->isVisible());
    auto* label = qobject_cast<QLabel*>(view->WidgetOf(2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Label");
    // A QRect made from two points includes its second corner, while right and bottom of an
    // ADMRect lie just outside. So right 150 and bottom 60 become 149 and 59.
    EXPECT_EQ(label->geometry(), QRect(QPoint(10, 40), QPoint(149, 59)));
    auto* go = qobject_cast<QPushButton*>(view->WidgetOf(3));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->text(), "Go");
    EXPECT_EQ(go->geometry(), QRect(QPoint(10, 70), QPoint(79, 89)));
    auto* picture = qobject_cast<QToolButton*>(view->WidgetOf(1));
    ASSERT_NE(picture, nullptr);
    // A non-null icon shows that id 1000 went through the lookup and the file was loaded.
    EXPECT_FALSE(picture->icon().isNull());
    EXPECT_EQ(picture->toolTip(), "Tip");
    EXPECT_EQ(picture->geometry(), QRect(QPoint(10, 10), QPoint(49, 29)));
}

// A click on a drawn button is the dialog manager's click: the item's notify procedure hears it.
TEST_F(HostWindowADMTest, AClickReachesTheItemsNotifyProcedure)
{
    ADMItemRef const go = dialogs->GetItem(dialog, 3);
    items->SetNotifyProc(go, RecordNotification);
    Host::Window::CADMDialogView* view = View();
    ASSERT_NE(view, nullptr);
    // click() runs its handlers before it returns, so the list can be checked on the next line
    // without an event loop.
    qobject_cast<QPushButton*>(view->WidgetOf(3))->click();
    EXPECT_EQ(notified, std::vector<std::string>{kADMUserChangedNotifier});
    // A disabled item is not clicked.
    items->Enable(go, false);
    notified.clear();
    // The widget learns that it is disabled only from this refresh; Qt's click() then does nothing
    // on a disabled button.
    View();
    qobject_cast<QPushButton*>(view->WidgetOf(3))->click();
    EXPECT_TRUE(notified.empty());
}

// A change in the model is drawn at the next redraw; a dialog hidden in the model is hidden, and a
// palette the person closes is hidden in the model.
TEST_F(HostWindowADMTest, AChangeInTheModelIsRedrawn)
{
    Host::Window::CADMDialogView* view = View();
    ASSERT_NE(view, nullptr);
    ADMItemRef const label = dialogs->GetItem(dialog, 2);
    std::u16string const changed = u"Changed";
    // No length is passed, so the text relies on the terminating zero of c_str().
    items->SetTextW(label, reinterpret_cast<ADMUnicode const*>(changed.c_str()));
    items->Enable(dialogs->GetItem(dialog, 3), false);
    items->Show(dialogs->GetItem(dialog, 1), false);
    ADMRect const bounds{45, 20, 65, 120};
    items->SetBoundsRect(label, &bounds);
    dialogs->Move(dialog, 140, 60);
    // The refresh updates the existing view instead of making a new one, so the pointer taken
    // earlier still holds.
    ASSERT_EQ(View(), view);
    EXPECT_EQ(qobject_cast<QLabel*>(view->WidgetOf(2))->text(), "Changed");
    EXPECT_EQ(view->WidgetOf(2)->geometry(), QRect(QPoint(20, 45), QPoint(119, 64)));
    EXPECT_FALSE(view->WidgetOf(3)->isEnabled());
    EXPECT_FALSE(view->WidgetOf(1)->isVisible());
    EXPECT_EQ(view->geometry().topLeft(), QPoint(140, 60));

    dialogs->Show(dialog, false);
    View();
    EXPECT_FALSE(view->isVisible());
    dialogs->Show(dialog, true);
    View();
    EXPECT_TRUE(view->isVisible());
    // No refresh follows: closing the view has to write the hidden state into the model by itself.
    view->close();
    EXPECT_FALSE(dialogs->IsVisible(dialog));
    EXPECT_FALSE(view->isVisible());

    dialogs->Destroy(dialog);
    windows.Refresh();
    EXPECT_EQ(windows.ViewOf(dialog), nullptr);
}

// Texts are drawn in the dialog manager's small font, for which the rectangles are laid out; a
// text that still does not fit its rectangle is cut short with an ellipsis and its tip tells the
// whole text, after the item's own tip.
TEST_F(HostWindowADMTest, ATextThatDoesNotFitIsCutShortWithTheWholeTextInItsTip)
{
    struct SCase
    {
        std::u16string text;
        std::u16string tip;
        // wholeTip is compared only where this is false.
        bool fits;
        QString wholeTip;
    };
    SCase const cases[] = {
        {u"Label", u"", true, ""},
        {u"-20037508.342789 m, a value far wider than its rectangle", u"", false, "-20037508.342789 m, a value far wider than its rectangle"},
        {u"/a/folder/far/too/long/for/the/palette/map.tfw", u"The reference file",
         false, "The reference file\n/a/folder/far/too/long/for/the/palette/map.tfw"},
    };
    ADMItemRef const label = dialogs->GetItem(dialog, 2);
    for (SCase const& each : cases)
    {
        SCOPED_TRACE(QString::fromStdU16String(each.text).toStdString());
        items->SetTextW(label, reinterpret_cast<ADMUnicode const*>(each.text.c_str()));
        // Set in each round, even when empty, because the cases share one label and a former tip
        // would otherwise stay.
        items->SetTipStringW(label, reinterpret_cast<ADMUnicode const*>(each.tip.c_str()));
        Host::Window::CADMDialogView* view = View();
        ASSERT_NE(view, nullptr);
        auto* widget = qobject_cast<QLabel*>(view->WidgetOf(2));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->font().pixelSize(), Host::Window::CADMDialogView::SmallSystemFont().pixelSize());
        QString const whole = QString::fromStdU16String(each.text);
        // Measured with the widget's own font and including the ellipsis, so the shortened text
        // itself has to fit.
        EXPECT_LE(widget->fontMetrics().horizontalAdvance(widget->text()), widget->contentsRect().width());
        if (each.fits)
        {
            EXPECT_EQ(widget->text(), whole);
            continue;
        }
        EXPECT_TRUE(widget->text().endsWith(QChar(0x2026))) << widget->text().toStdString();
        // Without its last character, the ellipsis, the text must be a beginning of the whole: it
        // is cut at the end, not in the middle.
        EXPECT_TRUE(whole.startsWith(widget->text().chopped(1)));
        EXPECT_EQ(widget->toolTip(), each.wholeTip);
    }
}

// A palette is kept inside the screen: moved in by as little as it is out, the top left corner
// last so that its title bar stays in reach.
TEST(HostWindowADMPlacement, APaletteIsKeptInsideTheScreen)
{
    QRect const screen(0, 0, 1600, 1000);
    struct SCase
    {
        QRect bounds;
        QPoint placed;
    };
    // The second palette ends at 1500 + 220 = 1720, 120 too far, so x becomes 1380. The third goes
    // from -30 to 0 and from 900 to 1000 - 250 = 750. The fourth is larger than the screen:
    // fitting its far edges would give -400 and -200, and the top left rule then makes both 0.
    SCase const cases[] = {
        {QRect(1280, 0, 220, 250), QPoint(1280, 0)},
        {QRect(1500, 20, 220, 250), QPoint(1380, 20)},
        {QRect(-30, 900, 220, 250), QPoint(0, 750)},
        {QRect(100, 100, 2000, 1200), QPoint(0, 0)},
    };
    for (SCase const& each : cases)
        EXPECT_EQ(Host::Window::CADMWindows::InsideScreen(each.bounds, screen).topLeft(), each.placed);
    // With an empty screen rectangle there is nothing to fit into, and the place is kept.
    EXPECT_EQ(Host::Window::CADMWindows::InsideScreen(QRect(5000, 5000, 10, 10), QRect()).topLeft(), QPoint(5000, 5000));
}

} // namespace

namespace
{

// Throws on whatever event is delivered to it, standing for a faulty handler.
class CThrowing : public QObject
{
public:
    bool event(QEvent*) override { throw std::runtime_error("a handler failed"); }
};

// What a handler lets escape is caught by the editor's application and logged; the event loop goes on.
TEST(HostWindowApplication, AnErrorEscapingAHandlerIsCaughtAndLogged)
{
    Host::Window::CWindowApplication& application = WindowTest::EnsureApplication();
    std::vector<std::string> logged;
    application.SetLogger([&logged](std::string const& line) { logged.push_back(line); });
    // The application is shared with other tests, so only the increase is checked, not the total.
    int const before = application.CaughtCount();
    CThrowing thrower;
    QEvent event(QEvent::User);
    // The send is synchronous, so the throw happens inside this call; it comes back as false, an
    // event not handled, instead of an exception.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    EXPECT_EQ(application.CaughtCount(), before + 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("a handler failed"), std::string::npos);
    // The logger refers to the local vector, so it is taken off while that still exists.
    application.SetLogger(nullptr);
}

} // namespace
