/*
 * Exercises how a coordinate transformation is chosen and what the user is told on the way: the
 * rating of document extents against a system, the ladder of attempts in SetupTransform and the
 * warning about MRE shifts. One fixture rates extents, one runs the ladder on real systems, and
 * one swaps in a fake candidate provider that records the settings of each build and returns the
 * test's own list. Dialogs are answered by the responder, so an action has to be pushed before the
 * call that opens the dialog. Results are read from the returned transform, the recorded builds
 * and the log.
 */
#include "GeoPlatformFixture.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Platform/RezIvur/BDatumShiftDialog.h"
#include "Platform/RezIvur/BKozavirException.h"

#include <QCheckBox>
#include <QListWidget>

namespace
{
using Common::CString;
using Common::Geo::ECoordinateSystemMatch;
using Common::Preferences::CPreferences;
using RezIvur::BCoordSys;
using RezIvur::BCoordTransform;
using RezIvur::BDatumShiftInfo;
using RezIvur::BSharedPtr;
using RezIvur::BTransformCandidate;
using Extents = Common::Geo::CGeoBaseCommon::Extents;

// Looks a system up by its EPSG number, given as text. The tests use 32632 (UTM zone 32N on WGS
// 84), 23032 (the same zone on ED50) and 4326 (WGS 84 latitude and longitude).
BSharedPtr<BCoordSys> Epsg(wchar_t const* code)
{
    return BSharedPtr<BCoordSys>(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", code)));
}

// A geographic system on an invented datum and ellipsoid, so that no shift from it to WGS 84 is
// known. The factor 0.01745... is one degree in radians.
BSharedPtr<BCoordSys> IsolatedDatumSystem()
{
    return BSharedPtr<BCoordSys>(RezIvur::BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(
        L"GEOGCRS[\"Isolated\",DATUM[\"Isolated datum\",ELLIPSOID[\"Isolated ellipsoid\",6378000,300]],"
        L"CS[ellipsoidal,2],AXIS[\"longitude\",east,ANGLEUNIT[\"degree\",0.0174532925199433]],"
        L"AXIS[\"latitude\",north,ANGLEUNIT[\"degree\",0.0174532925199433]]]"));
}

// Takes both minima first, then both maxima. Default-constructed extents that were never set count
// as invalid, which the tests use on purpose.
Extents Box(double minX, double minY, double maxX, double maxY)
{
    Extents extents;
    extents.Set(minX, minY, maxX, maxY);
    return extents;
}

// The Frankfurt area in UTM zone 32N metres.
Extents FrankfurtArea()
{
    // Easting 500000 is the zone's central meridian, 9 degrees east, so this is roughly 8.4 to 9
    // east and 50.0 to 50.4 north.
    return Box(460000.0, 5540000.0, 500000.0, 5580000.0);
}

// Only a fragment of the message, enough for LogShows and LogCount to recognise it.
QString const kNoShiftNotice =
    QStringLiteral("No datum shifts were found between the source and destination");
QString const kMREWarning = QStringLiteral("the MRE class of datum shifts produces reasonable results");

class GeoSuitabilityTest : public GeoPlatformFixture
{
};

TEST_F(GeoSuitabilityTest, RatingsAgainstAUTMZoneEnvelope)
{
    BSharedPtr<BCoordSys> const utm32 = Epsg(L"32632"); // 6 to 12 degrees east, 0 to 84 north
    BSharedPtr<BCoordSys> const wgs84 = Epsg(L"4326");
    // The extents are given in the units of the row's own system, degrees for wgs84 and metres for
    // utm32, and have to be converted before they can be compared with the zone.
    struct Case
    {
        Extents extents;
        BSharedPtr<BCoordSys> system;
        int rating;
    };
    // Against the zone's 6 to 12 degrees, 10 to 13 has its middle at 11.5 and is partial, while 11
    // to 20 overlaps but has its middle at 15.5, outside. 20 to 25 does not touch the zone. In
    // metres, 700000 to 900000 is centred on 800000, about 13.2 degrees east, so it gets the same
    // rating as 11 to 20. Coordinates of 1e30 metres have no position on the earth, so their
    // conversion fails.
    Case const cases[] = {
        {Extents(), wgs84, Common::Geo::eMatchInvalidExtents},
        {Box(8.0, 45.0, 10.0, 50.0), wgs84, Common::Geo::eMatchInside},
        {Box(10.0, 45.0, 13.0, 50.0), wgs84, Common::Geo::eMatchPartial},
        {Box(11.0, 45.0, 20.0, 50.0), wgs84, Common::Geo::eMatchMiddleOutside},
        {Box(20.0, 45.0, 25.0, 50.0), wgs84, Common::Geo::eMatchOutside},
        {FrankfurtArea(), utm32, Common::Geo::eMatchInside},
        {Box(700000.0, 5540000.0, 900000.0, 5580000.0), utm32, Common::Geo::eMatchMiddleOutside},
        {Box(1e30, 1e30, 2e30, 2e30), utm32, Common::Geo::eMatchConversionFailed},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.rating, CGeoBaseCommon::CheckCoordinateSystemSuitability(c.extents, *c.system, *utm32))
            << c.extents.GetMinX() << " " << c.extents.GetMaxX();
}

TEST_F(GeoSuitabilityTest, WarningsAndTheirDontShowKeys)
{
    Common::GUI::CResponder& responder = Common::GUI::CResponder::Get();
    // These ratings open no box at all, as the empty log shows; 6 lies outside the enumeration and
    // throws instead of being ignored.
    for (int rating : {0, 4, 5})
        CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(
            nullptr, static_cast<ECoordinateSystemMatch>(rating));
    EXPECT_TRUE(responder.Log().isEmpty());
    EXPECT_THROW(CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(
                     nullptr, static_cast<ECoordinateSystemMatch>(6)),
                 Common::CExceptionUnknownEnum);

    // Rating 1, its box silenced by the user: rating 2 shares the key, rating 3 does not.
    responder.PushAction(
        [](QDialog& dialog)
        {
            // The tick has to be set before accept, because the box's answer is stored once the
            // dialog closes.
            dialog.findChild<QCheckBox*>()->setChecked(true);
            dialog.accept();
        });
    CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(nullptr, Common::Geo::eMatchConversionFailed);
    EXPECT_TRUE(LogShows(QStringLiteral("Failed to calculate the document's geographical extents")));
    // Starts as false, so the check below passes only if the stored value was really read.
    bool silenced = false;
    EXPECT_TRUE(CPreferences::GetBoolean(Common::Preferences::kCommonPrefDontShowSuitabilityWarning1,
                                         silenced, CPreferences::kDefaultPreferenceGroup));
    EXPECT_TRUE(silenced);

    // Empties the log, so the texts found below come from the two calls that follow.
    responder.TakeLog();
    CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(nullptr, Common::Geo::eMatchOutside);
    EXPECT_TRUE(LogShows(QStringLiteral("silenced")));
    CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(nullptr, Common::Geo::eMatchMiddleOutside);
    EXPECT_TRUE(LogShows(QStringLiteral("undefined for most of the document's geographical area")));
}

TEST_F(GeoSuitabilityTest, Equality)
{
    // Two null systems are equal, while a null on either side of a real system is not; neither
    // case may dereference the null.
    BSharedPtr<BCoordSys> const none;
    EXPECT_TRUE(CGeoBaseCommon::AreCoordinateSystemsEqual(none, none));
    EXPECT_FALSE(CGeoBaseCommon::AreCoordinateSystemsEqual(none, Epsg(L"4326")));
    EXPECT_FALSE(CGeoBaseCommon::AreCoordinateSystemsEqual(Epsg(L"4326"), none));
    EXPECT_TRUE(CGeoBaseCommon::AreCoordinateSystemsEqual(Epsg(L"32632"), Epsg(L"32632")));
    EXPECT_FALSE(CGeoBaseCommon::AreCoordinateSystemsEqual(Epsg(L"32632"), Epsg(L"32633")));
    // Same zone and projection but another datum, so comparing the projection alone would not be
    // enough.
    EXPECT_FALSE(CGeoBaseCommon::AreCoordinateSystemsEqual(Epsg(L"32632"), Epsg(L"23032")));
}

TEST_F(GeoSuitabilityTest, StandardSystemAndGCCodes)
{
    // The base file has to be in place before LoadDataSource, which is given no paths here.
    InstallDefaultBase();
    CGeoBaseCommon::LoadDataSource({}, {});
    BSharedPtr<BCoordSys> const latLong = CGeoBaseCommon::GetStandardLatLongCoordinateSystem();
    ASSERT_TRUE(latLong);
    EXPECT_EQ(BCoordSys::kGeodeticCoordSys, latLong->GetType());
    EXPECT_EQ(QStringLiteral("WGS84_coordinate_system"),
              QString(CGeoBaseCommon::GetCoordinateSystemGCCode(*latLong)));
    // The same pointer twice shows that the second call did not build a new system. The fixture
    // drops this cached system between tests.
    EXPECT_EQ(latLong.get(), CGeoBaseCommon::GetStandardLatLongCoordinateSystem().get()) << "cached";
}

// The set-up ladder on real PROJ pairs.
class GeoTransformTest : public GeoPlatformFixture
{
protected:
    // History may be used here, by the sixth argument. The fixture clears it before each test, so
    // no earlier choice can answer in place of the picker.
    BSharedPtr<BCoordTransform> Setup(BSharedPtr<BCoordSys> const& source,
                                      BSharedPtr<BCoordSys> const& destination, Extents const& extents,
                                      bool allowDialog)
    {
        return CGeoBaseCommon::SetupTransform(source, destination, extents, nullptr, allowDialog, true,
                                              nullptr, false);
    }
};

TEST_F(GeoTransformTest, SameDatumNeedsNoShift)
{
    // Both systems rest on WGS 84, so even with dialogs allowed there is nothing to choose and
    // nothing to warn about.
    BSharedPtr<BCoordTransform> const transform = Setup(Epsg(L"32632"), Epsg(L"4326"), FrankfurtArea(), true);
    ASSERT_TRUE(transform);
    EXPECT_EQ(BCoordTransform::kDatumShiftNotRequired, transform->GetDatumShiftStateType());
    EXPECT_FALSE(LogShows(kNoShiftNotice));
}

TEST_F(GeoTransformTest, ED50ToWGS84OffersItsShiftsInThePicker)
{
    // Filled through a reference by the action, which runs while Setup is still on the stack.
    QStringList rows;
    Common::GUI::CResponder::Get().PushAction(
        [&rows](QDialog& dialog)
        {
            auto* const list = dialog.findChild<QListWidget*>(RezIvur::BDatumShiftDialog::kListName);
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
            // Takes the last row and not the one preselected, so that the name comparison below
            // can show that the user's choice was used.
            list->setCurrentRow(list->count() - 1);
            dialog.accept();
        });
    BSharedPtr<BCoordTransform> const transform = Setup(Epsg(L"23032"), Epsg(L"4326"), FrankfurtArea(), true);
    ASSERT_TRUE(transform);
    // With a single row, the last one would also be the first and the choice would prove nothing.
    EXPECT_GE(rows.size(), 2) << rows.join('\n').toStdString();
    EXPECT_EQ(BCoordTransform::kDatumShiftEstablished, transform->GetDatumShiftStateType());
    EXPECT_EQ(rows.back(), QString(CGeoBaseCommon::GetDatumShiftName(transform->GetDSInfo())));
    EXPECT_FALSE(LogShows(kNoShiftNotice));
}

TEST_F(GeoTransformTest, PairWithoutShiftReachesTheThirdAttempt)
{
    BSharedPtr<BCoordSys> const isolated = IsolatedDatumSystem();
    ASSERT_TRUE(isolated);
    BSharedPtr<BCoordTransform> const transform =
        Setup(isolated, Epsg(L"4326"), Box(5.0, 45.0, 6.0, 46.0), true);
    ASSERT_TRUE(transform);
    EXPECT_EQ(BCoordTransform::kDatumShiftAcceptedWithoutShift, transform->GetDatumShiftStateType());
    EXPECT_TRUE(transform->GetDSInfo().empty());
    EXPECT_EQ(1, LogCount(kNoShiftNotice));
}

// The ladder exactly, on fake candidate lists: each build's settings are recorded.
class GeoLadderTest : public GeoPlatformFixture
{
protected:
    // A snapshot of the settings of one build, taken when the provider is asked for candidates.
    // The order in the vector is the order of the attempts.
    struct Build
    {
        bool boundary;
        bool useDialog;
        bool requireShift;
        bool ignoreGrids;
        bool ignoreHistory;
    };

    void SetUp() override
    {
        // Has to come first: the base version resets the candidate provider and would remove the
        // one set below.
        GeoPlatformFixture::SetUp();
        // The lambda captures the fixture; ResetPlatform in the base TearDown removes it while the
        // fixture still exists. It returns a copy of the current list, so a test may change
        // candidates between calls.
        BCoordTransform::SetCandidateProviderForTesting(
            [this](BCoordSys const&, BCoordSys const&, RezIvur::BCoordTransformSettings const& settings,
                   RezIvur::BRect const*)
            {
                builds.push_back({settings.HasBoundary(), settings.GetUseDialog(), settings.GetRequireShift(),
                                  settings.GetIgnoreGridShifts(), settings.GetIgnoreHistory()});
                return candidates;
            });
        // ED50 to WGS 84 crosses datums, so a shift is needed and the whole ladder is in play.
        source = Epsg(L"23032");
        destination = Epsg(L"4326");
    }

    // Passes false for the use of history, so a choice made in one call cannot shorten the ladder
    // of the next.
    BSharedPtr<BCoordTransform> Setup(Extents const& extents, bool allowDialog, bool ignoreGrids = false)
    {
        return CGeoBaseCommon::SetupTransform(source, destination, extents, nullptr, allowDialog, false,
                                              nullptr, ignoreGrids);
    }

    // A candidate with one forward shift. The default area sets no limit, so such a candidate also
    // passes an attempt with a boundary.
    static BTransformCandidate Shift(wchar_t const* name, RezIvur::BRect area = RezIvur::BRect(),
                                     wchar_t const* type = L"Helmert")
    {
        return BTransformCandidate(name, {BDatumShiftInfo(type, name, false)}, false, false, area);
    }

    // The step names are all the same because the MRE rule looks at the types and their number.
    static BTransformCandidate Chain(std::vector<wchar_t const*> const& types)
    {
        std::vector<BDatumShiftInfo> shifts;
        for (wchar_t const* type : types)
            shifts.emplace_back(type, L"step", false);
        return BTransformCandidate(L"chain", shifts, false, false);
    }

    std::vector<Build> builds;
    std::vector<BTransformCandidate> candidates;
    BSharedPtr<BCoordSys> source;
    BSharedPtr<BCoordSys> destination;
};

TEST_F(GeoLadderTest, InvalidExtentsSkipTheFirstAttempt)
{
    // One build in all: without valid extents there is no boundary to try, so the ladder starts at
    // its second attempt. That attempt leaves grid shifts out although the caller did not ask for
    // it.
    candidates = {Shift(L"anywhere")};
    ASSERT_TRUE(Setup(Extents(), false));
    ASSERT_EQ(1u, builds.size());
    EXPECT_FALSE(builds[0].boundary);
    EXPECT_TRUE(builds[0].ignoreGrids);
    EXPECT_TRUE(builds[0].requireShift);
    EXPECT_TRUE(builds[0].ignoreHistory) << "history not used";
}

TEST_F(GeoLadderTest, EachSilentSuccessIsRebuiltWithThePicker)
{
    // Answers the pickers, for which no action is queued.
    Common::GUI::CResponder::Get().SetDefaultDialogResult(QDialog::Accepted);
    candidates = {Shift(L"here")};
    ASSERT_TRUE(Setup(FrankfurtArea(), true));
    // The size is asserted before indexing. The first build finds a transform silently, the second
    // repeats it with the dialog and keeps the boundary.
    ASSERT_EQ(2u, builds.size());
    EXPECT_TRUE(builds[0].boundary && !builds[0].useDialog && !builds[0].ignoreGrids);
    EXPECT_TRUE(builds[1].boundary && builds[1].useDialog);

    // Nothing covers the area: attempt 2 without boundary and grid shifts, then its picker rebuild.
    builds.clear();
    // Longitude -10 to 4 and latitude 36 to 44, which leaves out Frankfurt at about 9 east and 50
    // north.
    candidates = {Shift(L"spain", RezIvur::BRect(-10.0, 4.0, 36.0, 44.0))};
    BSharedPtr<BCoordTransform> const second = Setup(FrankfurtArea(), true);
    ASSERT_TRUE(second);
    EXPECT_EQ(QStringLiteral("spain"), QString::fromStdWString(second->GetOperationName().ToWString()));
    // Three, not four: the attempt with the boundary failed, and a failed attempt gets no picker
    // rebuild.
    ASSERT_EQ(3u, builds.size());
    EXPECT_TRUE(builds[0].boundary);
    EXPECT_TRUE(!builds[1].boundary && builds[1].ignoreGrids && !builds[1].useDialog);
    EXPECT_TRUE(!builds[2].boundary && builds[2].ignoreGrids && builds[2].useDialog);

    // Without allowDialog the picker is never asked for.
    builds.clear();
    // The same failing area again, so both the first and the second attempt run without a dialog.
    ASSERT_TRUE(Setup(FrankfurtArea(), false));
    for (Build const& build : builds)
        EXPECT_FALSE(build.useDialog);
}

TEST_F(GeoLadderTest, NoShiftNoticeComesOncePerProcessWhenSilenced)
{
    // A candidate with no shifts in it, so attempts that require a shift turn it down and the
    // ladder runs to its end.
    candidates = {BTransformCandidate(L"Ballpark", {}, false, true)};
    // Not silenced: shown each time.
    ASSERT_TRUE(Setup(FrankfurtArea(), true));
    // Two attempts that require a shift, then one that does not. No picker follows the third,
    // although dialogs are allowed.
    ASSERT_EQ(3u, builds.size());
    EXPECT_FALSE(builds[2].requireShift);
    EXPECT_TRUE(!builds[2].boundary && builds[2].ignoreGrids && !builds[2].useDialog);
    ASSERT_TRUE(Setup(FrankfurtArea(), true));
    EXPECT_EQ(2, LogCount(kNoShiftNotice));

    // Ticked: silenced for this process, and the stored choice cleared at once for the next run.
    Common::GUI::CResponder::Get().PushAction(
        [](QDialog& dialog)
        {
            dialog.findChild<QCheckBox*>()->setChecked(true);
            dialog.accept();
        });
    ASSERT_TRUE(Setup(FrankfurtArea(), true));
    // Starts as true, so finding false shows that the preference was stored and then cleared, not
    // merely left unset.
    bool stored = true;
    EXPECT_TRUE(CPreferences::GetBoolean(Common::Preferences::kCommonPrefDontShowTransformSetUpMessage,
                                         stored, CPreferences::kDefaultPreferenceGroup));
    EXPECT_FALSE(stored);
    // The fourth run: the count stays at 3 because the notice is silenced, yet the transform is
    // still returned.
    BSharedPtr<BCoordTransform> const last = Setup(FrankfurtArea(), true);
    ASSERT_TRUE(last);
    EXPECT_EQ(3, LogCount(kNoShiftNotice));
    EXPECT_EQ(BCoordTransform::kDatumShiftAcceptedWithoutShift, last->GetDatumShiftStateType());

    // Nothing at all: the last build's error reaches the caller.
    candidates.clear();
    // An empty list defeats even the attempt that needs no shift, so there is nothing left to fall
    // back on.
    EXPECT_THROW(Setup(FrankfurtArea(), true), RezIvur::BKozavirException);
}

TEST_F(GeoLadderTest, MREWarningRule)
{
    struct Case
    {
        std::vector<wchar_t const*> types;
        bool warns;
    };
    // A chain of one or two steps warns when one of them is MRE, in either position. With three
    // steps there is no warning, whether the MRE step comes first or last.
    Case const cases[] = {
        {{}, false},
        {{RezIvur::kValMRE}, true},
        {{RezIvur::kValMRE, L"Helmert"}, true},
        {{L"Helmert", RezIvur::kValMRE}, true},
        {{L"Helmert"}, false},
        {{L"Helmert", L"Helmert"}, false},
        {{RezIvur::kValMRE, L"Helmert", L"Helmert"}, false},
        {{L"Helmert", L"Helmert", RezIvur::kValMRE}, false},
    };
    for (Case const& c : cases)
    {
        // Makes each row behave like a new process. Without it, the first row that warns would
        // silence the later ones; taking the log starts the counts at zero again.
        CGeoBaseCommon::ResetSessionNoticesForTesting();
        Common::GUI::CResponder::Get().TakeLog();
        candidates = {c.types.empty() ? Shift(L"plain") : Chain(c.types)};
        // The row without types needs a candidate that carries no shift at all, so that the rule
        // is also tried on an empty list.
        if (c.types.empty())
            candidates = {BTransformCandidate(L"Ballpark", {}, false, true)};
        BSharedPtr<BCoordTransform> const transform = CGeoBaseCommon::SetupTransform(
            source, destination, Extents(), nullptr, false, false, nullptr, false);
        CGeoBaseCommon::TestSelectedTransform(transform, nullptr);
        EXPECT_EQ(c.warns ? 1 : 0, LogCount(kMREWarning)) << c.types.size();
        // The log is kept from the first call, so an unchanged count means the second call showed
        // nothing.
        CGeoBaseCommon::TestSelectedTransform(transform, nullptr);
        EXPECT_EQ(c.warns ? 1 : 0, LogCount(kMREWarning)) << "once per process";
    }

    // Silenced by its key: not shown, and not asked again.
    CGeoBaseCommon::ResetSessionNoticesForTesting();
    // Set after the reset, so the stored preference and not an earlier notice is what keeps the
    // box away.
    CPreferences::SetBoolean(Common::Preferences::kCommonPrefDontShowDatumShiftMessage, true,
                             CPreferences::kDefaultPreferenceGroup);
    Common::GUI::CResponder::Get().TakeLog();
    candidates = {Chain({RezIvur::kValMRE})};
    BSharedPtr<BCoordTransform> const transform =
        CGeoBaseCommon::SetupTransform(source, destination, Extents(), nullptr, false, false, nullptr, false);
    CGeoBaseCommon::TestSelectedTransform(transform, nullptr);
    EXPECT_EQ(1, LogCount(QStringLiteral("silenced")));
    EXPECT_EQ(1, LogCount(kMREWarning)) << "only in the note of the silenced box";
    // The silenced box counts as shown for this process: a second call does not even log its note,
    // so the count stays at 1.
    CGeoBaseCommon::TestSelectedTransform(transform, nullptr);
    EXPECT_EQ(1, LogCount(QStringLiteral("silenced")));
}
} // namespace
