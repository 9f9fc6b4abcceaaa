/*
 * Plays single palette steps against a host engine in the test's own process, with a small
 * hand-made palette in place of the product's. The fixture defines the dialog and menu resources,
 * and OpenPalette builds the dialog from them and hooks notify procs that write to a shared click
 * log. A test then passes a JSON step to Play and compares its result, its description and, for
 * clicks and picks, the log.
 */
#include "Host/ADM/CADMModel.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Program/CPaletteSteps.h"
#include "Platform/ADM/ADMDialog.h"
#include "Platform/ADM/ADMItem.h"
#include "Platform/ADM/ADMTypes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Global because the notify procs are lambdas without captures and cannot reach the fixture. It
// accumulates, so it has to be cleared before each check.
std::vector<std::string> g_clicks;

// Text that does not parse gives an empty object rather than an error, so a typo in a step shows
// up only as a failed expectation.
QJsonObject Step(char const* json)
{
    return QJsonDocument::fromJson(json).object();
}

class PaletteStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_clicks.clear();
        Host::CADMModel::SDialogResource resource;
        resource.width = 220;
        resource.height = 100;
        // The show listing prints the first of item 2's three picture numbers, 17020; item 7 has
        // no picture or tip, so its line ends after the state.
        resource.items = {
            {2, kADMPicturePushButtonType, ADMRect{10, 10, 34, 34}, u"", 17020, 17022, 17021, u"Georeference"},
            {7, kADMUserType, ADMRect{40, 10, 54, 200}, u"N/A"},
        };
        engine.ADM().DefineDialogResource(Host::Program::CPaletteSteps::kPaletteDialogID, resource);
        // Entries get their IDs by position from 1, the separator included, so Preferences is menu
        // 3.
        engine.ADM().DefineMenuResource(19000, {{u"Georeference...", true}, {u"-", true}, {u"Preferences...", false}});
    }

    ADMDialogRef OpenPalette()
    {
        ADMDialogRef const palette = engine.ADM().CreateDialog(nullptr, "ORVMainPaletteDialog", Host::Program::CPaletteSteps::kPaletteDialogID,
                                                                kADMTabbedFloatingDialogStyle, nullptr, nullptr, 0, false);
        _Opaque_ADMDialog* const live = engine.ADM().FindDialog(palette);
        // The menu is a resource apart from the dialog's and has to be loaded into the menu item's
        // list before its entries can be picked.
        engine.ADM().LoadMenu(*live->menuItem->list, nullptr, 19000);
        for (auto const& item : live->items)
            item->notifyProc = [](ADMItemRef item, ADMNotifierRef) -> ADMErr {
                g_clicks.push_back("item " + std::to_string(item->id));
                return kADMNoErr;
            };
        // The proc learns the pick from the entry's active flag, so the flag must be set before
        // the proc is called.
        live->menuItem->notifyProc = [](ADMItemRef item, ADMNotifierRef) -> ADMErr {
            for (auto const& entry : item->list->entries)
                if (entry->active)
                    g_clicks.push_back("menu " + std::to_string(entry->id));
            return kADMNoErr;
        };
        return palette;
    }

    // Declared before steps, which is constructed from it: members are initialised in declaration
    // order and destroyed in reverse.
    Host::CHostEditor engine;
    Host::Program::CPaletteSteps steps{engine};
};

TEST_F(PaletteStepsTest, WithoutAPaletteEveryStepFails)
{
    std::string description;
    PIResult code = 1;
    EXPECT_TRUE(steps.Handles(Step(R"({"palette": "show"})")));
    EXPECT_FALSE(steps.Play(Step(R"({"palette": "show"})"), description, code));
    EXPECT_EQ(description, "the product shows no palette");
}

TEST_F(PaletteStepsTest, ShowListsTheItemsAndTheMenu)
{
    OpenPalette();
    // 18000 has to be the ID OpenPalette created the dialog with; item 2 is disabled so that the
    // listing shows both states.
    engine.ADM().FindItem(engine.ADM().FindItemByID(engine.ADM().FindDialogByID(18000), 2))->enabled = false;
    std::string description;
    PIResult code = 1;
    ASSERT_TRUE(steps.Play(Step(R"({"palette": "show"})"), description, code));
    EXPECT_EQ(code, kPINoError);
    EXPECT_EQ(description, "palette\n"
                           "  item 2: \"\" tip \"Georeference\" disabled picture 17020\n"
                           "  item 7: \"N/A\" enabled\n"
                           "  menu 1: \"Georeference...\" enabled\n"
                           "  menu 2: -\n"
                           "  menu 3: \"Preferences...\" disabled");
}

TEST_F(PaletteStepsTest, ClicksAndMenuPicksReachThePaletteAsTheUsersWould)
{
    ADMDialogRef const palette = OpenPalette();
    struct Case
    {
        char const* step;
        bool played;
        char const* description;
        std::vector<std::string> clicks;
    };
    // An entry that cannot be picked (3 disabled, 2 a separator, 0 no entry) still counts as
    // played, while a missing item or a malformed step, such as the fraction 1.5, fails. The cases
    // share one palette, so menu 3 after menu 1 also shows that the earlier pick is not reported
    // again.
    Case const cases[] = {
        {R"({"palette": {"click": 7}})", true, "palette click 7", {"item 7"}},
        {R"({"palette": {"menu": 1}})", true, "palette menu 1", {"menu 1"}},
        {R"({"palette": {"menu": 3}})", true, "palette menu 3 (nothing picked)", {}},
        {R"({"palette": {"menu": 2}})", true, "palette menu 2 (nothing picked)", {}},
        {R"({"palette": {"menu": 0}})", true, "palette menu 0 (nothing picked)", {}},
        {R"({"palette": {"click": 5}})", false, "the palette has no item 5", {}},
        {R"({"palette": {"click": 1.5}})", false, "\"palette\" is \"show\", {\"click\": ITEM} or {\"menu\": ID}", {}},
        {R"({"palette": "hide"})", false, "\"palette\" is \"show\", {\"click\": ITEM} or {\"menu\": ID}", {}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.step);
        g_clicks.clear();
        std::string description;
        PIResult code = 1;
        EXPECT_EQ(steps.Play(Step(c.step), description, code), c.played);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(g_clicks, c.clicks);
    }
    // A disabled item takes no click.
    engine.ADM().FindItem(engine.ADM().FindItemByID(palette, 2))->enabled = false;
    g_clicks.clear();
    std::string description;
    PIResult code = 1;
    // Unlike the missing item 5, a disabled item leaves the step played; only the description and
    // the empty log tell that nothing was clicked.
    EXPECT_TRUE(steps.Play(Step(R"({"palette": {"click": 2}})"), description, code));
    EXPECT_EQ(description, "palette click 2 (no click: the item is disabled)");
    EXPECT_TRUE(g_clicks.empty());
}

} // namespace
