// The coordinate-system picker, answered by an installed dialog runner as the product's responder
// answers it: search, choose a row, accept or cancel. The dialog tests share one Qt application.

#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/RezIvur/BCoordSysPickerDialog.h"
#include "Platform/RezIvur/BCoordSysRepository.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace RezIvur;

namespace
{
// Takes ownership of the looked-up system, so a test can pass it by reference to the picker and
// see whether it was replaced.
BSharedPtr<BCoordSys> EPSG(wchar_t const* code)
{
    return BSharedPtr<BCoordSys>(BCoordSysRepository::Instance()->GetCoordSys(BIdentifier(L"EPSG", code)));
}

// Types the search text, makes the first visible row current and closes with the given result;
// records the title and the row that was current when the dialog opened.
struct ScriptedPicker
{
    // The tests fill this struct by position, search first and result second, so the order of
    // these two fields matters.
    QString search;
    int result = QDialog::Accepted;
    QString title;
    QString preselected;

    // The installed runner keeps a pointer to this object, so the object must stay alive and in
    // place while the picker is run.
    void Install()
    {
        Kozavir::QtDialogs::CDialogRunner::SetRunner([this](QDialog& dialog) {
            title = dialog.windowTitle();
            auto* const list = dialog.findChild<QListWidget*>(BCoordSysPickerDialog::kListName);
            auto* const field = dialog.findChild<QLineEdit*>(BCoordSysPickerDialog::kSearchName);
            // Without its list or search field the picker counts as cancelled, so a test that
            // expects a choice fails on the return value. The casts give the lambda one return
            // type, int, to match result.
            if (!list || !field)
                return static_cast<int>(QDialog::Rejected);
            // The current row has to be read before the search text is set, because the choice
            // made below replaces it.
            if (list->currentItem())
                preselected = list->currentItem()->text();
            // setText signals the change before it returns, so the loop below already sees the
            // filtered rows. When none is visible no row is selected here, and the result is still
            // returned.
            field->setText(search);
            for (int row = 0; row < list->count(); ++row)
                if (!list->item(row)->isHidden())
                {
                    list->setCurrentRow(row);
                    break;
                }
            return result;
        });
    }
};

class BCoordSysPickerDialogTest : public ::testing::Test
{
protected:
    void TearDown() override { Kozavir::QtDialogs::CDialogRunner::SetRunner({}); }
};

TEST_F(BCoordSysPickerDialogTest, ASearchByCodeOrNameChoosesThatSystem)
{
    struct Case
    {
        QString search;
        wchar_t const* expectedCode;
    };
    // The searches run across the name and the code as the row shows them. The closing bracket in
    // the first ends the code at 3035, and the second picks the zone 33N system whose code starts
    // with 326, so 25833 does not fit.
    for (Case const& c : {Case{QStringLiteral("EPSG:3035)"), L"3035"}, Case{QStringLiteral("UTM zone 33N (EPSG:326"), L"32633"}})
    {
        ScriptedPicker picker{c.search};
        picker.Install();
        // Starting from a system that neither case expects makes the replacement visible, and
        // gives the picker something to preselect.
        BSharedPtr<BCoordSys> system = EPSG(L"4326");
        // Zero means a system was chosen; the cancel tests expect a nonzero value from the same
        // call.
        ASSERT_EQ(BCoordSysRepository::Instance()->ShowEditCoordSysDialog(BString(L"Select Coordinate System"), system,
                                                                          nullptr, 0x3000, false),
                  0)
            << c.search.toStdString();
        ASSERT_TRUE(system);
        EXPECT_EQ(system->GetIdentifier(BString(L"EPSG")).GetCode(), BString(c.expectedCode)) << c.search.toStdString();
        EXPECT_EQ(picker.title, QStringLiteral("Select Coordinate System"));
        EXPECT_TRUE(picker.preselected.endsWith(QStringLiteral("(EPSG:4326)"))) << picker.preselected.toStdString();
    }
}

TEST_F(BCoordSysPickerDialogTest, ACancelOrASearchThatMatchesNothingLeavesTheSystemAlone)
{
    struct Case
    {
        QString search;
        int result;
    };
    // The first case finds a match but is cancelled, and the second is accepted with no match.
    // Both must come back as nonzero.
    for (Case const& c : {Case{QStringLiteral("3035"), QDialog::Rejected}, Case{QStringLiteral("no such system at all"), QDialog::Accepted}})
    {
        ScriptedPicker picker{c.search, c.result};
        picker.Install();
        BSharedPtr<BCoordSys> system = EPSG(L"4326");
        // Comparing addresses is stricter than comparing systems: an equal copy put in its place
        // would fail too.
        BCoordSys const* const before = system.get();
        EXPECT_NE(BCoordSysRepository::Instance()->ShowEditCoordSysDialog(BString(L"Pick"), system, nullptr, 0x3000, false), 0)
            << c.search.toStdString();
        EXPECT_EQ(system.get(), before) << c.search.toStdString();
    }
}

// A person types into the search field and presses Return: the picker chooses the system whose code
// was typed, or the match it shows, and stays open while nothing matches. Its list shows long names
// whole.
TEST_F(BCoordSysPickerDialogTest, ReturnInTheSearchFieldChoosesWhatShows)
{
    struct Case
    {
        QString typed;
        wchar_t const* expectedCode; // null: Return chooses nothing and the picker stays open
    };
    // The cases cover a bare code, a lower-case issuer prefix and a full name. The name with (N-E)
    // must lead to 3045 and not to 25833, which is the same zone with its axes in the other order.
    for (Case const& c : {Case{QStringLiteral("3857"), L"3857"}, Case{QStringLiteral("epsg:25833"), L"25833"},
                          Case{QStringLiteral("ETRS89 / UTM zone 33N (N-E)"), L"3045"}, Case{QStringLiteral("no such system at all"), nullptr}})
    {
        bool stayedOpen = false;
        int listWidth = 0;
        int longNameWidth = 0;
        Kozavir::QtDialogs::CDialogRunner::SetRunner([&](QDialog& dialog) {
            auto* const list = dialog.findChild<QListWidget*>(BCoordSysPickerDialog::kListName);
            auto* const field = dialog.findChild<QLineEdit*>(BCoordSysPickerDialog::kSearchName);
            if (!list || !field)
                return static_cast<int>(QDialog::Rejected);
            // The result starts as a cancel, so an accepted result can come only from the picker's
            // own answer to the key.
            dialog.setResult(QDialog::Rejected);
            // show() returns at once, where exec() would wait for a person. It also lays the
            // dialog out, so the widths read next are real ones.
            dialog.show();
            listWidth = list->viewport()->width();
            longNameWidth = list->fontMetrics().horizontalAdvance(QStringLiteral("ETRS89 / UTM zone 33N (N-E) (EPSG:3045)"));
            field->setFocus();
            field->setText(c.typed);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the picker's reaction can be read
            // straight afterwards without an event loop.
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(field, &release);
            // Visibility has to be read before hide() below, which would make it false in every
            // case. Hiding does not change the result.
            stayedOpen = dialog.isVisible();
            dialog.hide();
            return dialog.result();
        });
        BSharedPtr<BCoordSys> system = EPSG(L"4326");
        BCoordSys const* const before = system.get();
        int const result = BCoordSysRepository::Instance()->ShowEditCoordSysDialog(BString(L"Pick"), system, nullptr, 0x3000, false);
        // The list's visible width must exceed the text of a long row, so that the row is not cut
        // off.
        EXPECT_GT(listWidth, longNameWidth) << c.typed.toStdString();
        if (c.expectedCode == nullptr)
        {
            EXPECT_TRUE(stayedOpen) << c.typed.toStdString();
            EXPECT_NE(result, 0) << c.typed.toStdString();
            EXPECT_EQ(system.get(), before) << c.typed.toStdString();
            continue;
        }
        EXPECT_FALSE(stayedOpen) << c.typed.toStdString();
        ASSERT_EQ(result, 0) << c.typed.toStdString();
        ASSERT_TRUE(system);
        EXPECT_EQ(system->GetIdentifier(BString(L"EPSG")).GetCode(), BString(c.expectedCode)) << c.typed.toStdString();
    }
}

TEST_F(BCoordSysPickerDialogTest, WithoutARunnerThePickerIsACancel)
{
    // This test installs no runner and starts from an empty pointer, so it also covers opening the
    // picker with no system to preselect.
    BSharedPtr<BCoordSys> system;
    EXPECT_NE(BCoordSysRepository::Instance()->ShowEditCoordSysDialog(BString(L"Pick"), system, nullptr, 0x3000, false), 0);
    EXPECT_FALSE(system);
}
} // namespace
