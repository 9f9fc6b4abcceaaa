/*
 * Checks that the window's menus do what the editor's scripts do, and when their items may be
 * picked. The parameterised test runs each table row in two separate editors, once as a menu pick
 * and once as a script step, and compares the notifications, History, document count and content
 * they leave. Both runs start from the same picture and the same preparing steps, and forget what
 * was heard during the preparation. The other tests cover enabled states, questions that are
 * cancelled or answered, and Carbon command hooks together with plug-in items.
 */
#include "WindowEditorFixture.h"

#include "Host/Program/CScriptPlayer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QFile>

#include <cctype>
#include <sstream>

namespace
{

using WindowTest::CEditor;
using WindowTest::SHeard;

// What one action left: what the notifiers heard, the History and the document.
struct SOutcome
{
    // Only what came after the preparing steps, since the tests clear the editor's list before the
    // action under test.
    std::vector<SHeard> heard;
    // Stays empty when no document is active, as after Close.
    std::string history;
    // Shared ownership keeps the content alive after its editor is destroyed; the comparison
    // happens when both editors are gone.
    std::shared_ptr<Host::CDocumentContent const> content;
    std::size_t documents = 0;
};

// One row of the table. The members point to string literals, so copies of a row stay valid for
// the whole run. step is a single JSON object, which the test wraps in brackets, while before is
// already a complete array.
struct SMenuCase
{
    // Menu and item must be spelled exactly as the window shows them, dots included, because the
    // action is looked up by these texts.
    char const* menu;
    char const* item;
    // The script step that plays the same.
    char const* step;
    // Steps both play first.
    char const* before = "[]";
};

// The size rows carry 20 by 10, the same numbers the test gives as the answer to the question, so
// the two must change together. Rows with preparing steps need a state that a freshly opened
// picture lacks: Crop, Inverse and Deselect need a selection, Delete Layer and Flatten Image a
// second layer, Undo an earlier edit. The Crop selection runs from 3 to 30 across and 2 to 12
// down, which leaves 27 by 10 pixels. Undo's step names a menu item instead of an event.
SMenuCase const kMenuCases[] = {
    {"Image", "Flip Horizontal",
     R"({"event": "Flip", "descriptor": {"null": {"obj ": [{"Enmr": ["Dcmn", "Ordn", "Frst"]}]}, "Axis": {"enum": ["Ornt", "Hrzn"]}}})"},
    {"Image", "Flip Vertical",
     R"({"event": "Flip", "descriptor": {"null": {"obj ": [{"Enmr": ["Dcmn", "Ordn", "Frst"]}]}, "Axis": {"enum": ["Ornt", "Vrtc"]}}})"},
    {"Image", "Rotate 90° CW",
     R"({"event": "Rtte", "descriptor": {"null": {"obj ": [{"Enmr": ["Dcmn", "Ordn", "Frst"]}]}, "Angl": {"UntF": ["#Ang", 90]}}})"},
    {"Image", "Rotate 180°",
     R"({"event": "Rtte", "descriptor": {"null": {"obj ": [{"Enmr": ["Dcmn", "Ordn", "Frst"]}]}, "Angl": {"UntF": ["#Ang", 180]}}})"},
    {"Image", "Image Size...", R"({"event": "ImgS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 20]}, "Hght": {"UntF": ["#Pxl", 10]}}})"},
    {"Image", "Canvas Size...",
     R"({"event": "CnvS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 20]}, "Hght": {"UntF": ["#Pxl", 10]},
         "Hrzn": {"enum": ["HrzL", "Cntr"]}, "Vrtc": {"enum": ["VrtL", "Cntr"]}}})"},
    {"Image", "Grayscale", R"({"event": "CnvM", "descriptor": {"T   ": {"type": "Grys"}}})"},
    {"Image", "Trim", R"({"event": "trim", "descriptor": {"Top ": true, "Btom": true, "Left": true, "Rght": true,
         "trimBasedOn": {"enum": ["trimBasedOn", "topLeftPixelColor"]}}})"},
    {"Image", "Reveal All", R"({"event": "RvlA"})"},
    {"Select", "All", R"({"event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Chnl", "fsel"]}]}, "T   ": {"enum": ["Ordn", "Al  "]}}})"},
    {"Image", "Crop", R"({"event": "Crop"})",
     R"([{"event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Chnl", "fsel"]}]}, "T   ": {"Objc": ["Rctn", {
         "Top ": {"UntF": ["#Pxl", 2]}, "Left": {"UntF": ["#Pxl", 3]}, "Btom": {"UntF": ["#Pxl", 12]}, "Rght": {"UntF": ["#Pxl", 30]}}]}}}])"},
    {"Select", "Inverse", R"({"event": "Invs"})", R"([{"event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Chnl", "fsel"]}]}, "T   ": {"enum": ["Ordn", "Al  "]}}}])"},
    {"Select", "Deselect", R"({"event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Chnl", "fsel"]}]}, "T   ": {"enum": ["Ordn", "None"]}}})",
     R"([{"event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Chnl", "fsel"]}]}, "T   ": {"enum": ["Ordn", "Al  "]}}}])"},
    {"Layer", "New Layer", R"({"event": "Mk  ", "descriptor": {"null": {"obj ": [{"Clss": "Lyr "}]}}})"},
    {"Layer", "Duplicate Layer", R"({"event": "Dplc", "descriptor": {"null": {"obj ": [{"Enmr": ["Lyr ", "Ordn", "Trgt"]}]}}})"},
    {"Layer", "Delete Layer", R"({"event": "Dlt ", "descriptor": {"null": {"obj ": [{"Enmr": ["Lyr ", "Ordn", "Trgt"]}]}}})",
     R"([{"event": "Mk  ", "descriptor": {"null": {"obj ": [{"Clss": "Lyr "}]}}}])"},
    {"Layer", "Flatten Image", R"({"event": "FltI"})", R"([{"event": "Mk  ", "descriptor": {"null": {"obj ": [{"Clss": "Lyr "}]}}}])"},
    {"File", "Close", R"({"event": "Cls "})"},
    {"Edit", "Undo", R"({"menu": ["Edit", "Undo"]})",
     R"([{"event": "Flip", "descriptor": {"null": {"obj ": [{"Enmr": ["Dcmn", "Ordn", "Frst"]}]}, "Axis": {"enum": ["Ornt", "Hrzn"]}}}])"},
};

class HostWindowMenusTest : public ::testing::TestWithParam<SMenuCase>
{
protected:
    // Runs steps, a JSON array, through the script player by way of a file. It is true only if the
    // file could be opened and the player reported eDone; the player's messages collect in out and
    // err.
    bool Play(CEditor& editor, std::string const& steps)
    {
        std::string const path = QDir(folder.path()).filePath("script.json").toStdString();
        QFile file(QString::fromStdString(path));
        // Each call reuses the same file, so the steps of the call before are cut away.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(steps.c_str());
        // Closing flushes the buffered text, which the player reads back from the disk.
        file.close();
        Host::Program::CScriptPlayer player(editor.engine, out, err);
        player.SetEditorCommands(editor.editorCommands.get());
        return player.Run(path, folder.path().toStdString()) == Host::Program::CScriptPlayer::eDone;
    }

    // Takes a snapshot that outlives the editor, so it has to be called before the editor goes out
    // of scope.
    SOutcome Capture(CEditor& editor)
    {
        SOutcome outcome{editor.heard, std::string(), nullptr, editor.engine.Documents().Count()};
        // After Close the only document is gone. History and content then keep their empty values,
        // and the document count tells the outcome.
        if (editor.engine.Documents().Active() != nullptr)
        {
            outcome.history = editor.HistoryText();
            outcome.content = editor.Active().content;
        }
        return outcome;
    }

    QTemporaryDir folder;
    // Initialised from folder, which therefore has to be declared before it.
    std::string picture = WindowTest::WritePicture(folder, "picture.png");
    std::ostringstream out;
    std::ostringstream err;
};

// A pick in the window's menu plays the very event, descriptor and History state of its script step.
TEST_P(HostWindowMenusTest, AMenuPickPlaysWhatItsScriptStepPlays)
{
    SMenuCase const& menuCase = GetParam();
    SOutcome picked;
    {
        // The block ends this editor before the second one is made, so the two runs share nothing
        // but the picture file and the streams.
        CEditor editor;
        // Answers the question of the two size items; the scripted run needs no answer because its
        // step carries the size.
        editor.questions.size = Host::Window::IWindowQuestions::SSize{20, 10};
        ASSERT_EQ(editor.Open(picture), 0);
        ASSERT_TRUE(Play(editor, menuCase.before)) << err.str();
        // Lets pending work from the preparing steps finish, so that none of its notifications
        // arrive after the list is cleared.
        CEditor::Settle();
        editor.heard.clear();
        QAction* action = editor.window->Action(menuCase.menu, menuCase.item);
        ASSERT_NE(action, nullptr);
        editor.window->Refresh();
        // Qt ignores trigger() on a disabled action. The preparing steps may just have made the
        // item available, as a selection does for Crop, so the enabled states are brought up to
        // date before the pick.
        editor.commands->UpdateEnabled();
        action->trigger();
        CEditor::Settle();
        picked = Capture(editor);
    }
    SOutcome scripted;
    {
        CEditor editor;
        ASSERT_EQ(editor.Open(picture), 0);
        ASSERT_TRUE(Play(editor, menuCase.before)) << err.str();
        editor.heard.clear();
        ASSERT_TRUE(Play(editor, std::string("[") + menuCase.step + "]")) << err.str();
        scripted = Capture(editor);
    }
    // Two empty lists would compare equal and hide a pick that did nothing; the message below also
    // reads the first entry.
    ASSERT_FALSE(picked.heard.empty());
    EXPECT_EQ(picked.heard, scripted.heard) << menuCase.item << ": " << picked.heard.front().descriptor << " / "
                                            << (scripted.heard.empty() ? std::string() : scripted.heard.front().descriptor);
    EXPECT_EQ(picked.history, scripted.history);
    EXPECT_EQ(picked.documents, scripted.documents);
    // Either both runs have a document left or neither has, so checking one pointer is enough
    // before both are dereferenced.
    ASSERT_EQ(picked.content == nullptr, scripted.content == nullptr);
    if (picked.content)
    {
        // Compares the contents themselves, since the two editors hold separate objects.
        EXPECT_TRUE(*picked.content == *scripted.content);
    }
}

// Builds a readable test name, for which GoogleTest accepts only letters, digits and underscores
// and which must be unique. "Rotate 90° CW" in row 2 becomes Image_Rotate_90___CW_2, because the
// degree sign is two bytes in UTF-8 and each becomes an underscore. The index keeps apart titles
// that would turn into the same name.
std::string CaseName(::testing::TestParamInfo<SMenuCase> const& info)
{
    std::string name = std::string(info.param.menu) + "_" + info.param.item;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + std::to_string(info.index);
}

// Each table row becomes a test of its own, so a new row needs no further code.
INSTANTIATE_TEST_SUITE_P(EveryKindOfItem, HostWindowMenusTest, ::testing::ValuesIn(kMenuCases), CaseName);

// Items are enabled as the editor enables them: what needs a document, a selection, a layer or a
// state to go back to is greyed without it.
TEST(HostWindowMenuStates, ItemsAreEnabledAsTheEditorEnablesThem)
{
    QTemporaryDir folder;
    CEditor editor;
    // Checks that the window has the action, but takes the answer from the Carbon menu model. The
    // states are recomputed on each call, so a result reflects the edits made just before.
    auto const enabled = [&editor](char const* menu, char const* item) {
        QAction* action = editor.window->Action(menu, item);
        EXPECT_NE(action, nullptr) << item;
        editor.commands->UpdateEnabled();
        MenuRef found = nullptr;
        MenuItemIndex const index = CarbonUI::CMenuModel::Instance().FindItem(menu, item, &found);
        return CarbonUI::CMenuModel::Instance().IsItemEnabled(found, index);
    };
    EXPECT_TRUE(enabled("File", "Open..."));
    EXPECT_FALSE(enabled("File", "Close"));
    EXPECT_FALSE(enabled("Image", "Flip Horizontal"));
    ASSERT_EQ(editor.Open(WindowTest::WritePicture(folder, "a.png")), 0);
    EXPECT_TRUE(enabled("File", "Close"));
    EXPECT_TRUE(enabled("Image", "Flip Horizontal"));
    // The conversion to the mode the document already has is greyed, while the one to another mode
    // is offered.
    EXPECT_FALSE(enabled("Image", "RGB Color"));
    EXPECT_TRUE(enabled("Image", "Grayscale"));
    EXPECT_FALSE(enabled("Image", "Crop"));
    EXPECT_FALSE(enabled("Select", "Deselect"));
    EXPECT_FALSE(enabled("Edit", "Undo"));
    // The opened picture has a single layer, which can be neither deleted nor flattened.
    EXPECT_FALSE(enabled("Layer", "Delete Layer"));
    EXPECT_FALSE(enabled("Layer", "Flatten Image"));
    // Selecting everything turns on two kinds of items: those that need a selection and, as it
    // also adds a History state, Undo.
    editor.window->Action("Select", "All")->trigger();
    EXPECT_TRUE(enabled("Image", "Crop"));
    EXPECT_TRUE(enabled("Select", "Deselect"));
    EXPECT_TRUE(enabled("Edit", "Undo"));
    EXPECT_FALSE(enabled("Edit", "Redo"));
    // Going back one state leaves a later one to return to, which is what Redo needs.
    editor.window->Action("Edit", "Undo")->trigger();
    EXPECT_TRUE(enabled("Edit", "Redo"));
    editor.window->Action("Layer", "New Layer")->trigger();
    EXPECT_TRUE(enabled("Layer", "Delete Layer"));
    EXPECT_TRUE(enabled("Layer", "Flatten Image"));
    // A disabled item's action plays nothing.
    editor.heard.clear();
    // The document is still in the mode it was opened in, so this item is still greyed.
    editor.window->Action("Image", "RGB Color")->trigger();
    EXPECT_TRUE(editor.heard.empty());
}

// A cancelled question plays nothing; an answered one plays the answer.
TEST(HostWindowMenuStates, AQuestionCancelledPlaysNothing)
{
    QTemporaryDir folder;
    CEditor editor;
    ASSERT_EQ(editor.Open(WindowTest::WritePicture(folder, "a.png")), 0);
    editor.heard.clear();
    // No size has been set in the editor's questions yet, which counts as a cancel.
    editor.window->Action("Image", "Image Size...")->trigger();
    EXPECT_TRUE(editor.heard.empty());
    // Shows that the question really was put, so the silence above comes from the cancel and not
    // from a pick that went nowhere.
    EXPECT_EQ(editor.questions.asked, std::vector<std::string>{"Image Size"});
    // Setting a path answers the file question that follows; the same holds for openPath and size
    // below.
    editor.questions.savePath = folder.filePath("saved.png").toStdString();
    editor.window->Action("File", "Save As...")->trigger();
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0].event, PIFourCC('save'));
    EXPECT_TRUE(QFile::exists(folder.filePath("saved.png")));
    editor.questions.openPath = WindowTest::WritePicture(folder, "b.png");
    editor.window->Action("File", "Open...")->trigger();
    EXPECT_EQ(editor.engine.Documents().Count(), 2u);
    editor.questions.size = Host::Window::IWindowQuestions::SSize{50, 40};
    editor.window->Action("File", "New...")->trigger();
    // One picture opened at the start, one through Open and one through New.
    ASSERT_EQ(editor.engine.Documents().Count(), 3u);
    // The new document is the active one and has the answered size of 50 by 40.
    EXPECT_EQ(editor.Active().width, 50);
    EXPECT_EQ(editor.Active().height, 40);
}

} // namespace

namespace
{

// Reached by the hook through its untyped user data pointer, so it must live as long as the hook
// is installed.
struct SHooked
{
    std::vector<HICommand> commands;
};

// Records the command and passes the event on. Without CallNextEventHandler the pick would end
// here and the editor would never play it.
OSStatus HookCommand(EventHandlerCallRef call, EventRef event, void* data)
{
    HICommand command{};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command) == noErr)
        static_cast<SHooked*>(data)->commands.push_back(command);
    return CallNextEventHandler(call, event);
}

// Follows a path of titles down through submenus, one level per call. path is a copy, so removing
// its first title leaves the caller's list alone; it must hold at least one title. The first
// action with a matching text decides, and the result is null if a title is missing or an action
// on the way has no submenu.
QAction* FindAction(QList<QAction*> const& actions, QStringList path)
{
    QString const first = path.takeFirst();
    for (QAction* action : actions)
        if (action->text() == first)
            return path.isEmpty() ? action : (action->menu() != nullptr ? FindAction(action->menu()->actions(), path) : nullptr);
    return nullptr;
}

// A pick reaches the command hooks a plug-in installed on the application before the editor's own
// handler plays it; a plug-in's item sits in its menu's submenu and runs the plug-in.
TEST(HostWindowMenuHooks, PicksReachThePluginsHooksFirst)
{
    QTemporaryDir folder;
    CEditor editor;
    int runs = 0;
    editor.commands->AddPluginItem("File>Automate", "Specify Something", false, [&runs] {
        ++runs;
        return PIResult(0);
    });
    editor.commands->AddPluginItem("Filter>Orvella", "Filter Something", true, [] { return PIResult(0); });
    // The items were added to the commands after the window was made, so the menu bar is rebuilt
    // to give them actions.
    editor.window->RebuildMenus();
    SHooked hooked;
    EventHandlerRef hook = nullptr;
    EventTypeSpec const command{kEventClassCommand, kEventCommandProcess};
    InstallEventHandler(GetApplicationEventTarget(), HookCommand, 1, &command, &hooked, &hook);

    ASSERT_EQ(editor.Open(WindowTest::WritePicture(folder, "a.png")), 0);
    editor.heard.clear();
    editor.window->Action("Image", "Flip Horizontal")->trigger();
    ASSERT_EQ(hooked.commands.size(), 1u);
    // The hook must receive the very menu and index under which the menu model knows the item,
    // since these are what identify a pick.
    MenuRef menu = nullptr;
    MenuItemIndex const index = CarbonUI::CMenuModel::Instance().FindItem("Image", "Flip Horizontal", &menu);
    EXPECT_EQ(hooked.commands[0].menu.menuRef, menu);
    EXPECT_EQ(hooked.commands[0].menu.menuItemIndex, index);
    // Tested as a single bit, leaving room for other attributes beside it.
    EXPECT_TRUE((hooked.commands[0].attributes & kHICommandFromMenu) != 0);
    // The hook passed the event on, so the flip was still played, and only once.
    ASSERT_EQ(editor.heard.size(), 1u);
    EXPECT_EQ(editor.heard[0].event, PIFourCC('Flip'));

    QAction* plugin = FindAction(editor.window->menuBar()->actions(), {"File", "Automate", "Specify Something"});
    ASSERT_NE(plugin, nullptr);
    plugin->trigger();
    EXPECT_EQ(runs, 1);
    // A plug-in's item goes through the same hooks as a built-in one: the second pick adds a
    // second command.
    EXPECT_EQ(hooked.commands.size(), 2u);
    EXPECT_NE(FindAction(editor.window->menuBar()->actions(), {"Filter", "Orvella", "Filter Something"}), nullptr);
    // The hook sits on the application's target, not on this editor, and points to the local
    // hooked, so it is removed before that goes.
    RemoveEventHandler(hook);
}

} // namespace
