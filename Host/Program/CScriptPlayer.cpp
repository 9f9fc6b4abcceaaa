/*
 * Plays a JSON list of steps against the host engine and prints what they did, stopping at the
 * first step that fails. Run reads the list, PlaySteps numbers the steps and PlayStep picks the
 * handler by the field a step contains, then compares the engine's answer with the awaited one.
 * Steps that hold further steps, and the two events whose executors the player installs for its
 * lifetime, lead back into PlaySteps, so the levels share m_heard and m_recordedStep.
 * Notifications arrive through Record while a step runs and are printed after it, followed by the
 * active document and its History.
 */
#include "Host/Program/CScriptPlayer.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CNotificationShapes.h"
#include "Host/Program/CScriptStepFields.h"
#include "Platform/CarbonUI/CarbonEvents.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BRegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <sstream>

namespace Host::Program
{

namespace
{

constexpr char const kOutputPrefix[] = "${output}";
// A script is a list of steps typed by a person; anything longer is not a script.
constexpr std::size_t kMaxScriptSize = 16u * 1024u * 1024u;
constexpr int kMostIdleCalls = 1000;
constexpr PIFourCC kPlayAction = 'Ply ';
constexpr PIFourCC kActionClass = 'Actn';
constexpr PIFourCC kActionSetClass = 'ASet';
constexpr PIFourCC kScriptFileKey = 'jsCt';
constexpr char const kScriptEventId[] = "AdobeScriptAutomation Scripts";

// An action as a reference names it. The set stays empty when the reference gives none, which is
// not the same as a set whose name is an empty text.
struct SActionName
{
    std::string name;
    std::optional<std::string> set;
};

// The action and set a played 'Ply ' names; nothing when its target is not an action.
std::optional<SActionName> NamedAction(CDescriptor const& descriptor)
{
    CValue const* const target = descriptor.Find('null');
    if (target == nullptr || target->Type() != kPITypeObjectReference)
        return std::nullopt;
    CReference const& reference = target->GetReference();
    // The action itself has to be the first part and be given by name; an action given by index or
    // identifier is treated as no action at all. The IsEmpty test has to come first, because
    // First() needs a part to return.
    if (reference.IsEmpty() || reference.First().desiredClass != kActionClass || reference.First().form != kPIFormName)
        return std::nullopt;
    SActionName named{reference.First().name, std::nullopt};
    // Later parts may name the set that holds the action. Parts of other classes or forms are
    // skipped, and if several name a set, the last one wins.
    for (std::size_t part = 1; part < reference.Count(); ++part)
        if (reference.At(part).desiredClass == kActionSetClass && reference.At(part).form == kPIFormName)
            named.set = reference.At(part).name;
    return named;
}

// Carries one PlaySteps call through the untyped data pointer of a History callback. Suspend fills
// it on its own stack, so it is valid only until Suspend returns.
struct SuspendedWork
{
    CScriptPlayer* player;
    QJsonArray steps;
    std::string prefix;
    bool (CScriptPlayer::*play)(QJsonArray const&, std::string const&);
};

// Turns the bool of the nested steps into a result code: a failed step becomes kPIUserCanceled,
// which Suspend then sees as an answer other than kPINoError. The data must point to a live
// SuspendedWork, since the cast checks nothing.
PIResult RunSuspended(void* data)
{
    auto* work = static_cast<SuspendedWork*>(data);
    return (work->player->*work->play)(work->steps, work->prefix) ? kPINoError : kPIUserCanceled;
}

// The text for the document line. A mode outside these five prints as "?" instead of failing the
// step.
char const* ModeText(PIFourCC mode)
{
    switch (mode)
    {
    case kModeRGB:
        return "RGB";
    case kModeGray:
        return "grey";
    case kModeCMYK:
        return "CMYK";
    case kModeLab:
        return "Lab";
    case kModeBitmap:
        return "bitmap";
    default:
        return "?";
    }
}

} // namespace

// The path resolver, the notification listener and both executors keep a pointer to this player,
// so it must stay at one address until its destructor has run. The resolver reads the script and
// output folders when it is called, not now, so it may be built before Run has set them.
CScriptPlayer::CScriptPlayer(CHostEngine& engine, std::ostream& out, std::ostream& err)
    : m_engine(engine), m_out(out), m_err(err),
      m_values(engine.StringIds(), [this](std::string const& path) { return Resolve(path); }),
      m_listener(engine.AddPlugin("orvella-host script player", ""))
{
    m_engine.Notifiers().Add(m_listener, kPIEventAll, Record, this);
    RegisterAutomationExecutors();
}

// Puts back the executors that were there before, because the ones installed hold this player.
// Where there was none, a stub answering kPIEventNotAvailable takes the place, so that playing the
// event later gives an error code and does not reach a destroyed object.
CScriptPlayer::~CScriptPlayer()
{
    CHostEngine::Executor const unavailable = [](CPlayContext&) { return kPIEventNotAvailable; };
    m_engine.RegisterExecutor(kPlayAction, m_previousPlayAction ? m_previousPlayAction : unavailable);
    m_engine.RegisterExecutor(m_scriptEvent, m_previousScriptEvent ? m_previousScriptEvent : unavailable);
    m_engine.Notifiers().Remove(m_listener, kPIEventAll);
}

// Both former executors must be looked up before the new ones are registered. In the other order
// the player would save its own lambdas and the destructor would put those back.
void CScriptPlayer::RegisterAutomationExecutors()
{
    m_scriptEvent = m_engine.StringIds().Add(kScriptEventId);
    m_previousPlayAction = m_engine.FindExecutor(kPlayAction);
    m_previousScriptEvent = m_engine.FindExecutor(m_scriptEvent);
    m_engine.RegisterExecutor(kPlayAction, [this](CPlayContext& context) { return PlayRecordedAction(context); });
    m_engine.RegisterExecutor(m_scriptEvent, [this](CPlayContext& context) { return PlayScriptFile(context); });
}

// The executor of 'Ply ' outside an action step that brings its own steps: looks up the action in
// m_actions, where RecordAction keeps it, and plays its JSON steps again. Their labels start with
// the quoted name, as in "Resize" 2 for the second step of an action called Resize. A missing
// target and an unknown action give different codes, and only the unknown action is also reported
// on the error stream.
PIResult CScriptPlayer::PlayRecordedAction(CPlayContext& context)
{
    std::optional<SActionName> const named = NamedAction(context.Descriptor());
    if (!named)
        return kPIParameterMissing;
    std::optional<QJsonArray> const steps = m_actions.Find(named->set, named->name);
    if (!steps)
    {
        m_err << "orvella-host: the Actions palette has no action \"" << named->name << "\""
              << (named->set ? " in the set \"" + *named->set + "\"" : std::string()) << "\n";
        return kPIReferenceNotFound;
    }
    m_out << "the editor plays the action \"" << named->name << "\"\n";
    bool const played = PlaySteps(*steps, "\"" + named->name + "\" ");
    m_out << "the editor's action " << (played ? "ended" : "failed") << ": \"" << named->name << "\"\n";
    return played ? kPINoError : kPIUserCanceled;
}

// The script's path has to come as an alias under kScriptFileKey; without it nothing is read. The
// path goes on as it is, without passing through Resolve.
PIResult CScriptPlayer::PlayScriptFile(CPlayContext& context)
{
    CValue const* const file = context.Descriptor().Find(kScriptFileKey);
    if (file == nullptr || !file->IsAlias())
        return kPIParameterMissing;
    return PlayEditorScript(file->GetPath()) ? kPINoError : kPIUserCanceled;
}

// Called by the engine for all events, with the player as data. The descriptor is turned into text
// and classified at once, so the list holds no pointer into the engine when PrintHeard runs after
// the step. A descriptor the engine does not know is recorded as an empty one, so the event still
// shows.
void CScriptPlayer::Record(PIFourCC event, _ADsc* descriptor, int32_t, void* data)
{
    auto* player = static_cast<CScriptPlayer*>(data);
    CDescriptor const* model = CHostEngine::Current().FindDescriptor(descriptor);
    CDescriptor const empty;
    CDescriptor const& heard = model != nullptr ? *model : empty;
    player->m_heard.push_back(Heard{event, heard.ToText(), CNotificationShapes::Classify(event, heard, player->m_engine.StringIds())});
}

// Three cases in this order: a path starting with ${output} has that prefix replaced by the output
// folder, so with /tmp/out the path ${output}/a.tif becomes /tmp/out/a.tif; an absolute path stays
// as it is; anything else is taken from the folder of the script given to Run. The prefix is cut
// off without adding a separator, so the script has to write the slash itself.
std::string CScriptPlayer::Resolve(std::string const& path) const
{
    std::string const prefix = kOutputPrefix;
    if (path.rfind(prefix, 0) == 0)
        return m_outputFolder + path.substr(prefix.size());
    if (!path.empty() && path[0] == '/')
        return path;
    return QDir(QString::fromStdString(m_scriptFolder)).filePath(QString::fromStdString(path)).toStdString();
}

// Prepares a step for m_steps, working on a copy so that the caller's step keeps its text as
// typed. Answers are either plain values or objects with a "text" field, and both kinds may name a
// file in the output folder.
QJsonObject CScriptPlayer::WithOutputAnswers(QJsonObject step) const
{
    // A snapshot's path is taken as every path is.
    if (step.value("snapshot").isString())
        step["snapshot"] = QString::fromStdString(Resolve(step.value("snapshot").toString().toStdString()));
    if (!step.value("answer").isArray())
        return step;
    // Unlike a snapshot path, an answer is resolved only if it starts with ${output}. Other text
    // may be anything typed into a field, so a plain "20" must not become a path in the script's
    // folder. Values that are not texts pass through unchanged.
    auto const resolved = [this](QJsonValue const& text) -> QJsonValue {
        std::string const value = text.toString().toStdString();
        return text.isString() && value.rfind(kOutputPrefix, 0) == 0 ? QJsonValue(QString::fromStdString(Resolve(value)))
                                                                     : text;
    };
    QJsonArray answers = step.value("answer").toArray();
    for (qsizetype index = 0; index < answers.size(); ++index)
    {
        QJsonValue const answer = answers[index];
        if (answer.isObject() && answer.toObject().contains("text"))
        {
            // The JSON getters return copies, so a change has to be stored back at each level: the
            // text in the widget, the widget in the list and, after the loop, the list in the
            // step.
            QJsonObject widget = answer.toObject();
            widget["text"] = resolved(widget.value("text"));
            answers[index] = widget;
        }
        else
            answers[index] = resolved(answer);
    }
    step["answer"] = answers;
    return step;
}

// Codes that have a registered string identifier are shown by it in quotes; others are shown as
// the code's own characters.
std::string CScriptPlayer::CodeText(PIFourCC code) const
{
    if (std::optional<std::string> const id = m_engine.StringIds().StringId(code))
        return "\"" + *id + "\"";
    return FourCCText(code);
}

// The result is false in every case, so a caller can report and leave in one statement. A failure
// should pass through here once, at the innermost step, and outer levels then just return false.
bool CScriptPlayer::Fail(std::string const& number, std::string const& text)
{
    m_err << "orvella-host: step " << number << ": " << text << "\n";
    return false;
}

// The list is assigned only once the file has been read and parsed, so on failure the caller's
// array is untouched. The reason is printed here, and callers add nothing.
bool CScriptPlayer::ReadSteps(std::string const& scriptPath, QJsonArray& steps)
{
    std::vector<char> text;
    std::string error;
    if (!RezIvur::BRegularFile::ReadAll(scriptPath, kMaxScriptSize, text, error))
    {
        m_err << "orvella-host: cannot read the script " << scriptPath << ": " << error << "\n";
        return false;
    }
    QJsonParseError parse{};
    QJsonDocument const document = QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &parse);
    // A valid JSON file can still be an object and not a list. There is no parser message in that
    // case, so the text ends after "steps".
    if (parse.error != QJsonParseError::NoError || !document.isArray())
    {
        m_err << "orvella-host: the script " << scriptPath << " is not a JSON list of steps"
              << (parse.error != QJsonParseError::NoError ? ": " + parse.errorString().toStdString() : std::string()) << "\n";
        return false;
    }
    steps = document.array();
    return true;
}

// Separates a script that could not be read from one whose steps failed. Both folders have to be
// set before PlaySteps, as Resolve uses them from the first step on.
CScriptPlayer::EResult CScriptPlayer::Run(std::string const& scriptPath, std::string const& outputFolder)
{
    QJsonArray steps;
    if (!ReadSteps(scriptPath, steps))
        return eBadScript;
    m_scriptFolder = QFileInfo(QString::fromStdString(scriptPath)).absolutePath().toStdString();
    m_outputFolder = outputFolder;
    m_out << "script " << scriptPath << "\noutput folder " << m_outputFolder << "\n";
    return PlaySteps(steps, "") ? eDone : eStepFailed;
}

// Plays a script the editor asks for in the middle of another play. It leaves m_scriptFolder
// alone, so relative paths in its steps are still taken from the folder of the script given to
// Run, not from this script's own.
bool CScriptPlayer::PlayEditorScript(std::string const& scriptPath)
{
    QJsonArray steps;
    if (!ReadSteps(scriptPath, steps))
        return false;
    m_out << "the editor runs the script " << scriptPath << "\n";
    // Counts the editor scripts now running, one inside another if need be, and the destructor
    // counts down however the function is left. While the count is above zero, PlayStep prints no
    // "recorded" line.
    struct SEditorScript
    {
        int& count;
        ~SEditorScript() { --count; }
    } const running{++m_editorScripts};
    bool const played = PlaySteps(steps, QFileInfo(QString::fromStdString(scriptPath)).fileName().toStdString() + " ");
    m_out << "the editor's script " << (played ? "ended" : "failed") << ": " << scriptPath << "\n";
    return played;
}

// The prefix builds the label of a nested step: with "3." the second step is 3.2, and with "3.2."
// its first is 3.2.1. Numbers start at 1, an empty list succeeds, and the first failure ends the
// list with the later steps unplayed.
bool CScriptPlayer::PlaySteps(QJsonArray const& steps, std::string const& prefix)
{
    int number = 0;
    for (QJsonValue const& step : steps)
    {
        std::string const label = prefix + std::to_string(++number);
        if (!step.isObject())
            return Fail(label, "a step is a JSON object");
        if (!PlayStep(step.toObject(), label))
            return false;
    }
    return true;
}

bool CScriptPlayer::PlayStep(QJsonObject const& step, std::string const& number)
{
    // What the last step heard and the last error text are dropped first, so that neither is
    // reported as belonging to this step.
    m_heard.clear();
    CDocumentEvents::ClearLastError();
    std::string description;
    PIResult code = kPINoError;
    PIResult expected = kPINoError;
    if (std::string error; !CScriptStepFields::Check(step, error))
        return Fail(number, error);
    // These three kinds print their own start line before their inner steps play and leave here at
    // once. Going on below would print the step's line after the lines of its inner steps.
    if (step.contains("suspend"))
        return Suspend(step, number);
    if (step.contains("script"))
        return PlayScript(step, number);
    if (step.contains("record"))
        return RecordAction(step, number);
    if (step.contains("event"))
    {
        // Two ways to fail in this chain: a handler that gets the number has the failure printed
        // already, so only false is returned; one without the number leaves the reason in the
        // description, and Fail prints it here. Mixing them up would lose the message or print it
        // twice.
        if (!PlayEvent(step, number, description, code, expected))
            return false;
    }
    else if (step.contains("notify"))
    {
        if (!PlayNotification(step, number, description))
            return false;
    }
    else if (step.contains("key"))
    {
        if (!PlayKey(step, description, code))
            return Fail(number, description);
    }
    else if (step.contains("menu"))
    {
        if (!PlayMenu(step, description, code))
            return Fail(number, description);
    }
    else if (step.contains("open"))
    {
        std::string const path = Resolve(step.value("open").toString().toStdString());
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Alias(path));
        description = "open " + path;
        code = m_engine.Play('Opn ', &descriptor, kPIDialogSilent);
    }
    else if (step.contains("save"))
    {
        if (!PlaySave(step, number, description, code))
            return false;
    }
    else if (step.contains("copy"))
    {
        if (!CopyFile(step, description))
            return Fail(number, description);
    }
    else if (step.contains("idle"))
    {
        if (!PlayIdle(step, description))
            return Fail(number, description);
    }
    else if (step.contains("action"))
    {
        if (!PlayAction(step, number, description, code))
            return false;
    }
    else if (step.contains("picture"))
    {
        if (!TakePicture(step, description))
            return Fail(number, description);
    }
    else if (m_steps && m_steps->Handles(step))
    {
        // A plug-in run by its menu item may await a refusal or a cancel, as an event does.
        if (step.contains("plugin") && step.contains("expect"))
            expected = step.value("expect").toInt();
        if (!m_steps->Play(WithOutputAnswers(step), description, code))
            return Fail(number, description);
    }
    else
        return Fail(number, "\"about\", \"answer\" and \"plugin\" steps need the product's bundle");

    if (step.contains("title"))
        description = step.value("title").toString().toStdString() + " (" + description + ")";
    // Printed before the code is judged, so that the log names the step even when the editor
    // refused it.
    m_out << "step " << number << ": " << description << "\n";
    // Without "expect" the awaited code is kPINoError, so any other answer fails the step. With an
    // awaited refusal the test works the other way too: if the editor answers kPINoError, the step
    // fails for having succeeded.
    if (code != expected)
    {
        std::string why = CDocumentEvents::LastError();
        return Fail(number, "the editor answered " + std::to_string(code) + (why.empty() ? std::string() : " (" + why + ")")
                                + (expected != kPINoError ? ", not the awaited " + std::to_string(expected) : std::string()));
    }
    if (expected != kPINoError)
        m_out << "  refused as awaited: " << code << "\n";
    if (!m_recordedStep.empty() && m_editorScripts == 0)
        m_out << "  recorded: " << m_recordedStep << "\n";
    // Cleared even when the line was not printed, so that a step inside an editor script does not
    // leave its record to be shown under a later step.
    m_recordedStep.clear();
    PrintHeard();
    PrintDocument();
    if (m_steps)
        m_steps->AfterStep();
    return true;
}

// Returns false only when the step itself cannot be turned into an event and descriptor. An answer
// of the editor, good or bad, goes out through code, and PlayStep compares it with expected.
bool CScriptPlayer::PlayEvent(QJsonObject const& step, std::string const& number, std::string& description, PIResult& code,
                              PIResult& expected)
{
    std::string error;
    PIFourCC event = 0;
    if (!m_values.ToCode(step.value("event"), event, error))
        return Fail(number, "\"event\": " + error);
    CDescriptor descriptor;
    if (step.contains("descriptor") && !m_values.ToDescriptor(step.value("descriptor").toObject(), descriptor, error))
        return Fail(number, "\"descriptor\" of " + CodeText(event) + ": " + error);
    if (step.contains("expect"))
        expected = step.value("expect").toInt();
    description = CodeText(event) + " " + descriptor.ToText();
    std::optional<CDescriptor> recorded;
    // A step without a descriptor passes a null pointer, not an empty descriptor, though the
    // description prints an empty one. Steps played from inside this call clear m_recordedStep, so
    // the record of this event is stored only after Play has returned.
    code = m_engine.Play(event, step.contains("descriptor") ? &descriptor : nullptr, kPIDialogSilent, &recorded);
    // A plug-in's "Do It" hands back the parameters the editor records as the step.
    if (code == kPINoError && recorded.has_value())
        m_recordedStep = CodeText(event) + " " + recorded->ToText();
    return true;
}

// An announcement has no answer, so code stays kPINoError in PlayStep and the step can fail only
// on values that cannot be read.
bool CScriptPlayer::PlayNotification(QJsonObject const& step, std::string const& number, std::string& description)
{
    std::string error;
    PIFourCC event = 0;
    if (!m_values.ToCode(step.value("notify"), event, error))
        return Fail(number, "\"notify\": " + error);
    CDescriptor descriptor;
    if (step.contains("descriptor") && !m_values.ToDescriptor(step.value("descriptor").toObject(), descriptor, error))
        return Fail(number, "\"descriptor\" of " + CodeText(event) + ": " + error);
    description = "notify " + CodeText(event) + " " + descriptor.ToText();
    m_engine.Announce(event, descriptor);
    return true;
}

// Builds the descriptor of a 'save' event from the step's short fields. The format is TIFF unless
// "as" names another, and an unknown name fails before anything is played.
bool CScriptPlayer::PlaySave(QJsonObject const& step, std::string const& number, std::string& description, PIResult& code)
{
    std::string const path = Resolve(step.value("save").toString().toStdString());
    std::string const format = step.value("as").toString("TIFF").toStdString();
    PIFourCC formatClass = 0;
    if (format == "TIFF")
        formatClass = 'TIFF';
    else if (format == "PNG")
        formatClass = 'PNGF';
    else if (format == "JPEG")
        formatClass = 'JPEG';
    else
        return Fail(number, "\"as\" must be TIFF, PNG or JPEG, not " + format);
    CDescriptor as;
    if (formatClass == 'TIFF')
        as.Put('BytO', CValue::Enumerated('Pltf', 'IBMP'));
    CDescriptor descriptor;
    descriptor.Put('As  ', CValue::Object(formatClass, as));
    // The default depends on the format: with no "lzw" field a TIFF gets the key and a PNG or JPEG
    // does not. A false value leaves the key out and does not write it as false.
    if (step.value("lzw").toBool(formatClass == 'TIFF'))
        descriptor.Put('LZWC', CValue::Boolean(true));
    descriptor.Put('In  ', CValue::Alias(path));
    if (step.value("copy").toBool(false))
        descriptor.Put('Cpy ', CValue::Boolean(true));
    description = "save as " + format + " " + path;
    code = m_engine.Play('save', &descriptor, kPIDialogSilent);
    return true;
}

namespace
{

// One modifier key: the name a step uses, its bit in the event's modifier mask and the text shown
// in the log.
struct Modifier
{
    char const* name;
    UInt32 bit;
    char const* shown;
};

// The order here is the order in the log, whatever order the step lists them in: "command" then
// "shift" with z is shown as Shift+Cmd+z.
constexpr Modifier kModifiers[] = {
    {"control", controlKey, "Ctrl+"}, {"option", optionKey, "Opt+"}, {"shift", shiftKey, "Shift+"}, {"command", cmdKey, "Cmd+"}};

} // namespace

// Makes the player's own commands at the first key or menu step if m_commands has not been set by
// then. m_ownCommands owns that object; m_commands just points to the one in use.
CEditorCommands& CScriptPlayer::Commands()
{
    if (m_commands == nullptr)
    {
        m_ownCommands = std::make_unique<CEditorCommands>(m_engine);
        m_commands = m_ownCommands.get();
    }
    return *m_commands;
}

bool CScriptPlayer::PlayKey(QJsonObject const& step, std::string& description, PIResult& code)
{
    QString const key = step.value("key").toString();
    // One character of at most 0x7f, so that the cast to char below keeps its value. An empty text
    // and a letter such as é are refused here.
    if (key.size() != 1 || key.at(0).unicode() > 0x7f)
    {
        description = "\"key\" must be one plain character, not \"" + key.toStdString() + "\"";
        return false;
    }
    UInt32 modifiers = 0;
    std::string shown;
    for (QJsonValue const& name : step.value("modifiers").toArray())
    {
        Modifier const* found = nullptr;
        for (Modifier const& modifier : kModifiers)
            if (name.toString() == QLatin1String(modifier.name))
                found = &modifier;
        // A value that is not a text reads as an empty string, matches no modifier and is refused
        // here as well. A modifier listed twice does no harm, since its bit is merely set again.
        if (found == nullptr)
        {
            // QJsonDocument takes a list or an object, not a single value, so the value is wrapped
            // in a list and the brackets are cut off again: 5 is written as [5] and shown as 5.
            QByteArray const listed = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
            description = "\"modifiers\" are \"command\", \"shift\", \"option\" or \"control\", not " +
                          listed.mid(1, listed.size() - 2).toStdString();
            return false;
        }
        modifiers |= found->bit;
    }
    for (Modifier const& modifier : kModifiers)
        if ((modifiers & modifier.bit) != 0)
            shown += modifier.shown;
    char const character = static_cast<char>(key.at(0).unicode());
    shown += character;
    WindowRef const window = GetFrontWindowOfClass(kDocumentWindowClass, true);
    if (window == nullptr)
    {
        description = "key " + shown + ": no document window is open";
        return false;
    }
    description = "key " + shown;
    std::string item;
    std::string error;
    // The item and the code come back through references. The item is added to the description
    // before the result is tested, so that a failure also tells which menu item the key stood for.
    bool const picked = Commands().Keystroke(window, character, modifiers, item, code, error);
    if (!item.empty())
        description += " (Edit > " + item + ")";
    if (!picked)
    {
        description += ": " + error;
        return false;
    }
    return true;
}

// Checks the menu titles before looking for the window, so a badly written step is reported as
// such even where no picture can be taken. For "File" and "Automate" the description ends in: with
// File > Automate.
bool CScriptPlayer::TakePicture(QJsonObject const& step, std::string& description)
{
    std::string const path = Resolve(step.value("picture").toString().toStdString());
    std::vector<std::string> opened;
    for (QJsonValue const& title : step.value("opened").toArray())
    {
        if (!title.isString() || title.toString().isEmpty())
        {
            description = "\"opened\" is a list of menu titles, as in [\"File\", \"Automate\"]";
            return false;
        }
        opened.push_back(title.toString().toStdString());
    }
    description = "picture of the window " + path;
    for (std::size_t at = 0; at < opened.size(); ++at)
        description += (at == 0 ? " with " : " > ") + opened[at];
    // m_windowPicture may be empty, and calling an empty one would throw, so the step fails with a
    // reason instead.
    if (!m_windowPicture)
    {
        description = "a picture step needs the editor's window (orvella-host window)";
        return false;
    }
    std::string error;
    if (!m_windowPicture(path, opened, error))
    {
        description += ": " + error;
        return false;
    }
    return true;
}

// Takes exactly one menu title and one item text, so a path into a submenu is refused. False means
// the item could not be picked; what the editor answered to it is in code.
bool CScriptPlayer::PlayMenu(QJsonObject const& step, std::string& description, PIResult& code)
{
    QJsonArray const path = step.value("menu").toArray();
    if (path.size() != 2 || !path.at(0).isString() || !path.at(1).isString())
    {
        description = "\"menu\" must be a menu title and an item text, as in [\"Edit\", \"Undo\"]";
        return false;
    }
    std::string const menu = path.at(0).toString().toStdString();
    std::string const item = path.at(1).toString().toStdString();
    description = "menu " + menu + " > " + item;
    std::string error;
    if (!Commands().Pick(menu, item, code, error))
    {
        description += ": " + error;
        return false;
    }
    return true;
}

bool CScriptPlayer::CopyFile(QJsonObject const& step, std::string& description)
{
    QString const from = QString::fromStdString(Resolve(step.value("copy").toString().toStdString()));
    QString const to = QString::fromStdString(Resolve(step.value("to").toString().toStdString()));
    description = "copy " + from.toStdString() + " to " + to.toStdString();
    std::string error;
    if (!QFileInfo::exists(from))
    {
        description += ": there is no such file (scripts/setup.sh installs the sample image)";
        return false;
    }
    if (!RezIvur::BRegularFile::IsReadable(from.toStdString(), error))
    {
        description += ": " + error;
        return false;
    }
    // A copy never goes over another file: a target that is there already must be the same file.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
    {
        // QFileInfo::exists follows links, so a link whose target is missing gets here only
        // through isSymLink. Without that test its name would count as free.
        bool same = false;
        if (!RezIvur::BRegularFile::SameContent(from.toStdString(), to.toStdString(), same, error))
        {
            description += ": " + error;
            return false;
        }
        // Equal content counts as success, so a script can be played again over the output of an
        // earlier run without failing at its copy steps.
        if (same)
        {
            description += " (there already)";
            return true;
        }
        description += ": another file of that name is there already";
        return false;
    }
    if (!QFile::copy(from, to))
    {
        description += ": the copy failed";
        return false;
    }
    return true;
}

// Plays the inner steps inside one SuspendHistory call on the current document, so that they share
// the one named History state. For step 4 the inner labels are 4.1, 4.2 and so on.
bool CScriptPlayer::Suspend(QJsonObject const& step, std::string const& number)
{
    std::string const name = step.value("suspend").toString().toStdString();
    m_out << "step " << number << ": one History state \"" << name << "\" for " << step.value("steps").toArray().size() << " steps\n";
    CReference target;
    target.Append(CReference::Part::Enumerated(kPIClassDocument, kPIEnumOrdinal, kPIEnumTarget));
    // The engine gets the address of this local, so RunSuspended has to be called before
    // SuspendHistory returns and not be kept for later.
    SuspendedWork work{this, step.value("steps").toArray(), number + ".", &CScriptPlayer::PlaySteps};
    PIResult const code = m_engine.SuspendHistory(target, RunSuspended, &work, name);
    // The last inner step has printed its notifications but left them in the list. Dropping them
    // keeps an enclosing step from printing them a second time.
    m_heard.clear();
    m_out << "step " << number << " done: \"" << name << "\"\n";
    if (code != kPINoError)
        return Fail(number, "the History step answered " + std::to_string(code));
    PrintDocument();
    return true;
}

bool CScriptPlayer::PlayIdle(QJsonObject const& step, std::string& description)
{
    int const calls = step.value("idle").toInt();
    // A field that is not a whole number reads as 0 and is caught by the lower bound. Both ends
    // are allowed: 1 and 1000 pass, 0 and 1001 do not.
    if (calls < 1 || calls > kMostIdleCalls)
    {
        description = "\"idle\" is a number of idle calls from 1 to " + std::to_string(kMostIdleCalls) + ", not " + std::to_string(calls);
        return false;
    }
    for (int call = 0; call < calls; ++call)
        m_engine.RunIdle();
    description = "idle " + std::to_string(calls);
    return true;
}

bool CScriptPlayer::PlayScript(QJsonObject const& step, std::string const& number)
{
    QJsonArray const steps = step.value("script").toArray();
    m_out << "step " << number << ": a script of " << steps.size() << " steps\n";
    // PlayNested expects a result code, so the bool of PlaySteps is turned into one and back. On
    // failure the inner step has printed its reason under its own number, and nothing is added
    // here.
    bool const played = m_engine.PlayNested([&] { return PlaySteps(steps, number + ".") ? kPINoError : kPIUserCanceled; }) == kPINoError;
    m_heard.clear();
    if (!played)
        return false;
    m_out << "step " << number << " done: the script\n";
    PrintDocument();
    if (m_steps)
        m_steps->AfterStep();
    return true;
}

// Plays an action in one of two ways: without "steps" the engine's present executor of 'Ply ' has
// to find it by name; with "steps" the step brings the content itself, and an executor for this
// one play runs it.
bool CScriptPlayer::PlayAction(QJsonObject const& step, std::string const& number, std::string& description, PIResult& code)
{
    std::string const name = step.value("action").toString().toStdString();
    std::optional<std::string> const set =
        step.contains("set") ? std::optional<std::string>(step.value("set").toString().toStdString()) : std::nullopt;
    CReference action;
    // The action goes first and its set after it, the order NamedAction reads: with the set first
    // it would find no action.
    action.Append(CReference::Part::Name(kActionClass, name));
    if (set)
        action.Append(CReference::Part::Name(kActionSetClass, *set));
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(action));
    description = "play the action \"" + name + "\"";
    if (!step.contains("steps"))
    {
        m_out << "step " << number << ": the recorded action \"" << name << "\"\n";
        m_heard.clear();
        code = m_engine.Play(kPlayAction, &descriptor, kPIDialogSilent);
        return true;
    }
    QJsonArray const steps = step.value("steps").toArray();
    m_out << "step " << number << ": the action \"" << name << "\" of " << steps.size() << " steps\n";
    // The editor plays the action's steps inside its own play of the action; the palette's
    // executor of 'Ply ' comes back afterwards.
    CHostEngine::Executor const previous = m_engine.FindExecutor(kPlayAction);
    bool stepsPlayed = true;
    // The lambda refers to locals of this function, so it must be replaced before the function
    // returns. stepsPlayed tells two failures apart: if an inner step failed, it has been reported
    // and false goes back; if the editor refused the play, stepsPlayed is still true and PlayStep
    // reports the code.
    m_engine.RegisterExecutor(kPlayAction, [&](CPlayContext&) {
        stepsPlayed = PlaySteps(steps, number + ".");
        return stepsPlayed ? kPINoError : kPIUserCanceled;
    });
    m_heard.clear();
    code = m_engine.Play(kPlayAction, &descriptor, kPIDialogSilent);
    m_engine.RegisterExecutor(kPlayAction, previous);
    return stepsPlayed;
}

// Keeps the JSON steps under the action's name, not the plays the engine recorded; those are only
// counted and printed. Playing the action later therefore runs the steps again through PlaySteps,
// with their own checks and expectations.
bool CScriptPlayer::RecordAction(QJsonObject const& step, std::string const& number)
{
    std::string const name = step.value("record").toString().toStdString();
    QJsonArray const steps = step.value("steps").toArray();
    m_out << "step " << number << ": recording the action \"" << name << "\" over " << steps.size() << " steps\n";
    if (m_engine.IsRecording())
        return Fail(number, "the action \"" + name + "\" cannot be recorded while another one is");
    m_engine.StartRecording();
    bool const played = PlaySteps(steps, number + ".");
    // Recording is stopped before the result is looked at. Returning first on a failed step would
    // leave the engine recording, and a later record step would be refused.
    std::vector<CHostEngine::PlayRecord> const recorded = m_engine.StopRecording();
    if (!played)
        return false;
    m_actions.Keep(step.contains("set") ? step.value("set").toString().toStdString() : std::string(CActionsPalette::kDefaultSet), name, steps);
    m_out << "step " << number << " done: the action \"" << name << "\" recorded " << recorded.size() << " steps\n";
    for (CHostEngine::PlayRecord const& play : recorded)
        m_out << "  recorded " << CodeText(play.event) << " " << play.descriptor << "\n";
    return true;
}

// Prints in the order heard. An event whose descriptor fits no shape known to CNotificationShapes
// is marked as such, but it does not fail the step.
void CScriptPlayer::PrintHeard()
{
    for (Heard const& heard : m_heard)
        m_out << "  notified " << CodeText(heard.event) << (heard.shape.empty() ? std::string(" (no known shape)") : " as \"" + heard.shape + "\"")
              << ": " << heard.descriptor << "\n";
}

// Prints the active document's state after a step, so that two logs can be compared line by line.
// Having no document open is a normal state here, and selection and file are left out when there
// is none.
void CScriptPlayer::PrintDocument()
{
    CHostDocument const* active = m_engine.Documents().Active();
    if (active == nullptr)
    {
        m_out << "  no document is open\n";
        return;
    }
    std::ostringstream line;
    line << "  document " << active->id << " \"" << active->title << "\": " << active->width << " x " << active->height << " pixels, "
         << NumberText(active->resolution) << " ppi, " << ModeText(active->mode) << " " << active->depth << "-bit";
    if (active->content && active->content->HasSelection())
    {
        CPixelRect const s = active->content->SelectionBounds();
        line << ", selection " << s.left << "," << s.top << " to " << s.right << "," << s.bottom;
    }
    if (!active->path.empty())
        line << ", file " << active->path << " (" << active->format << ")";
    m_out << line.str() << "\n  History:";
    CHistory const& history = active->history;
    // History positions count from 1 up to and including Count(), and CurrentIndex() counts the
    // same way. The entry is used without a null test, so the index must stay in that range. With
    // two states and the second current, the line reads: 1 "Open" #7; 2 "Crop" #8 (current).
    for (std::size_t index = 1; index <= history.Count(); ++index)
    {
        CHistory::State const* entry = history.At(index);
        m_out << (index > 1 ? ";" : "") << " " << index << (entry->snapshot ? " snapshot" : "") << " \"" << entry->name << "\"" << " #" << entry->id
              << (index == history.CurrentIndex() ? " (current)" : "");
    }
    m_out << "\n";
}

} // namespace Host::Program
