/*
 * Plays short JSON scripts through CScriptPlayer on an editor living in the test process, then
 * checks the result code, the two text streams and the editor's own state. The fixture writes each
 * script to a file and gives it a new player, while the editor and the streams last for the whole
 * test, so a second script continues where the first one stopped. One test feeds CScriptValues
 * directly. Others hang notifiers or executors on the editor to see which steps reach them.
 */
#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Program/CScriptPlayer.h"
#include "Host/Program/CScriptValues.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

#include "Platform/Photoshop/PICodes.h"

namespace
{

using Host::Program::CScriptPlayer;
using Host::Program::CScriptValues;

class ScriptPlayerTest : public ::testing::Test
{
protected:
    // Each call overwrites script.json, since WriteOnly alone truncates the file. The folder
    // passed to the player is the one that "${output}" in a script stands for, so saved files land
    // beside the script and vanish with the fixture.
    CScriptPlayer::EResult Run(char const* script)
    {
        std::string const path = QDir(folder.path()).filePath("script.json").toStdString();
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        // Closing writes out the buffered bytes; the player is given only the path and could
        // otherwise find an incomplete script.
        file.close();
        CScriptPlayer player(engine, out, err);
        return player.Run(path, folder.path().toStdString());
    }

    QTemporaryDir folder;
    // Shared by every Run of a test: documents, history and registered callbacks carry over from
    // one script to the next.
    Host::CHostEditor engine;
    // No test clears this stream, so a search in it sees the text of all scripts played so far;
    // err is cleared where an earlier message could mislead.
    std::ostringstream out;
    std::ostringstream err;
};

// The suspended steps 2.1 and 2.2 must leave one history state between them: after the snapshot
// (1) and "New" (2) comes "Framed" (3), with no separate entries for the canvas change and the
// flip.
TEST_F(ScriptPlayerTest, StepsPrintTheirNotificationsAndTheHistory)
{
    ASSERT_EQ(Run(R"([
        {"event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {"Wdth": {"UntF": ["#Pxl", 40]}, "Hght": {"UntF": ["#Pxl", 20]}}]}}},
        {"suspend": "Framed", "steps": [
            {"event": "CnvS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 50]}, "Hght": {"UntF": ["#Pxl", 30]}}},
            {"event": "Flip", "descriptor": {"Axis": {"enum": ["Ornt", "Hrzn"]}}}]},
        {"save": "${output}/framed.png", "as": "PNG"}
    ])"),
              CScriptPlayer::eDone)
        << err.str();
    std::string const printed = out.str();
    EXPECT_NE(printed.find("notified 'Mk  ' as \"new document\""), std::string::npos) << printed;
    // Inner steps are numbered under their parent: the second step inside step 2 is 2.2.
    EXPECT_NE(printed.find("step 2.2: 'Flip'"), std::string::npos) << printed;
    // The match ends at "#" so that the test does not depend on the identifier given to the
    // "Framed" state.
    EXPECT_NE(printed.find("History: 1 snapshot \"Untitled-1\" #1; 2 \"New\" #2; 3 \"Framed\" #"), std::string::npos) << printed;
    EXPECT_NE(printed.find("50 x 30 pixels"), std::string::npos);
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath("framed.png")));
    EXPECT_TRUE(err.str().empty());
}

// A notification the editor's model cannot perform reaches the notifiers and changes nothing.
TEST_F(ScriptPlayerTest, ANotifyStepOnlyNotifies)
{
    ASSERT_EQ(Run(R"([
        {"notify": "Btch", "descriptor": {"T   ": {"alis": "${output}"}}},
        {"notify": "Ntfy", "descriptor": {"What": {"enum": ["Ntfy", "FrId"]}}}
    ])"),
              CScriptPlayer::eDone)
        << err.str();
    std::string const printed = out.str();
    EXPECT_NE(printed.find("step 1: notify 'Btch'"), std::string::npos) << printed;
    EXPECT_NE(printed.find("notified 'Btch' as \"batch\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("notified 'Ntfy' as \"notify\""), std::string::npos) << printed;
    // An empty list of plays shows that the steps went to the notifiers without being played as
    // events.
    EXPECT_TRUE(engine.Plays().empty());
    // The event code has to be text, so a number is refused.
    EXPECT_NE(Run(R"([{"notify": 5}])"), CScriptPlayer::eDone);
}

// All cases share one editor, and many rely on no document being open. A case that left one open
// would change the answers the later cases await.
TEST_F(ScriptPlayerTest, FailuresSayWhichStepAndWhy)
{
    struct Case
    {
        char const* script;
        CScriptPlayer::EResult result;
        // Only a fragment to look for in the error text, so paths and surrounding words may vary.
        char const* message;
    };
    // The first two scripts are refused as a whole, because the file must parse and hold a list; a
    // single step object is valid JSON but not enough. The others start playing and fail at a
    // numbered step. In the "Zzzz" case step 1 passes because its refusal is awaited, and step 2
    // fails on the same answer because it awaits another code.
    Case const cases[] = {
        {"{not json", CScriptPlayer::eBadScript, "is not a JSON list of steps"},
        {R"({"event": "Crop"})", CScriptPlayer::eBadScript, "is not a JSON list of steps"},
        {R"([{"dance": 1}])", CScriptPlayer::eStepFailed, "step 1: a step needs one of"},
        {R"([{"event": "Crop"}])", CScriptPlayer::eStepFailed, "step 1: the editor answered -25922 (no document is open)"},
        {R"([{"open": "missing.tif"}])", CScriptPlayer::eStepFailed, "(no such file: "},
        {R"([{"event": "Zzzz", "expect": -25920}, {"event": "Zzzz", "expect": -128}])", CScriptPlayer::eStepFailed,
         "step 2: the editor answered -25920, not the awaited -128"},
        {R"([{"event": "setd", "descriptor": {"T   ": {"UntF": ["#Pxl"]}}}])", CScriptPlayer::eStepFailed, "key \"T   \": the value of type \"UntF\""},
        {R"([{"copy": "nothing.jpg", "to": "${output}/a.jpg"}])", CScriptPlayer::eStepFailed, "there is no such file"},
        {R"([{"key": "z", "modifiers": ["command"]}])", CScriptPlayer::eStepFailed, "step 1: key Cmd+z: no document window is open"},
        {R"([{"key": "zz"}])", CScriptPlayer::eStepFailed, "\"key\" must be one plain character"},
        {R"([{"key": "z", "modifiers": ["hyper"]}])", CScriptPlayer::eStepFailed, "not \"hyper\""},
        {R"([{"key": "z", "modifiers": "command"}])", CScriptPlayer::eStepFailed, "\"modifiers\" must be a JSON list"},
        {R"([{"menu": ["Edit"]}])", CScriptPlayer::eStepFailed, "a menu title and an item text"},
        {R"([{"menu": ["Edit", "Paste"]}])", CScriptPlayer::eStepFailed, "the menu bar has no item \"Paste\" in a menu \"Edit\""},
        {R"([{"idle": 0}])", CScriptPlayer::eStepFailed, "step 1: \"idle\" is a number of idle calls from 1 to 1000, not 0"},
        {R"([{"idle": 1.5}])", CScriptPlayer::eStepFailed, "\"idle\" must be a whole number"},
        {R"([{"action": "Frame"}])", CScriptPlayer::eStepFailed, "the Actions palette has no action \"Frame\""},
        {R"([{"record": "Frame", "set": "Maps", "steps": []}, {"action": "Frame", "set": "Roads"}])", CScriptPlayer::eStepFailed,
         "step 2: the editor answered -25922"},
        {R"([{"script": [{"event": "Crop"}]}])", CScriptPlayer::eStepFailed, "step 1.1: the editor answered -25922"},
        {R"([{"action": "Frame", "steps": [{"dance": 1}]}])", CScriptPlayer::eStepFailed, "step 1.1: a step needs one of"},
        {R"([{"record": "A", "steps": [{"record": "B", "steps": []}]}])", CScriptPlayer::eStepFailed,
         "step 1.1: the action \"B\" cannot be recorded while another one is"},
    };
    for (Case const& c : cases)
    {
        // Without this, a message left by an earlier case could satisfy a later one: the first two
        // cases await the same text.
        err.str("");
        EXPECT_EQ(Run(c.script), c.result) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << "\n" << err.str();
    }
}

// Cmd+Z undoes the last state and, pressed again, redoes it; the Edit menu steps through the History.
TEST_F(ScriptPlayerTest, KeysAndMenusWalkTheHistory)
{
    // Key steps go to a document window and fail without one, so the windows are attached to the
    // editor's documents before the script creates its document.
    Host::CHostDocumentWindows const windows(engine.Documents());
    // The canvas size tells the states apart: it goes from 40 x 20 to 50 x 30, undo brings 40 x
    // 20, redo 50 x 30, Step Backward 40 x 20 and Step Forward 50 x 30.
    ASSERT_EQ(Run(R"([
        {"event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {"Wdth": {"UntF": ["#Pxl", 40]}, "Hght": {"UntF": ["#Pxl", 20]}}]}}},
        {"event": "CnvS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 50]}, "Hght": {"UntF": ["#Pxl", 30]}}},
        {"key": "z", "modifiers": ["command"]},
        {"key": "Z", "modifiers": ["command"]},
        {"menu": ["Edit", "Step Backward"]},
        {"key": "z", "modifiers": ["shift", "command"]},
        {"key": "5"}
    ])"),
              CScriptPlayer::eDone)
        << err.str() << out.str();
    std::string const printed = out.str();
    // Searches from a given position and returns where the match starts, so chained calls also
    // check the order of the output. A miss is reported and returns the old position, which lets
    // the remaining checks go on. As the match itself is not skipped, the same text awaited twice
    // in a row would be found at one place; the step labels in between prevent that.
    auto const at = [&](std::string const& text, std::size_t from) {
        std::size_t const found = printed.find(text, from);
        EXPECT_NE(found, std::string::npos) << text << "\n" << printed;
        return found == std::string::npos ? from : found;
    };
    // Starting at step 3 keeps the sizes printed by steps 1 and 2 from matching.
    std::size_t from = at("step 3: key Cmd+z (Edit > Undo)", 0);
    // Undo is itself played as an event that selects the previous history state ('Prvs'); redo
    // selects the next one ('Nxt ').
    from = at("notified 'slct' as \"select history state\": {'null': 'obj ' ['HstS' 'Enmr' 'Ordn' 'Prvs']}", from);
    from = at("40 x 20 pixels", from);
    from = at("step 4: key Cmd+Z (Edit > Redo)", from);
    from = at("'Ordn' 'Nxt ']}", from);
    from = at("50 x 30 pixels", from);
    from = at("step 5: menu Edit > Step Backward", from);
    from = at("40 x 20 pixels", from);
    from = at("step 6: key Shift+Cmd+z (Edit > Step Forward)", from);
    from = at("50 x 30 pixels", from);
    // A key that stands for no command reaches the window only.
    from = at("step 7: key 5\n  document", from);
    // Nothing to redo: the editor refuses, as its History palette would.
    err.str("");
    // Step 6 left the document at its newest state, and it is still open in the shared editor. The
    // new player counts from step 1 again.
    EXPECT_EQ(Run(R"([{"menu": ["Edit", "Redo"]}])"), CScriptPlayer::eStepFailed);
    EXPECT_NE(err.str().find("step 1: the editor answered"), std::string::npos) << err.str();
}

TEST_F(ScriptPlayerTest, ValuesAndReferencesOfAScript)
{
    // The function given here resolves file names, so the relative "a.tif" must come out as
    // "/base/a.tif".
    CScriptValues values(engine.StringIds(), [](std::string const& path) { return "/base/" + path; });
    Host::CDescriptor descriptor;
    std::string error;
    QJsonDocument const json = QJsonDocument::fromJson(R"({
        "null": {"obj ": [{"prop": ["Chnl", "fsel"]}, {"Idnt": ["Dcmn", 101]}]},
        "In  ": {"alis": "a.tif"}, "Cnt ": 3, "Fthr": 0.5, "Ys  ": true, "Nm  ": "name",
        "trimBasedOn": {"enum": ["trimBasedOn", "Trns"]}, "VlLs": {"VlLs": [{"type": "RGBM"}, {"obj ": {"Clss": "SnpS"}}]}
    })");
    ASSERT_TRUE(values.ToDescriptor(json.object(), descriptor, error)) << error;
    // The parts of a reference keep the order in which the script lists them, here the channel
    // property before the document's identifier.
    EXPECT_EQ(descriptor.Find('null')->ToText(), "'obj ' ['Chnl' 'prop' 'fsel', 'Dcmn' 'Idnt' 101]");
    EXPECT_EQ(descriptor.Find('In  ')->GetPath(), "/base/a.tif");
    // A plain JSON number gets its type from its value: 3 becomes 'long' and 0.5 becomes 'doub'.
    EXPECT_EQ(descriptor.Find('Cnt ')->Type(), PIFourCC('long'));
    EXPECT_EQ(descriptor.Find('Fthr')->Type(), PIFourCC('doub'));
    EXPECT_EQ(descriptor.Find('VlLs')->ToText(), "'VlLs' ('type' 'RGBM', 'obj ' ['SnpS' 'Clss'])");
    // A name that is no four-character code is looked up through the editor's string identifiers.
    // Adding the same string here yields the identifier that the conversion used, both as the key
    // and as the enumeration's type.
    PIFourCC const trim = engine.StringIds().Add("trimBasedOn");
    ASSERT_NE(descriptor.Find(trim), nullptr);
    EXPECT_EQ(descriptor.Find(trim)->GetEnumType(), trim);

    // Among the refused values are a negative and a fractional index, an empty reference, an empty
    // key, an empty path and null. For "long", 1.5 is not whole and 3e9 exceeds 2147483647, the
    // largest signed 32-bit number.
    for (char const* bad : {R"({"k": {"indx": ["Chnl", -1]}})", R"({"k": {"obj ": [{"indx": ["Chnl", 1.5]}]}})", R"({"k": {"obj ": []}})",
                            R"({"k": {"Objc": ["Rctn", 3]}})", R"({"": 1})", R"({"k": {"long": 1.5}})", R"({"k": {"long": 3e9}})",
                            R"({"k": {"alis": ""}})", R"({"k": {"alis": 5}})", R"({"k": null})"})
        EXPECT_FALSE(values.ToDescriptor(QJsonDocument::fromJson(bad).object(), descriptor, error)) << bad;
}

} // namespace

namespace
{

// Collects what the editor tells its notifiers. The callbacks are static, so the object travels as
// the data pointer given at registration and has to stay alive while scripts play.
struct DepthEar
{
    std::vector<std::string> heard;
    int idleCalls = 0;

    static void Heard(PIFourCC event, _ADsc*, int32_t, void* data)
    {
        std::string code(4, ' ');
        // The first character sits in the highest byte: for 'Flip' the shifts 24, 16, 8 and 0 give
        // 'F', 'l', 'i' and 'p'.
        for (int at = 0; at < 4; ++at)
            code[at] = static_cast<char>((event >> (8 * (3 - at))) & 0xff);
        static_cast<DepthEar*>(data)->heard.push_back(code);
    }
    // Idle calls are only counted, apart from the list of heard codes.
    static void Idle(PIFourCC, _ADsc*, int32_t, void* data) { ++static_cast<DepthEar*>(data)->idleCalls; }
};

} // namespace

// A script and an action play their steps one depth deeper: the notifiers of the user's depth hear
// the action's 'Ply ' and nothing of the steps, those registered one deeper hear the steps.
TEST_F(ScriptPlayerTest, ScriptsAndActionsPlayOneDepthDeeper)
{
    DepthEar user;
    DepthEar nested;
    SPPlugin* const plugin = engine.AddPlugin("ear", "");
    // The last argument is the depth at which a notifier listens: 0 for the user's own steps, 1
    // for those inside a script or action.
    engine.Notifiers().Add(plugin, kPIEventAll, DepthEar::Heard, &user, 0);
    engine.Notifiers().Add(plugin, kPIEventAll, DepthEar::Heard, &nested, 1);
    // Idle needs its own registration; the exact list checked for the user below has no idle entry
    // although that ear listens to kPIEventAll.
    engine.Notifiers().Add(plugin, engine.StringIds().Add("idle"), DepthEar::Idle, &user, 0);
    ASSERT_EQ(Run(R"([
        {"event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {"Wdth": {"UntF": ["#Pxl", 40]}, "Hght": {"UntF": ["#Pxl", 20]}}]}}},
        {"script": [{"event": "Flip", "descriptor": {"Axis": {"enum": ["Ornt", "Hrzn"]}}}]},
        {"action": "Mirror", "steps": [
            {"event": "Flip", "descriptor": {"Axis": {"enum": ["Ornt", "Vrtc"]}}},
            {"script": [{"event": "Flip", "descriptor": {"Axis": {"enum": ["Ornt", "Hrzn"]}}}]}]},
        {"idle": 3}
    ])"),
              CScriptPlayer::eDone)
        << err.str();
    // The "script" step announces nothing of its own at this depth, while the action announces its
    // play.
    EXPECT_EQ(user.heard, (std::vector<std::string>{"Mk  ", "Ply "}));
    // Three flips are played but two are heard: steps 2.1 and 3.1 run at depth 1, while 3.2.1 sits
    // in a script inside the action, at depth 2.
    EXPECT_EQ(nested.heard, (std::vector<std::string>{"Flip", "Flip"}));
    EXPECT_EQ(user.idleCalls, 3);
    std::string const printed = out.str();
    EXPECT_NE(printed.find("step 2.1: 'Flip'"), std::string::npos) << printed;
    EXPECT_NE(printed.find("step 3.2.1: 'Flip'"), std::string::npos) << printed;
    EXPECT_NE(printed.find("step 3: play the action \"Mirror\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("notified 'Ply ' as \"play action\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("step 4: idle 3"), std::string::npos) << printed;
    // Each nested play has to give its depth back, or later steps would miss the user's notifiers.
    EXPECT_EQ(engine.PlayDepth(), 0);
    // The action's play is the editor's again once the action is over.
    Host::CDescriptor none;
    // The answer is the same -25920 that an unknown event such as 'Zzzz' gets.
    EXPECT_EQ(engine.Play('Ply ', &none, 0), -25920);
}

// While an action is recorded, each of the user's plays that the editor carried out becomes a step;
// a cancelled one (a plug-in's "Do It" answering -128) and what a script plays inside it do not.
TEST_F(ScriptPlayerTest, ARecordedActionKeepsTheUsersSucceededPlays)
{
    engine.RegisterExecutor('Done', [](Host::CPlayContext&) { return PIResult{0}; });
    engine.RegisterExecutor('Cncl', [](Host::CPlayContext&) { return PIResult{-128}; });
    // Of the four inner steps only the first is kept. The cancelled one awaits its -128 so that
    // the script goes on, the third runs inside a nested script, and idle is no play. The last
    // 'Done' comes after the recording has ended.
    ASSERT_EQ(Run(R"([
        {"record": "Steps", "steps": [
            {"event": "Done", "descriptor": {"Nm  ": "first"}},
            {"event": "Cncl", "expect": -128},
            {"script": [{"event": "Done", "descriptor": {"Nm  ": "inside"}}]},
            {"idle": 1}]},
        {"event": "Done", "descriptor": {"Nm  ": "after"}}
    ])"),
              CScriptPlayer::eDone)
        << err.str();
    std::string const printed = out.str();
    // The match spans the line break, tying the count of 1 to the entry listed right below it.
    EXPECT_NE(printed.find("step 1 done: the action \"Steps\" recorded 1 steps\n  recorded 'Done' "), std::string::npos) << printed;
    EXPECT_NE(printed.find("first"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("recorded 'Done' {\"Nm  \": \"inside\""), std::string::npos) << printed;
    EXPECT_FALSE(engine.IsRecording());
    // Nothing may be left over, which also shows that the play named "after" was not collected.
    EXPECT_TRUE(engine.StopRecording().empty());
}
