// The main palette in the editor's dialog manager: what it shows for each kind of current
// document, its enabling rules, its sizes, the picks of its buttons, links and menu, its menu's
// texts and the host menu matching, and its window hooks.
#include "MainPaletteFixture.h"
#include "../Core/General/GeoreferenceSamples.h"

#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/Events/CPaletteMenuClickedEvent.h"
#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/ADM/CCarbonServices.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Core/Events/CLowLevelEventsHooks.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Documents/CHostDocumentWindows.h"
#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CMouseEventLog.h"
#include "Platform/CarbonUI/CWindowModel.h"
#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/CarbonUI/CarbonWindows.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BUnit.h"

#include <QString>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

using ORV::Core::CDocument;
using ORV::Core::Geo::CGeoreferenceInfo;

constexpr unsigned long kNone = 0;

std::string FourCC(unsigned long code)
{
    if (code == 0)
        return "0";
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

class MainPaletteTest : public MainPaletteFixture
{
protected:
    // The fourteen texts and tips a refresh sets, in the order of the Part's step 8, as one line each.
    std::vector<std::string> Shown()
    {
        return {"7: " + Text(7) + " | " + Tip(7), "8: " + Text(8) + " | " + Tip(8), "16: " + Text(16), "24: " + Text(24),
                "18: " + Text(18), "25: " + Text(25), "20: " + Text(20), "10: " + Text(10), "11: " + Text(11),
                "13: " + Text(13), "14: " + Text(14), "27: " + Text(27)};
    }

    // Enabled buttons and links, in the item order 2, 3, 4, 7, 8, 28, 29, 31.
    std::string EnabledItems()
    {
        std::string states;
        for (int const id : {2, 3, 4, 7, 8, 28, 29, 31})
            states += Enabled(id) ? '1' : '0';
        return states;
    }

    static std::string Unit(CDocument const& document)
    {
        return QString::fromStdWString(document.GetGeoreference()->GetCoordinateSystem()->GetUnits()->GetAbbreviation()).toStdString();
    }

    // The menu entries as the update set them: "id text" with "-" for a separator and "x" for disabled.
    std::vector<std::string> Menu()
    {
        std::vector<std::string> lines;
        _Opaque_ADMDialog* const live = engine.ADM().FindDialog(Dialog());
        for (auto const& entry : live->menuItem->list->entries)
            lines.push_back(std::to_string(entry->id) + " " +
                            (entry->separator ? std::string("-") : Host::CUnicode::ToUtf8(entry->text) + (entry->enabled ? "" : " x")));
        return lines;
    }

    static void ChooseInMenu(int id)
    {
        Common::Events::CEventDispatcher::PostEvent(new Common::Events::Palette::CPaletteMenuClickedEvent(*Palette::Get(), id));
        Common::Events::CEventDispatcher::ProcessEvents();
    }

    static CFStringRef Text16(char16_t const* text)
    {
        std::u16string const units(text);
        return CFStringCreateWithCharacters(nullptr, reinterpret_cast<UniChar const*>(units.data()), static_cast<CFIndex>(units.size()));
    }
};

} // namespace

// Built by the Listener: the items get their pictures, tips, cursor and styles, the full-size frame
// is hidden, and the eight buttons and links are the palette's items. Shut-down removes the palette,
// its window hooks and its dialog.
TEST_F(MainPaletteTest, TheListenerBuildsThePaletteWithItsItemsAndRemovesItAtShutDown)
{
    ASSERT_NE(Dialog(), nullptr);
    Palette* const palette = Palette::Get();
    EXPECT_EQ(palette->GetTitle(), Common::CString("Orvella"));
    EXPECT_EQ(Item(1).picture.id, 17000);
    struct Button
    {
        int id;
        int32_t picture;
        char const* tip;
    };
    Button const buttons[] = {{2, 17020, "Georeference"}, {3, 17030, "Transform"}, {4, 17040, "Mosaic"},
                              {29, 17060, "Tile"}, {31, 17080, "GeoCrop"}, {28, 17050, "Coordinate System Details"}};
    for (Button const& button : buttons)
    {
        SCOPED_TRACE(button.id);
        _Opaque_ADMItem const& item = Item(button.id);
        EXPECT_EQ(item.picture.id, button.picture);
        EXPECT_EQ(item.rolloverPicture.id, button.picture + 1);
        EXPECT_EQ(item.disabledPicture.id, button.picture + 2);
        EXPECT_EQ(item.selectedPicture.id, button.picture + 3);
        EXPECT_TRUE(item.hasRollOverProperty);
        EXPECT_EQ(Tip(button.id), button.tip);
        EXPECT_EQ(item.cursorID, -4);
        EXPECT_FALSE(item.enabled);
    }
    EXPECT_EQ(Item(7).cursorID, -4);
    EXPECT_EQ(Item(8).cursorID, -4);
    for (int const mark : {21, 22, 26})
        EXPECT_EQ(Item(mark).style, 2) << mark;
    EXPECT_FALSE(Item(30).visible);
    std::vector<int> registered;
    for (Common::GUI::CPaletteItem const* item : palette->GetPaletteItems())
        registered.push_back(item->GetItemId());
    EXPECT_EQ(registered, (std::vector<int>{2, 3, 4, 29, 31, 28, 7, 8}));
    EXPECT_EQ(Palette::m_paletteWindow, palette->GetWindow());
    EXPECT_NE(Palette::m_paletteResNum, 0);

    ASSERT_EQ(Call(kSPInterfaceShutdownSelector), 0);
    EXPECT_FALSE(Palette::Exists());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Palette::m_paletteWindow, nullptr);
    // Nothing builds a palette after the Listener removed it.
    CFStringRef const text = Text16(u"Georeference...");
    EXPECT_FALSE(Palette::IsThereMenuItem(1, text));
    CFRelease(text);
    EXPECT_FALSE(Palette::Exists());
}

TEST_F(MainPaletteTest, WithoutADocumentEverythingIsNotApplicableAndDisabled)
{
    Palette::Get()->UpdateControls();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"7: N/A | N/A", "8: N/A | N/A", "16: N/A", "24: N/A", "18: N/A", "25: N/A",
                                                  "20: N/A", "10: N/A", "11: N/A", "13: N/A", "14: N/A", "27: No open documents"}));
    EXPECT_EQ(EnabledItems(), "00000000");
}

TEST_F(MainPaletteTest, ADocumentWithoutGeoreferenceOffersItsReferenceFile)
{
    CDocument* const document = Open("plain.tif");
    Palette::Get()->UpdateControls();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"7: Specify... | Click here to specify the reference file", "8: N/A | ",
                                                  "16: N/A", "24: N/A", "18: N/A", "25: N/A", "20: N/A", "10: N/A", "11: N/A",
                                                  "13: N/A", "14: N/A", "27: N/A"}));
    EXPECT_EQ(Enabled(2), document->SupportsGCP());
    EXPECT_EQ(Enabled(3), document->IsTransformationEnabled(false));
    EXPECT_TRUE(Enabled(7));
    EXPECT_FALSE(Enabled(8));
    EXPECT_TRUE(Enabled(29));
    EXPECT_TRUE(Enabled(31));
    EXPECT_FALSE(Enabled(4));
    EXPECT_FALSE(Enabled(28));

    // Drawn, an enabled button shows its normal picture and a disabled one its disabled picture.
    Common::GUI::ADM::CCarbonServices& pictures = Common::GUI::ADM::CCarbonServices::Instance();
    std::vector<int> drawn;
    for (int const id : {29, 4})
    {
        std::size_t const before = pictures.DrawnPictures().size();
        engine.ADM().DrawItem(engine.ADM().FindItemByID(Dialog(), id));
        ASSERT_EQ(pictures.DrawnPictures().size(), before + 1) << id;
        drawn.push_back(pictures.DrawnPictures().back().id);
    }
    EXPECT_EQ(drawn, (std::vector<int>{17060, 17042}));
}

// A geodetic system: its name on link 8, degrees as the unit of the pixel size and the corners.
TEST_F(MainPaletteTest, AGeodeticGeoreferenceShowsItsSystemExtentsPixelSizeCornersAndRotation)
{
    CDocument* const document = Open("world.tif", 100, 50);
    document->SetGeoreference(Georeference(10.0, 0.5, 50.0, 0.25, 4326));
    Palette::Get()->UpdateControls();
    std::string const unit = Unit(*document);
    ASSERT_FALSE(unit.empty());
    std::string const path = document->GetGeoreference()->GetPath().toStdString();
    std::string const file = path.substr(path.rfind('/') + 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"7: " + file + " | " + path, "8: WGS 84 | WGS 84", "16: 100 x 50 px", "24: ",
                                                  "18: 0.50000000 x", "25: 0.25000000 " + unit, "20: 0", "10: 10.000000 " + unit,
                                                  "11: 50.000000 " + unit, "13: 60.000000 " + unit, "14: 37.500000 " + unit,
                                                  "27: Standard"}));
    EXPECT_EQ(EnabledItems(), "11011111");
}

// A projected system in metres: extents over 12 characters take two lines, corners lose decimals.
TEST_F(MainPaletteTest, AProjectedGeoreferenceSplitsLongLinesAndShortensTheCorners)
{
    CDocument* const document = Open("utm.tif", 1000, 800);
    document->SetGeoreference(Georeference(500000.5, 30.0, 5400000.25, 30.0, 32633));
    Palette::Get()->UpdateControls();
    EXPECT_EQ(Unit(*document), "m");
    EXPECT_EQ(Text(8), "WGS 84 / UTM zone 33N");
    std::vector<std::string> const shown = Shown();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()),
              (std::vector<std::string>{"16: 1000 x", "24: 800 px", "18: 30.00000000 x", "25: 30.00000000 m", "20: 0",
                                        "10: 500000.50000 m", "11: 5400000.2500 m", "13: 530000.50000 m", "14: 5376000.2500 m",
                                        "27: Standard"}));
}

TEST_F(MainPaletteTest, TenThousandByEightThousandPixelsTakeTwoLines)
{
    CDocument* const document = Open("large.tif", 10000, 8000, Host::CHostDocument::kModeGray);
    document->SetGeoreference(Georeference(0.0, 1.0, 8000.0, 1.0, 0));
    Palette::Get()->UpdateControls();
    EXPECT_EQ(Text(16), "10000 x");
    EXPECT_EQ(Text(24), "8000 px");
}

// Without a system the unit is empty, so the corners end in a space; link 8 depends on the data source.
TEST_F(MainPaletteTest, AValidGeoreferenceWithoutASystemDependsOnTheDataSource)
{
    CDocument* const document = Open("nosystem.tif", 100, 50);
    document->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 0));
    RezIvur::BCoordSysRepository* const repository = RezIvur::BCoordSysRepository::Instance();
    ASSERT_TRUE(repository->IsLoaded());
    Palette::Get()->UpdateControls();
    EXPECT_EQ(Text(8), "Specify...");
    EXPECT_EQ(Tip(8), "Click here to specify the coordinate system");
    EXPECT_TRUE(Enabled(8));
    EXPECT_EQ(Text(10), "1000.000000 ");
    EXPECT_EQ(Text(14), "4900.000000 ");
    EXPECT_EQ(Text(25), "2.00000000 ");

    RezIvur::BString const base = repository->GetBasePath();
    RezIvur::BString const custom = repository->GetCustomPath();
    repository->Unload();
    Palette::Get()->UpdateControls();
    EXPECT_EQ(Text(8), "[No Geodetic Data Source Loaded]");
    EXPECT_EQ(Tip(8), "");
    EXPECT_FALSE(Enabled(8));
    repository->Load(base, custom);
}

TEST_F(MainPaletteTest, AnInvalidGeoreferenceShowsItsFileAndInvalid)
{
    CDocument* const document = Open("broken.tif", 100, 50);
    document->SetGeoreference(CGeoreferenceInfo());
    ASSERT_FALSE(document->GetGeoreference()->IsValid());
    Palette::Get()->UpdateControls();
    std::string const path = document->GetGeoreference()->GetPath().toStdString();
    EXPECT_EQ(Text(7), path.substr(path.rfind('/') + 1));
    EXPECT_EQ(Text(27), "Invalid");
    EXPECT_EQ(Text(16), "N/A");
    EXPECT_EQ(Text(10), "N/A");
    EXPECT_FALSE(Enabled(29));
}

// The refresh runs on the product's events: a georeference set is shown without being asked.
TEST_F(MainPaletteTest, TheGeoreferenceChangedEventRefreshesThePalette)
{
    CDocument* const document = Open("later.tif", 100, 50);
    Palette::Get()->UpdateControls();
    EXPECT_EQ(Text(27), "N/A");
    document->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    EXPECT_EQ(Text(27), "Standard");
    EXPECT_EQ(Text(8), "WGS 84 / UTM zone 33N");
}

TEST(MainPaletteValueToStringTest, NumbersLoseDecimalsFirstThenTakeExponents)
{
    struct Case
    {
        double value;
        unsigned int limit;
        char const* text;
    };
    Case const cases[] = {
        {123456.789, 12, "123456.78900"}, {-12345678.5, 12, "-12345678.50"}, {1e15, 12, "1e+15"},
        {1.5, 12, "1.500000"},            {12345.0, 12, "12345.000000"},      {-0.25, 12, "-0.250000"},
        {999999999999.0, 12, "1e+12"}, {1234567890123.0, 12, "1.23457e+12"}, {3.25, 4, "3.25"},
        {-1e-7, 12, "-0.000000"},         {1e300, 12, "1e+300"},             {-INFINITY, 12, "-inf"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ORV::MainPalette::CMainPaletteDialog::ValueToString(c.value, c.limit).toStdString(), c.text) << c.value;
}

// The twelve rules over the document of the last refresh, for each kind of current document.
TEST_F(MainPaletteTest, TheEnablingRulesFollowTheDocumentOfTheLastRefresh)
{
    using Rule = bool (Palette::*)() const;
    std::vector<std::pair<char const*, Rule>> const rules = {
        {"GCP", &Palette::IsGCPEnabled},
        {"Reprojection", &Palette::IsReprojectionEnabled},
        {"Mosaic", &Palette::IsMosaicEnabled},
        {"Tiling", &Palette::IsTilingEnabled},
        {"GeoCrop", &Palette::IsGeoCropEnabled},
        {"SpecifyReferenceFile", &Palette::IsSpecifyReferenceFileEnabled},
        {"ExportReference", &Palette::IsExportReferenceEnabled},
        {"SpecifyCoordinateSystem", &Palette::IsSpecifyCoordinateSystemEnabled},
        {"ImportCoordinateSystem", &Palette::IsImportCoordinateSystemEnabled},
        {"ExportCoordinateSystem", &Palette::IsExportCoordinateSystemEnabled},
        {"CoordinateSystemInfo", &Palette::IsCoordinateSystemInfoEnabled},
        {"EditGeodeticDatasource", &Palette::IsEditGeodeticDatasourceEnabled},
    };
    auto states = [&] {
        std::string text;
        for (auto const& rule : rules)
            text += (Palette::Get()->*rule.second)() ? '1' : '0';
        return text;
    };
    Palette* const palette = Palette::Get();
    palette->UpdateControls();
    //                     GCP Rep Mos Til Geo SRF ExR SCS ICS ECS CSI EGD
    EXPECT_EQ(states(), "000000000001") << "no document";

    CDocument* const plain = Open("plain.tif");
    // GCP and Transform are the document's own tests.
    auto own = [plain] { return std::string(plain->SupportsGCP() ? "1" : "0") + (plain->IsTransformationEnabled(false) ? "1" : "0"); };
    palette->UpdateControls();
    EXPECT_EQ(states(), own() + "0111000001") << "no georeference";

    plain->SetGeoreference(CGeoreferenceInfo());
    palette->UpdateControls();
    EXPECT_EQ(states(), own() + "0011000001") << "invalid";

    plain->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 0));
    palette->UpdateControls();
    EXPECT_EQ(states(), own() + "0111111001") << "valid without a system";

    plain->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    palette->UpdateControls();
    EXPECT_EQ(states(), own() + "0111111111") << "valid with a system";

    // A second georeferenced document enables Mosaic.
    CDocument* const second = Open("second.tif");
    second->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    ORV::Core::CDocumentList::Get()->SetCurrentDocument(plain);
    palette->UpdateControls();
    EXPECT_EQ(states(), own() + "1111111111") << "two georeferenced documents";

    // Control points: GCP mode, where tiling is not offered.
    plain->SetGeoreference(CGeoreferenceInfo(GeoreferenceSamples::FivePoints()));
    palette->UpdateControls();
    ASSERT_EQ(plain->GetGeoreference()->GetMaintenanceMode(), Common::Geo::eGeoreferenceMaintenanceModePoints);
    EXPECT_EQ(states()[3], '0') << "GCP mode";
    EXPECT_EQ(Text(27), "GCP");

    RezIvur::BCoordSysRepository* const repository = RezIvur::BCoordSysRepository::Instance();
    RezIvur::BString const base = repository->GetBasePath();
    RezIvur::BString const custom = repository->GetCustomPath();
    plain->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    repository->Unload();
    palette->UpdateControls();
    EXPECT_EQ(states(), own() + "1111100010") << "no data source";
    repository->Load(base, custom);
}

TEST_F(MainPaletteTest, MosaicNeedsTwoGeoreferencedDocuments)
{
    CDocument* const first = Open("first.tif");
    first->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    Open("plain.tif");
    ORV::Core::CDocumentList::Get()->SetCurrentDocument(first);
    Palette::Get()->UpdateControls();
    EXPECT_FALSE(Enabled(4));
    CDocument* const second = Open("second.tif");
    second->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    Palette::Get()->UpdateControls();
    EXPECT_TRUE(Enabled(4));
}

// Cycling steps full, medium, small, collapsed: item 22 is hidden in the medium size only.
TEST_F(MainPaletteTest, CyclingHidesTheMediumMarkInTheMediumSizeOnly)
{
    Palette* const palette = Palette::Get();
    ASSERT_EQ(palette->GetCurrentCycleState(), 3);
    ADMRect bounds{};
    sADMDialog->GetBoundsRect(Dialog(), &bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, 250);
    EXPECT_EQ(bounds.right - bounds.left, 220);
    EXPECT_TRUE(Item(22).visible);
    struct Step
    {
        int state;
        int height;
        bool markShown;
    };
    // Small ends at the top of item 21 (194), medium at the top of item 22 (238).
    Step const steps[] = {{2, 238, false}, {1, 194, true}};
    for (Step const& step : steps)
    {
        engine.ADM().NotifyDialog(Dialog(), kADMCycleNotifier);
        engine.ADM().SizeDialog(Dialog(), 220, 100);
        ASSERT_EQ(palette->GetCurrentCycleState(), step.state);
        sADMDialog->GetBoundsRect(Dialog(), &bounds);
        EXPECT_EQ(bounds.bottom - bounds.top, step.height) << step.state;
        EXPECT_EQ(Item(22).visible, step.markShown) << step.state;
    }
    // Back to the full size through collapsed and expanded.
    engine.ADM().NotifyDialog(Dialog(), kADMCycleNotifier);
    engine.ADM().NotifyDialog(Dialog(), kADMCollapseNotifier);
    engine.ADM().NotifyDialog(Dialog(), kADMCycleNotifier);
    engine.ADM().SizeDialog(Dialog(), 220, 100);
    EXPECT_EQ(palette->GetCurrentCycleState(), 3);
    EXPECT_TRUE(Item(22).visible);
}

// The pending pick: a click stores the item's pick; a click while one waits is ignored; a menu
// choice replaces it; a disabled entry or an unknown one never makes a pick pending; without an
// accessible document nothing is taken.
TEST_F(MainPaletteTest, PicksWaitForTheIdleCallAndFollowThePendingRules)
{
    Palette* const palette = Palette::Get();
    CDocument* const document = Open("map.tif");
    document->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    palette->UpdateControls();
    ASSERT_TRUE(Enabled(29));
    ASSERT_TRUE(Enabled(8));

    struct Step
    {
        char const* what;
        int click; // an item, else 0
        int menu;  // a menu entry, else 0
        bool accessible;
        bool consume; // the Listener's idle call takes the pick first
        unsigned long pending;
        unsigned long last;
    };
    Step const steps[] = {
        {"click Tile", 29, 0, true, false, 'HllP', 'HllP'},
        {"click GeoCrop while Tile waits", 31, 0, true, false, 'HllP', 'HllP'},
        {"menu Transform replaces it", 0, 2, true, false, 'HllN', 'HllN'},
        {"the idle call takes it", 0, 0, true, true, kNone, 'HllN'},
        {"click link 8", 8, 0, true, false, 'HllD', 'HllD'},
        {"idle", 0, 0, true, true, kNone, 'HllD'},
        {"menu Mosaic, disabled: nothing", 0, 3, true, false, kNone, 'HllD'},
        {"menu Preferences", 0, 18, true, false, 'HllI', 'HllI'},
        {"idle", 0, 0, true, true, kNone, 'HllI'},
        {"click without an accessible document", 2, 0, false, false, kNone, 'HllI'},
        {"menu without an accessible document", 0, 15, false, false, kNone, 'HllI'},
        {"click the details button", 28, 0, true, false, 'HllR', 'HllR'},
        {"idle", 0, 0, true, true, kNone, 'HllR'},
        {"an entry the menu does not list", 0, 42, true, false, kNone, kNone},
    };
    for (Step const& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (!step.accessible)
            engine.FailCall("ActionControl.Get", -1715);
        if (step.click != 0)
            Click(step.click);
        if (step.menu != 0)
            ChooseInMenu(step.menu);
        if (step.consume)
            palette->EnableUserActionProcessing(false);
        engine.Faults().Clear();
        EXPECT_EQ(FourCC(Pending()), FourCC(step.pending));
        EXPECT_EQ(FourCC(palette->GetLastSelectedItemID()), FourCC(step.last));
    }

    // A disabled palette (the Listener runs a pick) takes no menu choice.
    sADMDialog->Enable(Dialog(), false);
    ChooseInMenu(18);
    EXPECT_EQ(Pending(), kNone);
    sADMDialog->Enable(Dialog(), true);
}

// With no document open, only the entries that need none can be chosen.
TEST_F(MainPaletteTest, WithoutDocumentsOnlyTheGeneralEntriesCanBeChosen)
{
    Palette* const palette = Palette::Get();
    palette->UpdateControls();
    std::map<int, unsigned long> picked;
    for (int id = 1; id <= 20; ++id)
    {
        palette->SetLastSelectedItemID(0);
        ChooseInMenu(id);
        if (Pending() != kNone)
            picked[id] = Pending();
        palette->EnableUserActionProcessing(false);
    }
    std::map<int, unsigned long> const general = {{15, 'HllF'}, {16, 'HllG'}, {18, 'HllI'}, {20, 'HllS'}};
    EXPECT_EQ(picked, general);
}

// A pick brings up a front document window that shows only its title bar.
TEST_F(MainPaletteTest, APickSelectsACollapsedFrontDocumentWindow)
{
    Host::CHostDocumentWindows windows(engine.Documents());
    CDocument* const first = Open("first.tif");
    CDocument* const second = Open("second.tif");
    Palette::Get()->UpdateControls();
    WindowRef const front = windows.WindowOf(second->GetID());
    ASSERT_NE(front, nullptr);
    SelectWindow(windows.WindowOf(first->GetID()));
    SelectWindow(front);
    ASSERT_EQ(CollapseWindow(front, true), noErr);
    WindowRef const active = CarbonUI::CWindowModel::Instance().ActiveWindow();
    ASSERT_NE(active, front);
    Click(31);
    EXPECT_EQ(Pending(), 'HllL');
    EXPECT_EQ(CarbonUI::CWindowModel::Instance().ActiveWindow(), front);
}

// Every entry gets its text and its rule's state at each refresh; separators stay.
TEST_F(MainPaletteTest, TheMenuUpdateSetsTextsAndStatesByRule)
{
    Palette::Get()->UpdateControls();
    std::vector<std::string> const none = {
        "1 Georeference... x", "2 Transform... x", "3 Mosaic... x", "4 Tile... x", "5 GeoCrop... x", "6 -",
        "7 Specify Reference File... x", "8 Export Reference File... x", "9 Convert To GeoTIFF... x", "10 -",
        "11 Specify Coordinate System... x", "12 Import Coordinate System... x", "13 Export Coordinate System... x", "14 -",
        "15 Load Geodetic Data Source...", "16 Edit Geodetic Data Source...", "17 -", "18 Preferences...", "19 -",
        "20 Ask Halvoren A Question..."};
    EXPECT_EQ(Menu(), none);

    CDocument* const document = Open("map.tif");
    document->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    Palette::Get()->UpdateControls();
    std::vector<std::string> const one = {
        std::string("1 Georeference...") + (document->SupportsGCP() ? "" : " x"),
        std::string("2 Transform...") + (document->IsTransformationEnabled(false) ? "" : " x"), "3 Mosaic... x", "4 Tile...",
        "5 GeoCrop...", "6 -", "7 Specify Reference File...", "8 Export Reference File...",
        std::string("9 Convert To GeoTIFF...") + (document->IsConvertionToInternalFormatEnabled(false) ? "" : " x"), "10 -",
        "11 Specify Coordinate System...", "12 Import Coordinate System...", "13 Export Coordinate System...", "14 -",
        "15 Load Geodetic Data Source...", "16 Edit Geodetic Data Source...", "17 -", "18 Preferences...", "19 -",
        "20 Ask Halvoren A Question..."};
    EXPECT_EQ(Menu(), one);
}

TEST_F(MainPaletteTest, IsThereMenuItemMatchesIdAndExactText)
{
    Palette::Get()->UpdateControls();
    struct Case
    {
        int id;
        char16_t const* text;
        bool found;
    };
    Case const cases[] = {
        {1, u"Georeference...", true},         {18, u"Preferences...", true},
        {1, u"georeference...", false},        {1, u"Georeference", false},
        {2, u"Georeference...", false},        {6, u"-", false},
        {6, u"", false},                       {99, u"Georeference...", false},
        {20, u"Ask Halvoren A Question...", true},
    };
    for (Case const& c : cases)
    {
        CFStringRef const text = Text16(c.text);
        EXPECT_EQ(Palette::IsThereMenuItem(c.id, text), c.found) << c.id;
        CFRelease(text);
    }
}

// The editor's command hook offers a pick from the palette's own menu: it becomes the palette's
// menu choice; another menu with the same item number picks nothing.
TEST_F(MainPaletteTest, APickInTheEditorsMenuWithThePalettesTextIsThePalettesChoice)
{
    Palette::Get()->UpdateControls();
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    MenuRef const paletteMenu = menus.NewMenu("Orvella", 19000);
    for (int position = 1; position <= 20; ++position)
        menus.AppendItem(paletteMenu, position == 18 ? "Preferences..." : "-");
    MenuRef const other = menus.NewMenu("Other", 300);
    for (int position = 1; position <= 18; ++position)
        menus.AppendItem(other, "Something");
    Rect const bounds{100, 100, 200, 200};
    WindowRef document = nullptr;
    CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &document);
    ShowWindow(document);
    SelectWindow(document);

    menus.DeliverCommand(other, 18);
    EXPECT_EQ(Pending(), kNone);
    menus.DeliverCommand(paletteMenu, 18);
    EXPECT_EQ(Pending(), 'HllI');
    DisposeWindow(document);
}

// On a host other than CS2, a mouse-down on the menu button pops menu 19000 at the button's right
// edge, vertically centred, with the palette's enabled states; the choice comes back as a command.
TEST_F(MainPaletteTest, TheMenuButtonPopsTheMenuUpBesideItselfOnHostsAfterCS2)
{
    UseRelease(10);
    Palette::Get()->UpdateControls();
    _Opaque_ADMDialog* const live = engine.ADM().FindDialog(Dialog());
    ADMRect const button = engine.ADM().ItemScreenRect(*live->menuItem);
    SelectWindow(live->window);
    auto mouseDown = [&](short v, short h) {
        EventRef event = nullptr;
        CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0.0, 0, &event);
        Point const location{v, h};
        SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof location, &location);
        OSStatus const result = SendEventToEventTarget(event, GetWindowEventTarget(live->window));
        ReleaseEvent(event);
        return result;
    };
    CarbonUI::CMenuModel& menus = CarbonUI::CMenuModel::Instance();
    std::size_t const before = menus.PopUps().size();
    menus.SetPopUpChoice(18);
    EXPECT_EQ(mouseDown(static_cast<short>(button.top + 1), static_cast<short>(button.left + 1)), eventNotHandledErr);
    ASSERT_EQ(menus.PopUps().size(), before + 1);
    CarbonUI::CMenuModel::SPopUp const& popUp = menus.PopUps().back();
    EXPECT_EQ(popUp.id, 19000);
    EXPECT_EQ(popUp.left, button.right);
    EXPECT_EQ(popUp.top, button.top + (button.bottom - button.top) / 2);
    EXPECT_EQ(popUp.popUpItem, 0);
    std::vector<bool> expected;
    for (auto const& entry : live->menuItem->list->entries)
        expected.push_back(entry->enabled);
    EXPECT_EQ(popUp.enabled, expected);
    EXPECT_EQ(popUp.chosen, 18);
    EXPECT_EQ(Pending(), 'HllI');

    // Outside the button nothing pops up.
    EXPECT_EQ(mouseDown(static_cast<short>(button.bottom + 20), static_cast<short>(button.left)), eventNotHandledErr);
    EXPECT_EQ(menus.PopUps().size(), before + 1);

    // On CS2 the dialog manager shows its own menu.
    UseRelease(9);
    EXPECT_EQ(mouseDown(static_cast<short>(button.top + 1), static_cast<short>(button.left + 1)), eventNotHandledErr);
    EXPECT_EQ(menus.PopUps().size(), before + 1);
}

// A modal window in front consumes mouse-downs on the palette and turns six tips off until a
// window that is not modal becomes active.
TEST_F(MainPaletteTest, AModalWindowInFrontConsumesMouseDownsAndTurnsSixTipsOff)
{
    UseRelease(10);
    _Opaque_ADMDialog* const live = engine.ADM().FindDialog(Dialog());
    Rect const bounds{100, 100, 200, 200};
    WindowRef document = nullptr;
    CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &document);
    ShowWindow(document);
    SelectWindow(document);
    auto tips = [&] {
        std::string states;
        for (int const id : {7, 8, 2, 3, 4, 28, 29, 31})
            states += Item(id).tipEnabled ? '1' : '0';
        return states;
    };
    EXPECT_EQ(tips(), "11111111");

    WindowRef modal = nullptr;
    CreateNewWindow(kMovableModalWindowClass, kWindowNoAttributes, &bounds, &modal);
    ShowWindow(modal);
    SelectWindow(modal);
    EXPECT_EQ(tips(), "00000011");
    ADMRect const button = engine.ADM().ItemScreenRect(*live->menuItem);
    std::size_t const before = CarbonUI::CMenuModel::Instance().PopUps().size();
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0.0, 0, &event);
    Point const location{static_cast<short>(button.top + 1), static_cast<short>(button.left + 1)};
    SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof location, &location);
    EXPECT_EQ(SendEventToEventTarget(event, GetWindowEventTarget(live->window)), noErr);
    ReleaseEvent(event);
    EXPECT_EQ(CarbonUI::CMenuModel::Instance().PopUps().size(), before);

    DisposeWindow(modal);
    SelectWindow(document);
    EXPECT_EQ(tips(), "11111111");
    DisposeWindow(document);
}

// A button release over the palette's title bar clicks the middle of the title bar.
TEST_F(MainPaletteTest, AReleaseInTheTitleBarClicksItsMiddle)
{
    _Opaque_ADMDialog* const live = engine.ADM().FindDialog(Dialog());
    Rect titleBar{};
    ASSERT_EQ(GetWindowBounds(live->window, kWindowTitleBarRgn, &titleBar), noErr);
    CarbonUI::CMouseEventLog::Instance().Clear();
    ADMPoint const inside{static_cast<int16_t>(titleBar.top + 2), static_cast<int16_t>(titleBar.left + 5)};
    engine.ADM().SetMouseLocation(inside);
    engine.ADM().TrackDialog(Dialog(), kADMButtonUpAction, inside);
    auto const& records = CarbonUI::CMouseEventLog::Instance().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].point.x, titleBar.left + (titleBar.right - titleBar.left) / 2);
    EXPECT_EQ(records[0].point.y, titleBar.top + (titleBar.bottom - titleBar.top) / 2);
    EXPECT_TRUE(records[0].buttonDown);
    EXPECT_FALSE(records[1].buttonDown);

    // In the content, or on a press, nothing.
    CarbonUI::CMouseEventLog::Instance().Clear();
    ADMPoint const content{static_cast<int16_t>(titleBar.bottom + 10), static_cast<int16_t>(titleBar.left + 5)};
    engine.ADM().SetMouseLocation(content);
    engine.ADM().TrackDialog(Dialog(), kADMButtonUpAction, content);
    engine.ADM().SetMouseLocation(inside);
    engine.ADM().TrackDialog(Dialog(), kADMButtonDownAction, inside);
    EXPECT_TRUE(CarbonUI::CMouseEventLog::Instance().Records().empty());
}

// Played itself, the Listener shows the palette and records nothing.
TEST_F(MainPaletteTest, PlayingTheListenerShowsThePalette)
{
    Palette::Get()->Show(false);
    ASSERT_FALSE(Palette::Get()->IsVisible());
    PSActionsPlugInMessage message{{0, self, nullptr, engine.BasicSuite()}, nullptr};
    int32_t const result = ORV::CPluginEntry<ORV::CListenerPlugin>::Call(engine.BasicSuite(), [&](ORV::CListenerPlugin& plugin) {
        return plugin.Enter(kPSPhotoshopCaller, kPSDoItSelector, &message);
    });
    EXPECT_EQ(result, -128);
    EXPECT_TRUE(Palette::Get()->IsVisible());

    // Without a palette, one is made inside the dispatcher's drain, with its items.
    ORV::CListenerPlugin::Get()->OnRemoveDialogs();
    ASSERT_FALSE(Palette::Exists());
    EXPECT_EQ(ORV::CPluginEntry<ORV::CListenerPlugin>::Call(engine.BasicSuite(), [&](ORV::CListenerPlugin& plugin) {
                  return plugin.Enter(kPSPhotoshopCaller, kPSDoItSelector, &message);
              }),
              -128);
    ASSERT_TRUE(Palette::Exists());
    EXPECT_TRUE(Palette::Get()->IsVisible());
    EXPECT_EQ(Item(2).picture.id, 17020);
    EXPECT_EQ(Text(27), "No open documents");
}

// The editor may destroy the palette's dialog itself (when it quits without shutting the Listener
// down): the palette goes with it and the singleton does not keep it.
TEST_F(MainPaletteTest, ADialogDestroyedByTheEditorTakesThePaletteAlong)
{
    engine.ADM().DestroyAll();
    EXPECT_FALSE(Palette::Exists());
    EXPECT_EQ(Palette::m_paletteWindow, nullptr);
}

// The palette takes its application hook with it: a window activated afterwards reaches no palette
// and makes none.
TEST_F(MainPaletteTest, TheRemovedPaletteLeavesNoApplicationHookBehind)
{
    std::size_t const handlers = CarbonUI::CEventModel::Instance().HandlerCount(GetApplicationEventTarget());
    ORV::CListenerPlugin::Get()->OnRemoveDialogs();
    EXPECT_FALSE(Palette::Exists());
    EXPECT_EQ(CarbonUI::CEventModel::Instance().HandlerCount(GetApplicationEventTarget()), handlers - 1);
    Rect const bounds{100, 100, 200, 200};
    WindowRef modal = nullptr;
    CreateNewWindow(kMovableModalWindowClass, kWindowNoAttributes, &bounds, &modal);
    ShowWindow(modal);
    SelectWindow(modal);
    EXPECT_FALSE(Palette::Exists());
    DisposeWindow(modal);
}

// An idle call makes the palette again when there is none, with its items set up.
TEST_F(MainPaletteTest, AnIdleCallMakesAMissingPalette)
{
    ORV::CListenerPlugin::Get()->OnRemoveDialogs();
    ASSERT_FALSE(Palette::Exists());
    engine.RunIdle();
    ASSERT_TRUE(Palette::Exists());
    EXPECT_EQ(Item(2).picture.id, 17020);
    EXPECT_EQ(Text(27), "No open documents");
    EXPECT_EQ(Palette::Get()->GetPaletteItems().size(), 8u);
}

// Hidden or moved, the palette saves its settings in its own preference group; the next palette
// comes back where and as the last one was.
TEST_F(MainPaletteTest, ThePaletteKeepsItsSettingsInItsOwnGroup)
{
    Common::CString const group("ORVMainPaletteDialogGroup");
    engine.ADM().MoveDialog(Dialog(), 40, 30);
    engine.ADM().NotifyDialog(Dialog(), kADMWindowDragMovedNotifier);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(Common::Preferences::CPreferences::GetPoint(Common::Preferences::kCommonPrefPalettePosition, x, y, group));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    Palette::Get()->Show(false);
    bool visible = true;
    ASSERT_TRUE(Common::Preferences::CPreferences::GetBoolean(Common::Preferences::kCommonPrefPaletteVisible, visible, group));
    EXPECT_FALSE(visible);

    ORV::CListenerPlugin::Get()->OnRemoveDialogs();
    engine.RunIdle();
    ASSERT_TRUE(Palette::Exists());
    EXPECT_FALSE(Palette::Get()->IsVisible());
    ADMRect bounds{};
    sADMDialog->GetBoundsRect(Dialog(), &bounds);
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 30);
}

// On CS2 the dialog manager shows the palette's menu itself: the choice reaches the palette as the
// editor's menu command, matched by number and text.
TEST_F(MainPaletteTest, OnCS2TheDialogManagersOwnMenuPicksThroughTheCommandHook)
{
    UseRelease(9);
    Palette::Get()->UpdateControls();
    _Opaque_ADMDialog* const live = engine.ADM().FindDialog(Dialog());
    SelectWindow(live->window);
    EXPECT_TRUE(engine.ADM().PickMenuEntry(Dialog(), 17));
    EXPECT_EQ(FourCC(Pending()), "HllI");
    Palette::Get()->EnableUserActionProcessing(false);
    // A disabled entry is not offered.
    EXPECT_FALSE(engine.ADM().PickMenuEntry(Dialog(), 0));
    EXPECT_EQ(Pending(), kNone);
}

// A refresh the editor cannot answer throws to its caller with the Listener no longer current, and
// every text stays as the last refresh showed it.
TEST_F(MainPaletteTest, AFailedRefreshLeavesTheTextsAsTheyWere)
{
    CDocument* const document = Open("map.tif", 100, 50);
    document->SetGeoreference(Georeference(1000.0, 2.0, 5000.0, 2.0, 32633));
    Palette::Get()->UpdateControls();
    std::vector<std::string> const before = Shown();
    ASSERT_EQ(Text(27), "Standard");
    engine.FailCall("ActionControl.Get", -1715, 1000);
    EXPECT_ANY_THROW(Palette::Get()->UpdateControls());
    engine.Faults().Clear();
    EXPECT_FALSE(Common::CAdobePlugin::IsCurrentPluginSet());
    EXPECT_EQ(Shown(), before);
}
