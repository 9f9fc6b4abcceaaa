/*
 * Checks how a transform between two coordinate systems settles on a datum shift: by itself,
 * through the picker dialog, from a remembered choice, from the caller's defaults, or without a
 * shift. The base fixture swaps the dialog runner for a script that records the rows of a dialog
 * and returns a prepared answer, so no test waits for a user. Some tests use the real EPSG systems
 * and their shifts; the derived fixture feeds in fixed candidates, so that filters and choice
 * rules can be checked by name. Runner, candidate provider and history outlive a single test, so
 * the fixtures reset them around each one.
 */
#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BDatumShiftDialog.h"
#include "Platform/RezIvur/BKozavirException.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>

#include "tests/Platform/Kozavir/QtWidgetsEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace RezIvur;

namespace
{
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new KozavirTest::QtWidgetsEnvironment);

BSharedPtr<BCoordSys> Epsg(wchar_t const* code)
{
    return BSharedPtr<BCoordSys>(BCoordSysRepository::Instance()->GetCoordSys(BIdentifier(L"EPSG", code)));
}

// A geographic system on a datum of its own: PROJ knows no datum shift to anything.
BSharedPtr<BCoordSys> IsolatedDatumSystem()
{
    // The axes are given longitude first, so BPoint(10, 50) means 10 degrees east and 50 degrees
    // north in this system.
    return BSharedPtr<BCoordSys>(BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(
        L"GEOGCRS[\"Isolated\",DATUM[\"Isolated datum\",ELLIPSOID[\"Isolated ellipsoid\",6378000,300]],"
        L"CS[ellipsoidal,2],AXIS[\"longitude\",east,ANGLEUNIT[\"degree\",0.0174532925199433]],"
        L"AXIS[\"latitude\",north,ANGLEUNIT[\"degree\",0.0174532925199433]]]"));
}

// A boundary in UTM zone 32N around Frankfurt.
BPolygon FrankfurtArea()
{
    // The arguments run west, east, south, north in metres. The centre, 480000 / 5560000, lies 20
    // km west of the zone's central meridian at 9 degrees east, which gives about 8.7 degrees east
    // and 50.2 degrees north.
    return BPolygon(BRectangle(460000.0, 500000.0, 5540000.0, 5580000.0));
}

// What the replaced dialog runner saw and what it is to answer. Entry i of rows belongs to run i +
// 1.
struct DialogScript
{
    int runs = 0;
    std::vector<QStringList> rows;
    // Rejecting is the default, so a picker that a test did not prepare for ends as cancelled
    // instead of accepting some row.
    std::function<int(QDialog&)> answer = [](QDialog&) { return int(QDialog::Rejected); };
};

class DatumShiftTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BCoordTransform::ClearHistory();
        // The runner captures the fixture, so it must be taken out again in TearDown before the
        // fixture is destroyed.
        Kozavir::QtDialogs::CDialogRunner::SetRunner(
            [this](QDialog& dialog)
            {
                ++m_script.runs;
                QStringList rows;
                // A dialog without this list still adds an empty entry below, which keeps rows in
                // step with runs.
                if (auto* const list = dialog.findChild<QListWidget*>(BDatumShiftDialog::kListName))
                    for (int i = 0; i < list->count(); ++i)
                        rows << list->item(i)->text();
                m_script.rows.push_back(rows);
                // The answer runs after the rows are recorded and may change the dialog, for
                // example move the selection, before it gives the result code.
                return m_script.answer(dialog);
            });
    }
    void TearDown() override
    {
        Kozavir::QtDialogs::CDialogRunner::SetRunner({});
        BCoordTransform::SetCandidateProviderForTesting({});
        BCoordTransform::ClearHistory();
    }

    // Picks the row and accepts.
    static std::function<int(QDialog&)> PickRow(int row)
    {
        // The result code only says that the dialog was accepted; which shift was meant is carried
        // by the current row of the list, counted from 0.
        return [row](QDialog& dialog)
        {
            dialog.findChild<QListWidget*>(BDatumShiftDialog::kListName)->setCurrentRow(row);
            return int(QDialog::Accepted);
        };
    }

    DialogScript m_script;
};

// The last two parameters are in the opposite order to the constructor's, which takes the defaults
// before ignoreGridShifts. Keep the swap in mind when adding arguments.
BCoordTransformSettings Settings(BPolygon boundary, bool useDialog, bool requireShift,
                                 bool ignoreHistory = false, bool ignoreGridShifts = false,
                                 std::vector<BDatumShiftInfo> const* defaults = nullptr)
{
    return BCoordTransformSettings(nullptr, std::move(boundary), useDialog, requireShift, ignoreHistory,
                                   defaults, ignoreGridShifts);
}

TEST_F(DatumShiftTest, SameDatumNeedsNoShiftAndConvertsPointLists)
{
    // Both systems use the WGS 84 datum. The picker is allowed and a shift is required, yet
    // neither setting may have an effect when the datum does not change.
    BCoordTransform const transform(Epsg(L"32632"), Epsg(L"4326"), Settings(FrankfurtArea(), true, true),
                                    true);
    EXPECT_EQ(BCoordTransform::kDatumShiftNotRequired, transform.GetDatumShiftStateType());
    EXPECT_TRUE(transform.GetDSInfo().empty());
    EXPECT_EQ(0, m_script.runs) << "nothing to choose, no picker";

    // 500000 / 0 is where the central meridian of zone 32 meets the equator, so the result is
    // known without calculation: 9 degrees east, 0 degrees north.
    std::vector<BPoint> points{BPoint(500000.0, 0.0), BPoint(480000.0, 5560000.0)};
    transform.ConvertSourceToTarget(points);
    // X is the longitude here, although EPSG:4326 itself lists latitude first.
    EXPECT_NEAR(9.0, points[0].GetX(), 1e-9);
    EXPECT_NEAR(0.0, points[0].GetY(), 1e-9);
    BPoint const single = transform.ConvertSourceToTarget(BPoint(480000.0, 5560000.0));
    // The list overload converts in place and must agree with the overload for a single point.
    EXPECT_DOUBLE_EQ(single.GetX(), points[1].GetX());
    EXPECT_DOUBLE_EQ(single.GetY(), points[1].GetY());
    // The list now holds degrees, so converting it back must return the metres it started with.
    transform.ConvertTargetToSource(points);
    EXPECT_NEAR(480000.0, points[1].GetX(), 1e-6);
    EXPECT_NEAR(5560000.0, points[1].GetY(), 1e-6);
}

TEST_F(DatumShiftTest, ED50ToWGS84OffersSeveralShiftsAndRemembersTheChoice)
{
    BSharedPtr<BCoordSys> const ed50 = Epsg(L"23032");
    BSharedPtr<BCoordSys> const wgs84 = Epsg(L"4326");
    std::vector<BTransformCandidate> const all =
        BCoordTransform::FindCandidates(*ed50, *wgs84, Settings(BPolygon(), false, false), nullptr);
    // At least three are needed so that a first and a second shift remain to be told apart below.
    ASSERT_GE(all.size(), 3u);
    for (BTransformCandidate const& candidate : all)
    {
        // The ballpark operation is exempt because it carries no datum shift.
        if (!candidate.IsBallpark())
        {
            EXPECT_FALSE(candidate.GetShifts().empty()) << candidate.GetName().ToUtf8();
        }
    }

    // Without a picker the first covering shift is taken.
    BCoordTransform const silent(ed50, wgs84, Settings(FrankfurtArea(), false, true), true);
    EXPECT_EQ(BCoordTransform::kDatumShiftEstablished, silent.GetDatumShiftStateType());
    ASSERT_EQ(1u, silent.GetDSInfo().size());
    EXPECT_FALSE(silent.GetDSInfo()[0].GetShiftName().empty());
    BPoint const moved = silent.ConvertSourceToTarget(BPoint(480000.0, 5560000.0));
    EXPECT_GT(std::abs(moved.GetY() - 50.2), 0.0);

    // The picker lists every covering shift; the second one is chosen and remembered.
    m_script.answer = PickRow(1);
    BCoordTransform const picked(ed50, wgs84, Settings(FrankfurtArea(), true, true), true);
    // Only the transform that allows the picker has opened one; the silent one before it must not
    // have counted.
    ASSERT_EQ(1, m_script.runs);
    ASSERT_GE(m_script.rows[0].size(), 2);
    // The expected row is rebuilt from what the transform reports about itself, which ties the
    // chosen row to the operation really in use.
    EXPECT_EQ(m_script.rows[0][1].toStdWString(),
              BDatumShiftDialog::RowText(
                  BTransformCandidate(picked.GetOperationName(), picked.GetDSInfo(), false, false))
                  .ToWString());
    // The silent transform took the first shift and the picker the second, so the two must differ.
    // The history checks below rest on this difference.
    EXPECT_NE(silent.GetOperationName(), picked.GetOperationName());

    // No picker is allowed here, so the second shift can only come from the remembered choice.
    BCoordTransform const again(ed50, wgs84, Settings(FrankfurtArea(), false, true), true);
    EXPECT_EQ(picked.GetOperationName(), again.GetOperationName()) << "history";
    // The same settings with ignoreHistory set fall back to the first covering shift.
    BCoordTransform const fresh(ed50, wgs84, Settings(FrankfurtArea(), false, true, true), true);
    EXPECT_EQ(silent.GetOperationName(), fresh.GetOperationName()) << "history ignored";

    // Grid shifts left out on request.
    BCoordTransformSettings const noGrids = Settings(BPolygon(), false, true, true, true);
    // History is ignored as well, since the choice remembered above would otherwise decide. The
    // transform only reports its operation name, so the grid flag is looked up under that name in
    // the full list.
    BCoordTransform const gridless(ed50, wgs84, noGrids, true);
    for (BTransformCandidate const& candidate : all)
    {
        if (candidate.GetName() == gridless.GetOperationName())
        {
            EXPECT_FALSE(candidate.UsesGrids());
        }
    }
}

TEST_F(DatumShiftTest, InstalledGridShiftsAreOfferedAndCanBeLeftOut)
{
    // DHDN to ETRS89 over Germany: one shift uses the BETA2007 grid that proj-data installs.
    BSharedPtr<BCoordSys> const dhdn = Epsg(L"31467");
    BSharedPtr<BCoordSys> const etrs89 = Epsg(L"4258");
    BPolygon const area(BRectangle(3460000.0, 3500000.0, 5540000.0, 5580000.0));
    // FindCandidates takes the area in degrees, while the boundary in the settings is in the
    // source system, here Gauss-Krueger metres.
    BRect const degrees = dhdn->ConvertToGeodetic(area.GetBoundingRect());
    std::vector<BTransformCandidate> const all =
        BCoordTransform::FindCandidates(*dhdn, *etrs89, Settings(area, false, true), &degrees);
    // A name that is not in the list counts as using no grid, so the EXPECT_TRUE below also
    // requires the chosen operation to be listed.
    auto const usesGrids = [&all](BString const& name)
    {
        for (BTransformCandidate const& candidate : all)
            if (candidate.GetName() == name)
                return candidate.UsesGrids();
        return false;
    };

    // Both transforms ignore the history, so they differ only in the last flag, ignoreGridShifts.
    BCoordTransform const withGrids(dhdn, etrs89, Settings(area, false, true, true, false), true);
    EXPECT_TRUE(usesGrids(withGrids.GetOperationName())) << withGrids.GetOperationName().ToUtf8();
    BCoordTransform const withoutGrids(dhdn, etrs89, Settings(area, false, true, true, true), true);
    EXPECT_EQ(BCoordTransform::kDatumShiftEstablished, withoutGrids.GetDatumShiftStateType());
    EXPECT_FALSE(usesGrids(withoutGrids.GetOperationName())) << withoutGrids.GetOperationName().ToUtf8();

    // The grid shift moves a point by its grid, and differently from the Helmert shift.
    BPoint const a = withGrids.ConvertSourceToTarget(BPoint(3480000.0, 5560000.0));
    BPoint const b = withoutGrids.ConvertSourceToTarget(BPoint(3480000.0, 5560000.0));
    EXPECT_NE(a.GetX(), b.GetX());
    // The limit is in degrees: 0.0001 degrees of longitude is about 7 m at this latitude. The two
    // shifts must differ, but still describe the same datum change.
    EXPECT_NEAR(a.GetX(), b.GetX(), 1e-4);
}

TEST_F(DatumShiftTest, PairWithoutShiftNeedsTheBallparkOperation)
{
    BSharedPtr<BCoordSys> const isolated = IsolatedDatumSystem();
    ASSERT_TRUE(isolated);
    // A shift is required and only the ballpark operation is left, so construction itself fails.
    EXPECT_THROW(BCoordTransform(isolated, Epsg(L"4326"), Settings(BPolygon(), false, true), true),
                 BKozavirException);

    BCoordTransform const transform(isolated, Epsg(L"4326"), Settings(BPolygon(), false, false), true);
    // This state differs from kDatumShiftNotRequired: the datums are not the same, and the caller
    // has agreed to go without a shift.
    EXPECT_EQ(BCoordTransform::kDatumShiftAcceptedWithoutShift, transform.GetDatumShiftStateType());
    EXPECT_TRUE(transform.GetDSInfo().empty());
    BPoint const point = transform.ConvertSourceToTarget(BPoint(10.0, 50.0));
    // The ballpark operation hands longitude and latitude through unchanged, although the two
    // ellipsoids differ.
    EXPECT_NEAR(10.0, point.GetX(), 1e-9);
    EXPECT_NEAR(50.0, point.GetY(), 1e-9);
}

TEST_F(DatumShiftTest, MissingSystemsThrow)
{
    // No shift is required here, so the exception can only stem from the empty source system and
    // not from a failed search for a shift.
    EXPECT_THROW(
        BCoordTransform(BSharedPtr<BCoordSys>(), Epsg(L"4326"), Settings(BPolygon(), false, false), true),
        BKozavirException);
}

// Fake candidates: the filters and the choice rules exactly.
class FakeCandidates : public DatumShiftTest
{
protected:
    void SetUp() override
    {
        DatumShiftTest::SetUp();
        // Installed after the base SetUp and removed by the base TearDown, which is why this class
        // has no TearDown of its own.
        BCoordTransform::SetCandidateProviderForTesting(
            [this](BCoordSys const&, BCoordSys const&, BCoordTransformSettings const&, BRect const* area)
            {
                // A call without an area is recorded as an empty rectangle, so the entries stay in
                // the order of the provider calls.
                m_areas.push_back(area ? *area : BRect());
                // The list is returned by value at the time of the call, so a test may replace
                // m_candidates between two transforms.
                return m_candidates;
            });
    }

    static BTransformCandidate Shift(wchar_t const* name, bool grids, BRect area = BRect())
    {
        // One name serves as operation name and as shift name, so a default shift can be matched
        // to a candidate and the result checked by GetOperationName.
        return BTransformCandidate(name, {BDatumShiftInfo(L"Helmert", name, false)}, grids, false, area);
    }

    std::vector<BTransformCandidate> m_candidates;
    std::vector<BRect> m_areas;
};

TEST_F(FakeCandidates, SettingsFilterTheCandidates)
{
    BRect const germany(5.0, 15.0, 47.0, 55.0);
    BRect const spain(-10.0, 4.0, 36.0, 44.0);
    // The order matters, because the first candidate to pass the filters is taken. Spain stands
    // before Germany so that a missing area filter would show.
    m_candidates = {Shift(L"grid", true, germany), Shift(L"spain", false, spain),
                    Shift(L"germany", false, germany), BTransformCandidate(L"Ballpark", {}, false, true)};
    BSharedPtr<BCoordSys> const ed50 = Epsg(L"23032");
    BSharedPtr<BCoordSys> const wgs84 = Epsg(L"4326");

    struct Case
    {
        bool boundary;
        bool requireShift;
        bool ignoreGrids;
        wchar_t const* chosen;
        int state;
    };
    // Frankfurt, at 8.7 / 50.2, lies inside the German rectangle, so the first case takes the grid
    // shift. Without grids Spain is next, but it ends at 44 degrees north, so Germany is chosen.
    // Without a boundary nothing rules Spain out, and it comes first.
    Case const cases[] = {
        {true, true, false, L"grid", BCoordTransform::kDatumShiftEstablished},
        {true, true, true, L"germany", BCoordTransform::kDatumShiftEstablished},
        {false, true, true, L"spain", BCoordTransform::kDatumShiftEstablished},
    };
    for (Case const& c : cases)
    {
        // The history is ignored so that one case cannot decide the next.
        BCoordTransform const transform(
            ed50, wgs84,
            Settings(c.boundary ? FrankfurtArea() : BPolygon(), false, c.requireShift, true, c.ignoreGrids),
            true);
        EXPECT_EQ(BString(c.chosen), transform.GetOperationName());
        EXPECT_EQ(c.state, transform.GetDatumShiftStateType());
    }
    // The area of interest reaches the provider in degrees.
    EXPECT_NEAR(8.7, m_areas[0].GetCentre().GetX(), 0.3);
    EXPECT_NEAR(50.2, m_areas[0].GetCentre().GetY(), 0.3);
    // The third case has no boundary, so no area was passed on.
    EXPECT_TRUE(m_areas[2].IsEmpty());

    // Only shifts outside the area and a grid shift: nothing fits, unless the ballpark may be used.
    m_candidates = {Shift(L"grid", true, germany), Shift(L"spain", false, spain),
                    BTransformCandidate(L"Ballpark", {}, false, true)};
    // Each candidate falls to a different rule: the grid shift to ignoreGridShifts, Spain to the
    // area, the ballpark to requireShift.
    EXPECT_THROW(BCoordTransform(ed50, wgs84, Settings(FrankfurtArea(), false, true, true, true), true),
                 BKozavirException);
    // Only requireShift has changed from the call above, which is enough to let the ballpark
    // through.
    BCoordTransform const ballpark(ed50, wgs84, Settings(FrankfurtArea(), false, false, true, true), true);
    EXPECT_EQ(BCoordTransform::kDatumShiftAcceptedWithoutShift, ballpark.GetDatumShiftStateType());
    EXPECT_TRUE(ballpark.GetDSInfo().empty());
}

TEST_F(FakeCandidates, DefaultShiftsHistoryAndCancelledPicker)
{
    m_candidates = {Shift(L"first", false), Shift(L"second", false), Shift(L"third", false)};
    BSharedPtr<BCoordSys> const ed50 = Epsg(L"23032");
    BSharedPtr<BCoordSys> const wgs84 = Epsg(L"4326");

    // The type differs from the candidates' type Helmert and only the name agrees, so a default
    // shift is matched by name. It also wins over the list order.
    std::vector<BDatumShiftInfo> const defaults{BDatumShiftInfo(L"other type", L"third", false)};
    BCoordTransform const preferred(ed50, wgs84, Settings(BPolygon(), false, true, false, false, &defaults),
                                    true);
    EXPECT_EQ(BString(L"third"), preferred.GetOperationName());

    // Cancelling the picker keeps the preselected shift and says so; nothing is remembered.
    m_script.answer = PickRow(1);
    BCoordTransform const chosen(ed50, wgs84, Settings(BPolygon(), true, true), true);
    EXPECT_EQ(BString(L"second"), chosen.GetOperationName());
    m_script.answer = [](QDialog& dialog)
    {
        // Runs while the picker is open, so it sees the preselection before the next line changes
        // it.
        EXPECT_EQ(1, dialog.findChild<QListWidget*>(BDatumShiftDialog::kListName)->currentRow())
            << "the remembered choice is preselected";
        // Moves the selection to the third row before rejecting. The transform must still use the
        // second, so a rejected dialog's current row has no say.
        dialog.findChild<QListWidget*>(BDatumShiftDialog::kListName)->setCurrentRow(2);
        return int(QDialog::Rejected);
    };
    BCoordTransform const cancelled(ed50, wgs84, Settings(BPolygon(), true, true), true);
    // A cancelled transform is still usable; the state tells the caller that nobody confirmed the
    // shift.
    EXPECT_EQ(BCoordTransform::kDatumShiftCancelled, cancelled.GetDatumShiftStateType());
    EXPECT_EQ(BString(L"second"), cancelled.GetOperationName());
    // Preselecting the remembered row does not reorder the list.
    EXPECT_EQ((QStringList{"first", "second", "third"}), m_script.rows.back());
}

TEST(DatumShiftInfoTest, MultipleRegressionMethodsAreOfClassMRE)
{
    // The method name is reduced to the class constant kValMRE, while the name in the next check
    // passes through unchanged.
    EXPECT_EQ(BString(kValMRE), BDatumShiftInfo::ShiftTypeOfMethod(L"Multiple Regression (Geog2D domain)"));
    EXPECT_EQ(BString(L"Geocentric translations"),
              BDatumShiftInfo::ShiftTypeOfMethod(L"Geocentric translations"));
    // The row is built from the shift names, joined by a plus sign, with a reversed shift marked;
    // the operation name x does not appear.
    EXPECT_EQ(
        BString(L"A + B (rev)"),
        BDatumShiftDialog::RowText(BTransformCandidate(
            L"x", {BDatumShiftInfo(L"t", L"A", false), BDatumShiftInfo(L"t", L"B", true)}, false, false)));
}
} // namespace
