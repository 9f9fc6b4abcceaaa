// The datum-shift picker used by a program that has installed no dialog runner (a tool, a test,
// the platform used on its own): it is answered at once, as unattended, and never shown.

#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BDatumShiftDialog.h"

#include "tests/Platform/Kozavir/UnattendedDialogWatch.h"

#include <QApplication>

#include "tests/Platform/Kozavir/QtWidgetsEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace RezIvur;

namespace
{
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new KozavirTest::QtWidgetsEnvironment);

// Runs the picker with no runner installed. SetUp clears the runner explicitly, so the tests do
// not depend on what ran before, and clears the history because a remembered choice would change
// the preselected shift.
class BDatumShiftDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kozavir::QtDialogs::CDialogRunner::SetRunner({});
        BCoordTransform::ClearHistory();
    }
    void TearDown() override { BCoordTransform::ClearHistory(); }
};

TEST_F(BDatumShiftDialogTest, WithoutARunnerThePickerAnswersAtOnce)
{
    std::vector<BTransformCandidate> const candidates{
        BTransformCandidate(BString(L"first"), {BDatumShiftInfo(BString(L"Helmert"), BString(L"Shift A"), false)},
                            false, false),
        BTransformCandidate(BString(L"second"), {BDatumShiftInfo(BString(L"Helmert"), BString(L"Shift B"), true)},
                            false, false),
        BTransformCandidate(BString(L"ballpark"), {}, false, true),
    };
    // Must exist before the picker is called, since it collects the windows shown and the notes
    // written from here on.
    UnattendedDialogWatch const watch;
    // Goes in as the preselected row and must come back untouched on refusal. Starting at 1
    // instead of 0 makes a reset to the first row visible.
    int chosen = 1;
    EXPECT_FALSE(BDatumShiftDialog::Choose(candidates, nullptr, chosen));
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(watch.Shown().isEmpty()) << watch.Shown().join(", ").toStdString();
    // Stops the test unless there is exactly one note, because the next line reads the first
    // entry.
    ASSERT_EQ(watch.Notes().size(), 1);
    EXPECT_TRUE(watch.Notes()[0].contains(QStringLiteral("\"Select Datum Shift\""))) << watch.Notes()[0].toStdString();
}

// A transform that asks for the picker is settled as a cancelled choice: the preselected shift.
TEST_F(BDatumShiftDialogTest, ATransformAskingForThePickerIsSettledWithoutAWindow)
{
    BSharedPtr<BCoordSys> const ed50(BCoordSysRepository::Instance()->GetCoordSys(BIdentifier(L"EPSG", L"23032")));
    BSharedPtr<BCoordSys> const wgs84(BCoordSysRepository::Instance()->GetCoordSys(BIdentifier(L"EPSG", L"4326")));
    ASSERT_TRUE(ed50 && wgs84);
    BPolygon const frankfurt(BRectangle(460000.0, 500000.0, 5540000.0, 5580000.0));

    // The reference result. It is built before the watch and differs from the second transform
    // only in not asking for the picker; both ignore the history, so neither can influence the
    // other.
    BCoordTransform const silent(ed50, wgs84, BCoordTransformSettings(nullptr, frankfurt, false, true, true, nullptr, false),
                                 true);
    UnattendedDialogWatch const watch;
    BCoordTransform const asked(ed50, wgs84, BCoordTransformSettings(nullptr, frankfurt, true, true, true, nullptr, false),
                                true);
    // The state is what tells the two apart: the same operation is in use, but here it counts as a
    // cancelled choice.
    EXPECT_EQ(asked.GetDatumShiftStateType(), BCoordTransform::kDatumShiftCancelled);
    EXPECT_EQ(asked.GetOperationName(), silent.GetOperationName());
    EXPECT_TRUE(watch.Shown().isEmpty()) << watch.Shown().join(", ").toStdString();
    // The unattended picker leaves exactly one note, so the skipped question can still be traced.
    EXPECT_EQ(watch.Notes().size(), 1);
}
} // namespace
