#pragma once

#include "Host/Loader/CPluginSequence.h"
#include "Host/Loader/CScriptSuite.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Program/CPaletteSteps.h"
#include "Host/Program/IScriptSteps.h"

#include <QJsonValue>

#include <optional>

namespace Host::Program
{

// The steps of a run with the bundle:
//   {"about": NAME}          "About" to the automation plug-in of that name
//   {"plugin": NAME}         "Do It" to the automation plug-in of that name as its menu item runs
//                            it: outside any play, its dialogs shown, no descriptor
//   {"answer": [...]}        answers for the product's next boxes and dialogs: numbers are button
//                            codes or dialog results, texts are file paths;
//                            {"widget": NAME, "text": TEXT} types TEXT into the next dialog's
//                            widget of that object name (a combo box picks the first item that
//                            begins with it), {"click": NAME} clicks it: widget answers queued one
//                            after another play in order inside the next dialog run
//   {"canvas": {"tool": NAME, "at": [x, y]}}
//                            a click with the tool ("add points", "select", "pan", "zoom in",
//                            "zoom out") on document pixel (x, y) of the georeference dialog's
//                            image, queued like an answer: the clicks queued one after another
//                            play inside the next dialog run, and a dialog result queued right
//                            after them is given as Return (Accepted) or Escape; with
//                            "to": [x, y] a drag from the one pixel to where the other is shown
//   {"cell": {"row": R, "column": C, "text": TEXT}}
//                            the text typed into cell (R, C) of the georeference dialog's point
//                            table, queued and played like a canvas click, in order with them;
//                            without "text" the cell's text is read into the log:
//                            cell (R, C) reads "TEXT"
//   {"click": NAME}          clicks the next dialog's button of that object name,
//   {"choose": [NAME, TEXT]} gives its widget of that name the text as a widget answer does:
//                            both queued and played like a canvas click, in order with them
// the steps at the product's main palette (CPaletteSteps), and the editor's idle call after every
// step.
class CBundleSteps : public IScriptSteps
{
public:
    CBundleSteps(Loader::CPluginSequence& sequence, Loader::CScriptSuite& suite)
        : m_sequence(sequence), m_suite(suite), m_palette(CHostEngine::Current())
    {
    }

    bool Handles(QJsonObject const& step) const override;
    bool Play(QJsonObject const& step, std::string& description, PIResult& code) override;
    void AfterStep() override { m_sequence.Idle(); }

private:
    bool PlayCanvas(QJsonObject const& step, std::string& description, PIResult& code);
    bool PlayCell(QJsonObject const& step, std::string& description, PIResult& code);
    bool PlayWidgetStep(QJsonObject const& step, std::string& description, PIResult& code);
    // {"widget": NAME, "text": TEXT} or {"click": NAME}; none for any other value.
    static std::optional<Loader::CScriptSuite::SWidgetAnswer> WidgetAnswer(QJsonValue const& answer);
    // {"cancel": PERCENT}, PERCENT a whole number from 0 to 100.
    static std::optional<Loader::CScriptSuite::SProgressCancel> ProgressCancel(QJsonValue const& answer);

    Loader::CPluginSequence& m_sequence;
    Loader::CScriptSuite& m_suite;
    CPaletteSteps m_palette;
};

} // namespace Host::Program
