#pragma once

#include "Host/Editor/CEditorCommands.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Program/CActionsPalette.h"
#include "Host/Program/CScriptValues.h"
#include "Host/Program/IScriptSteps.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <functional>
#include <vector>

namespace Host::Program
{

// Plays a script the way the editor plays an action: a JSON list of steps, each one of
//   {"event": CODE, "descriptor": {...}, "expect": code}   a played event (expect: a refusal it awaits)
//   {"open": PATH}                                          'Opn ' of the file
//   {"save": PATH, "as": "TIFF"|"PNG"|"JPEG", "lzw": bool}  'save' as the format ("copy": true for a copy)
//   {"suspend": NAME, "steps": [...]}                       the steps as one History state
//   {"copy": PATH, "to": PATH}                              a file copied (sample data next to its world file)
//   {"key": "z", "modifiers": ["command"]}                  a keystroke in the front document window: key
//                                                           down, the editor's command it stands for, key up
//   {"menu": ["Edit", "Undo"]}                              a pick in the menu bar
//   {"idle": N}                                             N of the editor's idle calls (1 to 1000)
//   {"script": [...]}                                       the steps as a script the editor runs: one
//                                                           play depth deeper
//   {"action": NAME, "steps": [...], "set": SET}            'Ply ' of the action NAME, whose steps play
//                                                           one depth deeper; the notifiers hear 'Ply '.
//                                                           Without "steps", the editor plays the action
//                                                           of that name recorded in its Actions palette
//   {"record": NAME, "steps": [...], "set": SET}            the steps played while the Actions palette
//                                                           records the action NAME into the set SET
//                                                           (default "Default Actions"); prints its steps
// with an optional "title" printed in place of the step's own description. Each field has one type
// (CScriptStepFields); a step written otherwise ends the run with a message naming it. Paths may begin with
// "${output}/" (the output folder); other relative paths are taken from the script's folder.
// After each step it prints what the editor's notifiers heard and the active document's History.
class CScriptPlayer
{
public:
    enum EResult
    {
        eDone = 0,
        eStepFailed = 1,
        eBadScript = 2
    };

    CScriptPlayer(CHostEngine& engine, std::ostream& out, std::ostream& err);
    ~CScriptPlayer();
    CScriptPlayer(CScriptPlayer const&) = delete;
    CScriptPlayer& operator=(CScriptPlayer const&) = delete;

    EResult Run(std::string const& scriptPath, std::string const& outputFolder);
    // A script the editor was asked to open (a registration script, for one), played where the
    // editor is now: its steps are printed under the file's name, and what its plug-ins hand back
    // is not the user's to record. False when it cannot be read or a step fails.
    bool PlayEditorScript(std::string const& scriptPath);
    // Steps beyond the editor's own, and the call after each step (may be null).
    void SetSteps(IScriptSteps* steps) { m_steps = steps; }
    // The editor's menus and commands, made before any plug-in's hooks so that its handler is the
    // last one; without them the player makes its own at the first key or menu step.
    void SetEditorCommands(CEditorCommands* commands) { m_commands = commands; }
    // Writes a picture of the editor's window to the path (PNG), with the menus of the titles
    // opened one inside the other; false with the reason. Only the window mode has one.
    using WindowPicture = std::function<bool(std::string const& path, std::vector<std::string> const& opened, std::string& error)>;
    void SetWindowPicture(WindowPicture picture) { m_windowPicture = std::move(picture); }

    struct Heard
    {
        PIFourCC event;
        std::string descriptor;
        std::string shape;
    };

private:
    // The editor's executors of the events that play recorded actions and script files.
    void RegisterAutomationExecutors();
    PIResult PlayRecordedAction(CPlayContext& context);
    PIResult PlayScriptFile(CPlayContext& context);

    static void Record(PIFourCC event, _ADsc* descriptor, int32_t options, void* data);

    bool PlaySteps(QJsonArray const& steps, std::string const& prefix);
    // The script's list of steps; false after saying why it is not one.
    bool ReadSteps(std::string const& scriptPath, QJsonArray& steps);
    bool PlayStep(QJsonObject const& step, std::string const& number);
    bool PlayEvent(QJsonObject const& step, std::string const& number, std::string& description, PIResult& code, PIResult& expected);
    // Only the notifiers hear it: the editor performs nothing.
    bool PlayNotification(QJsonObject const& step, std::string const& number, std::string& description);
    bool PlaySave(QJsonObject const& step, std::string const& number, std::string& description, PIResult& code);
    bool CopyFile(QJsonObject const& step, std::string& description);
    bool PlayKey(QJsonObject const& step, std::string& description, PIResult& code);
    bool PlayMenu(QJsonObject const& step, std::string& description, PIResult& code);
    bool TakePicture(QJsonObject const& step, std::string& description);
    CEditorCommands& Commands();
    bool Suspend(QJsonObject const& step, std::string const& number);
    bool PlayIdle(QJsonObject const& step, std::string& description);
    bool PlayScript(QJsonObject const& step, std::string const& number);
    bool PlayAction(QJsonObject const& step, std::string const& number, std::string& description, PIResult& code);
    bool RecordAction(QJsonObject const& step, std::string const& number);
    std::string Resolve(std::string const& path) const;
    // An answer step's file paths and widget texts that begin with "${output}" name the output
    // folder's files; other steps come back as they are.
    QJsonObject WithOutputAnswers(QJsonObject step) const;
    std::string CodeText(PIFourCC code) const;
    void PrintHeard();
    void PrintDocument();
    bool Fail(std::string const& number, std::string const& text);

    CHostEngine& m_engine;
    std::ostream& m_out;
    std::ostream& m_err;
    CScriptValues m_values;
    SPPlugin* m_listener;
    std::string m_scriptFolder;
    WindowPicture m_windowPicture;
    std::string m_outputFolder;
    std::vector<Heard> m_heard;
    // The step the last played plug-in handed back for recording; empty for none.
    std::string m_recordedStep;
    IScriptSteps* m_steps = nullptr;
    // Scripts of the editor's own being played.
    int m_editorScripts = 0;
    CEditorCommands* m_commands = nullptr;
    std::unique_ptr<CEditorCommands> m_ownCommands;
    CActionsPalette m_actions;
    PIFourCC m_scriptEvent = 0;
    // What played these events before the player came; they play them again after it.
    CHostEngine::Executor m_previousPlayAction;
    CHostEngine::Executor m_previousScriptEvent;
};

} // namespace Host::Program
