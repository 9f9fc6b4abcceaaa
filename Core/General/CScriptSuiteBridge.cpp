/*
 * Carries a script's queued answers into the dialogs that the product opens, and the outcome of
 * each played one back to the script runner's log. An entry call connects to the suite and drains
 * its queue, turning single answers into responder entries and runs of dialog steps into actions.
 * An action runs later, inside a dialog, where each step is parsed data handed to a player, which
 * notes what became of it. The suite pointer, the basic suite and the call depth are shared static
 * state, so calls to enter and leave must be paired.
 */
#include "Core/General/CScriptSuiteBridge.h"

#include "Common/Code/GUI/CResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QValidator>

#include <vector>

namespace ORV::Core
{

namespace
{

// Text a person could leave in the field: its validator, if any, does not refuse it outright.
// Setting the text directly would pass by the validator.
bool CanBeTyped(QLineEdit const& edit, QString text)
{
    // Intermediate input passes too, since a person can leave it half typed. The validator may
    // rewrite the text and the position it is given, so it works on the by-value copy.
    QValidator const* const validator = edit.validator();
    int position = static_cast<int>(text.size());
    return validator == nullptr || validator->validate(text, position) != QValidator::Invalid;
}

} // namespace

void CScriptSuiteBridge::EnterCall(SPBasicSuite const* basic)
{
    // Nested calls run the steps below as well, so answers queued since the outer call are picked
    // up. Connecting comes first because the other two steps do nothing without a suite.
    ++s_depth;
    Connect(basic);
    FollowMode();
    TakeAnswers();
}

void CScriptSuiteBridge::LeaveCall(bool productSetUp)
{
    // An unmatched leave keeps the depth at 0 instead of driving it negative, which would upset
    // the count of later calls.
    if (s_depth > 0)
        --s_depth;
    if (s_depth == 0 && !productSetUp)
        Disconnect();
}

void CScriptSuiteBridge::Connect(SPBasicSuite const* basic)
{
    // While a suite is held, further calls change nothing, so one acquire stands against one
    // release. A failed acquire stores nothing, and the next entry call tries again.
    if (s_suite || !basic)
        return;
    void const* suite = nullptr;
    if (basic->AcquireSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion, &suite) != 0 || !suite)
        return;
    // Kept because the release must go through the basic suite that granted the acquire.
    s_basic = basic;
    s_suite = static_cast<OrvellaScriptSuite1 const*>(suite);
    // The sink reads the static pointer at each line instead of capturing it, so it writes nothing
    // once the pointer is cleared.
    Common::GUI::CResponder::Get().SetSink([](QString const& line) {
        if (s_suite)
            s_suite->Log(line.toUtf8().constData());
    });
}

void CScriptSuiteBridge::Disconnect()
{
    if (!s_suite)
        return;
    // The log is pointed away and the pointer cleared before the release, so that no line can
    // reach a released suite. The basic suite is forgotten last, as the release needs it.
    Common::GUI::CResponder::Get().SetSink(nullptr);
    s_suite = nullptr;
    s_basic->ReleaseSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion);
    s_basic = nullptr;
}

void CScriptSuiteBridge::FollowMode()
{
    // A suite without this function leaves the responder's mode as it was.
    if (!s_suite || !s_suite->IsInteractive)
        return;
    Common::GUI::CResponder::Get().SetMode(s_suite->IsInteractive() != 0 ? Common::GUI::CResponder::EMode::eInteractive
                                                                         : Common::GUI::CResponder::EMode::eScripted);
}

// Drains the queue until a kind comes that is none of those handled. Two lists gather runs: widget
// answers for one action, and dialog steps for another. Two widget answers, a canvas click and a
// result of 1 become a widget action of two answers, then a canvas action that plays the click and
// closes with 1.
void CScriptSuiteBridge::TakeAnswers()
{
    if (!s_suite)
        return;
    Common::GUI::CResponder& responder = Common::GUI::CResponder::Get();
    char text[4096];
    int32_t value = 0;
    QList<DialogStep> clicks;
    QList<SWidgetAnswer> widgets;
    for (;;)
    {
        // The buffer is reused on each turn, so every branch that needs the text copies it into a
        // QString before the next call.
        int32_t const kind = s_suite->TakeAnswer(&value, text, static_cast<int32_t>(sizeof text));
        if (kind == kOrvellaAnswerWidget)
        {
            widgets.append(ParseWidgetAnswer(QString::fromUtf8(text)));
            continue;
        }
        // Any other kind, the ending one included, completes the run of widget answers, so none
        // are left behind on return.
        if (!widgets.isEmpty())
            responder.PushAction(WidgetAction(widgets));
        widgets.clear();
        if (kind == kOrvellaAnswerCanvas)
        {
            clicks.append(ParseCanvasClick(QString::fromUtf8(text)));
            continue;
        }
        if (kind == kOrvellaAnswerCell || kind == kOrvellaAnswerCellRead)
        {
            clicks.append(ParseCellText(QString::fromUtf8(text), kind == kOrvellaAnswerCellRead));
            continue;
        }
        if (kind == kOrvellaAnswerPicture)
        {
            clicks.append(SPicture{QString::fromUtf8(text)});
            continue;
        }
        // Unlike a plain widget answer, this one joins the dialog steps and keeps its place among
        // the clicks and cell texts.
        if (kind == kOrvellaAnswerWidgetStep)
        {
            clicks.append(ParseWidgetAnswer(QString::fromUtf8(text)));
            continue;
        }
        // A result right after dialog steps belongs to their action and is not pushed a second
        // time. Without steps before it, it is an ordinary result for the responder.
        bool const closes = !clicks.isEmpty() && kind == kOrvellaAnswerResult;
        if (!clicks.isEmpty())
            responder.PushAction(CanvasAction(clicks, closes, value));
        clicks.clear();
        if (closes)
            continue;
        if (kind == kOrvellaAnswerResult)
            responder.PushResult(value);
        else if (kind == kOrvellaAnswerProgressCancel)
            responder.PushProgressCancel(value);
        else if (kind == kOrvellaAnswerPath)
            responder.PushFileName(QString::fromUtf8(text));
        else
            return;
    }
}

// This slot and the two below hold an empty function until one is set, so each user tests it
// before the call. The reference lets the setters assign in place.
CScriptSuiteBridge::CanvasPlayer& CScriptSuiteBridge::CanvasPlayerSlot()
{
    static CanvasPlayer player;
    return player;
}

CScriptSuiteBridge::CellPlayer& CScriptSuiteBridge::CellPlayerSlot()
{
    static CellPlayer player;
    return player;
}

CScriptSuiteBridge::CellReader& CScriptSuiteBridge::CellReaderSlot()
{
    static CellReader reader;
    return reader;
}

CScriptSuiteBridge::SCellText CScriptSuiteBridge::ParseCellText(QString const& text, bool read)
{
    // The row and the column; for a typed text, one blank and the text, which may hold blanks.
    SCellText cell;
    // Set before parsing, so that a malformed typed text is still noted as one. A missing text
    // would turn it into a read.
    if (!read)
        cell.text = QString();
    qsizetype const first = text.indexOf(QLatin1Char(' '));
    qsizetype const second = first < 0 ? -1 : text.indexOf(QLatin1Char(' '), first + 1);
    // A read takes exactly one blank, a typed text at least two. On failure the row and column
    // stay -1, which the players refuse.
    if (first < 0 || (read ? second >= 0 : second < 0))
        return cell;
    qsizetype const columnEnd = read ? text.size() : second;
    bool rowRead = false, columnRead = false;
    int const row = text.left(first).toInt(&rowRead);
    // For "3 2 10 20" the blanks are at 1 and 3, so the row is 3, the column 2 and the text "10
    // 20".
    int const column = text.mid(first + 1, columnEnd - first - 1).toInt(&columnRead);
    if (!rowRead || !columnRead)
        return cell;
    cell.row = row;
    cell.column = column;
    if (!read)
        cell.text = text.mid(second + 1);
    return cell;
}

CScriptSuiteBridge::SWidgetAnswer CScriptSuiteBridge::ParseWidgetAnswer(QString const& text)
{
    // Only the first equals sign splits: "a=b=c" names "a" with the text "b=c". "a=" gives an
    // empty text, which is entered, whereas "a" alone is a click.
    qsizetype const equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {text, std::nullopt};
    return {text.left(equals), text.mid(equals + 1)};
}

CScriptSuiteBridge::SCanvasClick CScriptSuiteBridge::ParseCanvasClick(QString const& text)
{
    SCanvasClick click;
    QStringList const parts = text.split(QLatin1Char(' '));
    if (parts.size() < 3)
        return click;
    click.pixel = QPoint(parts[0].toInt(), parts[1].toInt());
    bool toX = false, toY = false;
    // A second pixel needs five parts, so that a word is left for the tool. "10 20 30 40 Pan"
    // drags to (30, 40), while "10 20 Zoom In" is a click with the tool "Zoom In". Five parts
    // without two numbers in the middle are all tool name after the first pixel.
    if (parts.size() >= 5)
    {
        int const x = parts[2].toInt(&toX);
        int const y = parts[3].toInt(&toY);
        if (toX && toY)
            click.to = QPoint(x, y);
    }
    click.tool = parts.mid(click.to ? 4 : 2).join(QLatin1Char(' '));
    return click;
}

void CScriptSuiteBridge::PlayClick(QDialog& dialog, SCanvasClick const& click)
{
    CanvasPlayer const& player = CanvasPlayerSlot();
    std::optional<QPoint> const landed = player ? player(dialog, click.tool, click.pixel, click.to) : std::nullopt;
    QString outcome = QStringLiteral(": not played");
    // The plain note means the click landed on the very pixel asked for; a different landing pixel
    // is spelled out.
    if (landed && *landed == click.pixel)
        outcome.clear();
    else if (landed)
        outcome = QStringLiteral(": landed on (%1, %2)").arg(landed->x()).arg(landed->y());
    QString const to = click.to ? QStringLiteral(" to (%1, %2)").arg(click.to->x()).arg(click.to->y()) : QString();
    Common::GUI::CResponder::Get().Note(QStringLiteral("canvas %1 at (%2, %3)%4%5")
                                            .arg(click.tool)
                                            .arg(click.pixel.x())
                                            .arg(click.pixel.y())
                                            .arg(to, outcome));
}

void CScriptSuiteBridge::PlayCell(QDialog& dialog, SCellText const& cell)
{
    if (!cell.text)
    {
        ReadCell(dialog, cell);
        return;
    }
    CellPlayer const& player = CellPlayerSlot();
    QString const refusal = player && cell.row >= 0 && cell.column >= 0 ? player(dialog, cell.row, cell.column, *cell.text)
                                                                        : QStringLiteral("not played");
    // Both strings go in with one call, so a "%4" inside the typed text is not taken for a
    // placeholder.
    Common::GUI::CResponder::Get().Note(QStringLiteral("cell (%1, %2) \"%3\"%4")
                                            .arg(cell.row)
                                            .arg(cell.column)
                                            .arg(*cell.text, refusal.isEmpty() ? QString() : ": " + refusal));
}

void CScriptSuiteBridge::ReadCell(QDialog& dialog, SCellText const& cell)
{
    CellReader const& reader = CellReaderSlot();
    std::optional<QString> const text =
        reader && cell.row >= 0 && cell.column >= 0 ? reader(dialog, cell.row, cell.column) : std::nullopt;
    // The quotes tell an empty cell, noted as "", from one that could not be read.
    Common::GUI::CResponder::Get().Note(QStringLiteral("cell (%1, %2) reads%3")
                                            .arg(cell.row)
                                            .arg(cell.column)
                                            .arg(text ? QStringLiteral(" \"%1\"").arg(*text)
                                                      : QStringLiteral(": not played")));
}

void CScriptSuiteBridge::PlayPicture(QDialog& dialog, SPicture const& picture)
{
    // The windows are shown and laid out before the answers play; let them draw first.
    constexpr int kDrawingTime = 300;
    QElapsedTimer drawing;
    drawing.start();
    // One call returns as soon as no events are pending, so it is repeated for the whole time to
    // catch later repaints.
    while (drawing.elapsed() < kDrawingTime)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kDrawingTime);
    // The dialog comes first, so the windows it owns are painted over it.
    std::vector<QWidget*> windows{&dialog};
    for (QWidget* const widget : QApplication::topLevelWidgets())
        if (widget != &dialog && widget->isVisible() && widget->parentWidget() == &dialog)
            windows.push_back(widget);
    QRect area;
    for (QWidget const* const window : windows)
        area |= window->frameGeometry();
    QImage image(area.size(), QImage::Format_RGB32);
    // Grabbing a window gives its contents without the frame, so this grey shows where frames and
    // gaps lie.
    image.fill(QColor(0x50, 0x50, 0x50));
    QPainter painter(&image);
    // With the area starting at (100, 100) and a window's contents at (108, 130), the contents are
    // drawn at (8, 30).
    for (QWidget* const window : windows)
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    painter.end();
    bool const written = image.save(picture.path, "PNG");
    Common::GUI::CResponder::Get().Note(QStringLiteral("picture of dialog \"%1\": %2 x %3 in %4%5")
                                            .arg(dialog.windowTitle())
                                            .arg(area.width())
                                            .arg(area.height())
                                            .arg(picture.path, written ? QString() : QStringLiteral(": not written")));
}

Common::GUI::CResponder::Action CScriptSuiteBridge::CanvasAction(QList<DialogStep> const& steps, bool closes,
                                                                 int result)
{
    // The steps are captured by value because the action runs after the caller has cleared its
    // list.
    return [steps, closes, result](QDialog& dialog) {
        for (DialogStep const& step : steps)
        {
            // A click may have closed the dialog: the rest is not played.
            if (!dialog.isVisible())
                return;
            // The last branch takes whatever is left as a widget answer, so a new kind of step
            // needs its own branch, or std::get throws.
            if (std::holds_alternative<SCanvasClick>(step))
                PlayClick(dialog, std::get<SCanvasClick>(step));
            else if (std::holds_alternative<SCellText>(step))
                PlayCell(dialog, std::get<SCellText>(step));
            else if (std::holds_alternative<SPicture>(step))
                PlayPicture(dialog, std::get<SPicture>(step));
            else
                PlayWidget(dialog, std::get<SWidgetAnswer>(step));
        }
        if (!closes || !dialog.isVisible())
            return;
        // A key press goes through the dialog's own handling, as setting the result directly would
        // not. It is delivered before sendEvent returns, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, result == QDialog::Accepted ? Qt::Key_Return : Qt::Key_Escape,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
    };
}

Common::GUI::CResponder::Action CScriptSuiteBridge::WidgetAction(QList<SWidgetAnswer> const& answers)
{
    // This action does not close the dialog itself; a result queued after the widget answers is
    // pushed separately.
    return [answers](QDialog& dialog) {
        for (SWidgetAnswer const& answer : answers)
        {
            // The dialog may have closed on an earlier click.
            if (!dialog.isVisible())
                return;
            PlayWidget(dialog, answer);
        }
    };
}

void CScriptSuiteBridge::PlayWidget(QDialog& dialog, SWidgetAnswer const& answer)
{
    // A refused answer is noted with its reason and does not stop the ones after it.
    QString const outcome = PlayWidgetAnswer(dialog, answer.name, answer.text);
    Common::GUI::CResponder::Get().Note(
        QStringLiteral("widget %1 %2%3")
            .arg(answer.name, answer.text ? QStringLiteral("= \"%1\"").arg(*answer.text) : QStringLiteral("clicked"),
                 outcome.isEmpty() ? QString() : QStringLiteral(": ") + outcome));
}

QString CScriptSuiteBridge::PlayWidgetAnswer(QDialog& dialog, QString const& name, std::optional<QString> const& text)
{
    QWidget* const widget = dialog.findChild<QWidget*>(name);
    if (widget == nullptr)
        return QStringLiteral("no such widget");
    if (!widget->isEnabled())
        return QStringLiteral("disabled");
    if (!text)
    {
        auto* const button = qobject_cast<QAbstractButton*>(widget);
        if (button == nullptr)
            return QStringLiteral("not a button");
        // The click's handlers may close the dialog, which is why the actions check its visibility
        // before each step.
        button->click();
        return QString();
    }
    if (auto* const edit = qobject_cast<QLineEdit*>(widget))
    {
        if (!CanBeTyped(*edit, *text))
            return QStringLiteral("refused by the field");
        edit->setText(*text);
        // Setting the text does not emit this signal, so handlers waiting for a finished edit
        // would miss the change.
        emit edit->editingFinished();
        return QString();
    }
    if (auto* const box = qobject_cast<QComboBox*>(widget))
    {
        // The first item that begins with the text wins, so a short prefix may match an earlier
        // item than the one meant, and an empty text takes the first.
        for (int index = 0; index < box->count(); ++index)
            if (box->itemText(index).startsWith(*text))
            {
                // As a user's choice: both the index and the text are announced.
                box->setCurrentIndex(index);
                emit box->activated(index);
                emit box->textActivated(box->itemText(index));
                return QString();
            }
        return QStringLiteral("no such item");
    }
    if (auto* const list = qobject_cast<QListWidget*>(widget))
    {
        // As a user's click on the first row shown that begins with the text.
        for (int row = 0; row < list->count(); ++row)
        {
            QListWidgetItem* const item = list->item(row);
            if (item->isHidden() || !item->text().startsWith(*text))
                continue;
            list->setCurrentItem(item);
            list->scrollToItem(item);
            // Making the item current does not count as a click, so the signal is emitted for
            // handlers that wait for one.
            emit list->itemClicked(item);
            return QString();
        }
        return QStringLiteral("no such item");
    }
    return QStringLiteral("takes no text");
}

void CScriptSuiteBridge::Trace(char const* line)
{
    // The check covers a missing suite as well, so the pointer can be used below.
    if (IsTracing())
        s_suite->Log((QStringLiteral("trace: ") + QString::fromUtf8(line)).toUtf8().constData());
}

} // namespace ORV::Core
