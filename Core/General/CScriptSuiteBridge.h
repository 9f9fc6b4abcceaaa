#pragma once

#include "Platform/Photoshop/OrvellaScriptSuite.h"
#include "Platform/Photoshop/SPBasic.h"

#include "Common/Code/GUI/CResponder.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class QDialog;

namespace ORV::Core
{

// The product's side of the script runner's suite, when the editor offers one: the responder logs
// every box and dialog text to it, and takes the answers the script queued before each entry runs.
// It is held from the first entry call while the product is set up, and else for one call.
class CScriptSuiteBridge
{
public:
    // Around every entry call (nested calls count): the first connects through the editor's basic
    // suite and takes the queued answers; the last disconnects unless the product stays set up.
    static void EnterCall(SPBasicSuite const* basic);
    static void LeaveCall(bool productSetUp);

    // Acquires the suite when it is there and points the responder's log at it.
    static void Connect(SPBasicSuite const* basic);
    // Points the responder's log away and releases the suite.
    static void Disconnect();
    static bool IsConnected() { return s_suite != nullptr; }
    // The responder asks the person while the editor says a person answers, else it answers from
    // the script.
    static void FollowMode();
    // Moves the queued answers into the responder's script. Clicks on the georeference dialog's
    // image queued one after another become one action of the next dialog run, which plays them
    // with the canvas player; a result queued right after them is given as the user gives it:
    // Return for Accepted, Escape for any other. Widget answers queued one after another become one
    // action of the next dialog run too.
    static void TakeAnswers();
    // Plays one click with the named tool on a document pixel of the dialog and answers the pixel
    // the click landed on; none when the dialog or the tool is not one it knows or the pixel is not
    // on its image.
    // With a second pixel, a drag from the one to where the other is shown.
    using CanvasPlayer = std::function<std::optional<QPoint>(QDialog& dialog, QString const& tool, QPoint const& pixel,
                                                             std::optional<QPoint> const& to)>;
    static void SetCanvasPlayer(CanvasPlayer player) { CanvasPlayerSlot() = std::move(player); }
    // Types text into a cell of the dialog's point table as a user commits an edit; the empty text
    // when it was typed, else why not ("not played" when the dialog has no such table or cell or the
    // table refused the text, "refused by the field" when the cell's editor would not let a person
    // type it). Cell texts are queued and played like the clicks, in order with them, and so are
    // widget answers queued as dialog steps.
    using CellPlayer = std::function<QString(QDialog& dialog, int row, int column, QString const& text)>;
    static void SetCellPlayer(CellPlayer player) { CellPlayerSlot() = std::move(player); }
    // The text a cell of the dialog's point table shows; none when the dialog has no such table or
    // cell. A cell read is queued and played like a cell text, and its text is noted.
    using CellReader = std::function<std::optional<QString>(QDialog& dialog, int row, int column)>;
    static void SetCellReader(CellReader reader) { CellReaderSlot() = std::move(reader); }
    // A diagnostic line, written only when the run asked for them.
    static void Trace(char const* line);
    static bool IsTracing() { return s_suite != nullptr && s_suite->IsTracing() != 0; }

private:
    struct SCanvasClick
    {
        QString tool;
        QPoint pixel;
        std::optional<QPoint> to;
    };
    // Without a text, the cell is read.
    struct SCellText
    {
        int row = -1;
        int column = -1;
        std::optional<QString> text;
    };
    // A widget found by its object name, given the text or, without one, clicked.
    struct SWidgetAnswer
    {
        QString name;
        std::optional<QString> text;
    };
    // A picture of the dialog to be written to the path.
    struct SPicture
    {
        QString path;
    };
    using DialogStep = std::variant<SCanvasClick, SCellText, SWidgetAnswer, SPicture>;
    static CanvasPlayer& CanvasPlayerSlot();
    static CellPlayer& CellPlayerSlot();
    static CellReader& CellReaderSlot();
    static SCanvasClick ParseCanvasClick(QString const& text);
    // "ROW COLUMN TEXT", or "ROW COLUMN" for a read.
    static SCellText ParseCellText(QString const& text, bool read);
    // "NAME=TEXT" or "NAME".
    static SWidgetAnswer ParseWidgetAnswer(QString const& text);
    static void PlayClick(QDialog& dialog, SCanvasClick const& click);
    static void PlayCell(QDialog& dialog, SCellText const& cell);
    static void ReadCell(QDialog& dialog, SCellText const& cell);
    // The dialog as the screen shows it, with the windows it owns (the georeference dialog's
    // Overview) where they are, once every window has drawn itself; notes where it went.
    static void PlayPicture(QDialog& dialog, SPicture const& picture);
    static Common::GUI::CResponder::Action CanvasAction(QList<DialogStep> const& steps, bool closes, int result);
    // Widget answers played in order inside the next dialog run.
    static Common::GUI::CResponder::Action WidgetAction(QList<SWidgetAnswer> const& answers);
    // Plays the answer and notes what became of it.
    static void PlayWidget(QDialog& dialog, SWidgetAnswer const& answer);
    // Empty when played, else why not.
    static QString PlayWidgetAnswer(QDialog& dialog, QString const& name, std::optional<QString> const& text);

    static inline OrvellaScriptSuite1 const* s_suite = nullptr;
    static inline SPBasicSuite const* s_basic = nullptr;
    static inline int s_depth = 0;
};

} // namespace ORV::Core
