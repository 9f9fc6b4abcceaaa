/*
 * Puts a window, its commands and its document windows around one engine, so that a test can act
 * on the editor and then read what happened. Notifications reach Record, which gets the fixture
 * back as its user data and appends to heard, while questions go to the CAnsweredQuestions member.
 * Construction resets the three shared CarbonUI models, so a second fixture made while one is
 * alive would wipe the models under the first. Qt work left in the event queue runs in Settle,
 * which Open calls before it returns.
 */
#pragma once

// The editor's window over a whole editor, made the way "orvella-host window" makes it, with the
// person's questions answered by the test and every notification the editor sends recorded.

#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CEditorCommands.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CNotifierList.h"
#include "Host/Engine/CValue.h"
#include "Host/Window/CEditorWindow.h"
#include "Host/Window/CWindowApplication.h"
#include "Host/Window/CWindowCommands.h"
#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/CWindowModel.h"
#include "Platform/Photoshop/PICodes.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace WindowTest
{

// One Qt application for the whole test program: the editor's own, as window mode makes it.
inline Host::Window::CWindowApplication& EnsureApplication()
{
    // Qt keeps referring to the argument count and vector for as long as the application object
    // lives, so they need static storage.
    static int count = 1;
    static char name[] = "HostWindowTests";
    static char* vector[] = {name, nullptr};
    // Qt registers the new object as its instance, so later calls skip this step and find the same
    // one.
    if (QCoreApplication::instance() == nullptr)
        new Host::Window::CWindowApplication(count, vector);
    // The cast gives null for another kind of application object, so nothing else in the program
    // may create one first.
    return *qobject_cast<Host::Window::CWindowApplication*>(QCoreApplication::instance());
}

// Answers are read from the fields at the moment of the question, so a test sets them before it
// runs the command. An optional left unset goes back empty. Titles are recorded for the size and
// save questions; the two path questions leave no trace.
class CAnsweredQuestions : public Host::Window::IWindowQuestions
{
public:
    std::optional<SSize> AskSize(std::string const& title, SSize const&) override
    {
        asked.push_back(title);
        return size;
    }
    std::optional<std::string> AskOpenPath() override { return openPath; }
    std::optional<std::string> AskSavePath(std::string const&) override { return savePath; }
    ESaveChanges AskSaveChanges(std::string const& title) override
    {
        askedToSave.push_back(title);
        return saveChanges;
    }

    std::optional<SSize> size;
    std::optional<std::string> openPath;
    std::optional<std::string> savePath;
    std::vector<std::string> asked;
    ESaveChanges saveChanges = ESaveChanges::eDontSave;
    std::vector<std::string> askedToSave;
};

// What the editor's notifiers heard: the event and its descriptor as text.
struct SHeard
{
    PIFourCC event;
    std::string descriptor;
    // The documents still open when it was heard.
    std::vector<int32_t> documents;
    // The comparison includes the open documents and their order, so an expected entry has to list
    // the ids too.
    bool operator==(SHeard const&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages. With
// documents 1 and 2 open the text ends in "(open: 1 2)", with none in "(open:)".
inline void PrintTo(SHeard const& heard, std::ostream* out)
{
    *out << Host::FourCCText(heard.event) << " " << heard.descriptor << " (open:";
    for (int32_t const id : heard.documents)
        *out << " " << id;
    *out << ")";
}

class CEditor
{
public:
    CEditor()
    {
        EnsureApplication();
        // The models outlive a single fixture, so whatever an earlier test left in them is cleared
        // before the new objects are built.
        CarbonUI::CMenuModel::Instance().Reset();
        CarbonUI::CWindowModel::Instance().Reset();
        CarbonUI::CEventModel::Instance().Reset();
        windows = std::make_unique<Host::CHostDocumentWindows>(engine.Documents());
        editorCommands = std::make_unique<Host::CEditorCommands>(engine);
        commands = std::make_unique<Host::Window::CWindowCommands>(engine, questions);
        // The window is handed the other three objects, so it comes last here and goes first in
        // the destructor.
        window = std::make_unique<Host::Window::CEditorWindow>(engine, *windows, *commands, *editorCommands);
        listener = engine.AddPlugin("window test", "");
        // Registered after everything is built, so heard starts without events from the
        // construction. The engine now holds this address, so the fixture must not move.
        engine.Notifiers().Add(listener, kPIEventAll, Record, this);
    }

    ~CEditor()
    {
        // Unregistering comes first, so that events sent while the window is torn down do not
        // reach a half-destroyed fixture.
        engine.Notifiers().Remove(listener, kPIEventAll);
        window.reset();
        commands.reset();
        editorCommands.reset();
        windows.reset();
    }

    static void Record(PIFourCC event, _ADsc* descriptor, int32_t, void* data)
    {
        auto* editor = static_cast<CEditor*>(data);
        // Descriptor and open documents are turned into plain values at once, so an entry keeps
        // the state of that moment. A descriptor that the engine does not find gives an empty
        // text.
        Host::CDescriptor const* model = Host::CHostEngine::Current().FindDescriptor(descriptor);
        editor->heard.push_back(SHeard{event, model != nullptr ? model->ToText() : std::string(), editor->engine.Documents().IDs()});
    }

    // Opens the file as a script's open step does.
    PIResult Open(std::string const& path)
    {
        Host::CDescriptor descriptor;
        descriptor.Put('null', Host::CValue::Alias(path));
        PIResult const result = engine.Play('Opn ', &descriptor, kPIDialogSilent);
        Settle();
        return result;
    }

    // A document must be active, since the pointer is dereferenced unchecked.
    Host::CHostDocument const& Active() { return *engine.Documents().Active(); }

    // The History as "name, name (current), ...".
    std::string HistoryText()
    {
        std::string text;
        Host::CHistory const& history = Active().history;
        // History positions count from 1, and CurrentIndex uses the same numbering. Two steps A
        // and B with index 2 current give "A, B (current)".
        for (std::size_t index = 1; index <= history.Count(); ++index)
            text += (index > 1 ? ", " : "") + history.At(index)->name + (index == history.CurrentIndex() ? " (current)" : "");
        return text;
    }

    static void Settle()
    {
        // Handling one event can post another, so a few rounds are run; the fixed number keeps the
        // wait bounded.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // Declared first and so destroyed last, after the objects that were built on it.
    Host::CHostEditor engine;
    CAnsweredQuestions questions;
    std::unique_ptr<Host::CHostDocumentWindows> windows;
    std::unique_ptr<Host::CEditorCommands> editorCommands;
    std::unique_ptr<Host::Window::CWindowCommands> commands;
    std::unique_ptr<Host::Window::CEditorWindow> window;
    SPPlugin* listener = nullptr;
    std::vector<SHeard> heard;
};

// A small picture with a different colour at every pixel, as a PNG in the folder.
inline std::string WritePicture(QTemporaryDir const& folder, std::string const& name, int width = 37, int height = 23)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // At the default size x * 7 reaches 252 and y * 11 reaches 242, so nothing wraps: red alone
    // tells the column and green alone the row. Pixel (5, 2) is red 35, green 22, blue 10. PNG is
    // lossless, so a test can compare exact values.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, (x * y) % 256));
    std::string const path = folder.filePath(QString::fromStdString(name)).toStdString();
    picture.save(QString::fromStdString(path), "PNG");
    return path;
}

} // namespace WindowTest
