#include "Core/General/CScriptSuiteBridge.h"

#include "Common/Code/GUI/CResponder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QValidator>

namespace ORV::Core
{

namespace
{

// Text a person could leave in the field: its validator, if any, does not refuse it outright.
// Setting the text directly would pass by the validator.
bool CanBeTyped(QLineEdit const& edit, QString text)
{
    QValidator const* const validator = edit.validator();
    int position = static_cast<int>(text.size());
    return validator == nullptr || validator->validate(text, position) != QValidator::Invalid;
}

} // namespace

void CScriptSuiteBridge::EnterCall(SPBasicSuite const* basic)
{
    ++s_depth;
    Connect(basic);
    FollowMode();
    TakeAnswers();
}

void CScriptSuiteBridge::LeaveCall(bool productSetUp)
{
    if (s_depth > 0)
        --s_depth;
    if (s_depth == 0 && !productSetUp)
        Disconnect();
}

void CScriptSuiteBridge::Connect(SPBasicSuite const* basic)
{
    if (s_suite || !basic)
        return;
    void const* suite = nullptr;
    if (basic->AcquireSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion, &suite) != 0 || !suite)
        return;
    s_basic = basic;
    s_suite = static_cast<OrvellaScriptSuite1 const*>(suite);
    Common::GUI::CResponder::Get().SetSink([](QString const& line) {
        if (s_suite)
            s_suite->Log(line.toUtf8().constData());
    });
}

void CScriptSuiteBridge::Disconnect()
{
    if (!s_suite)
        return;
    Common::GUI::CResponder::Get().SetSink(nullptr);
    s_suite = nullptr;
    s_basic->ReleaseSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion);
    s_basic = nullptr;
}

void CScriptSuiteBridge::FollowMode()
{
    if (!s_suite || !s_suite->IsInteractive)
        return;
    Common::GUI::CResponder::Get().SetMode(s_suite->IsInteractive() != 0 ? Common::GUI::CResponder::EMode::eInteractive
                                                                         : Common::GUI::CResponder::EMode::eScripted);
}

void CScriptSuiteBridge::TakeAnswers()
{
    if (!s_suite)
        return;
    Common::GUI::CResponder& responder = Common::GUI::CResponder::Get();
    char text[4096];
    int32_t value = 0;
    QList<DialogStep> clicks;
    QStringList widgets;
    for (;;)
    {
        int32_t const kind = s_suite->TakeAnswer(&value, text, static_cast<int32_t>(sizeof text));
        if (kind == kOrvellaAnswerWidget)
        {
            widgets.append(QString::fromUtf8(text));
            continue;
        }
        if (!widgets.isEmpty())
            responder.PushAction(WidgetAction(widgets));
        widgets.clear();
        if (kind == kOrvellaAnswerCanvas)
        {
            clicks.append(ParseCanvasClick(QString::fromUtf8(text)));
            continue;
        }
        if (kind == kOrvellaAnswerCell)
        {
            clicks.append(ParseCellText(QString::fromUtf8(text)));
            continue;
        }
        bool const closes = !clicks.isEmpty() && kind == kOrvellaAnswerResult;
        if (!clicks.isEmpty())
            responder.PushAction(CanvasAction(clicks, closes, value));
        clicks.clear();
        if (closes)
            continue;
        if (kind == kOrvellaAnswerResult)
            responder.PushResult(value);
        else if (kind == kOrvellaAnswerPath)
            responder.PushFileName(QString::fromUtf8(text));
        else
            return;
    }
}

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

CScriptSuiteBridge::SCellText CScriptSuiteBridge::ParseCellText(QString const& text)
{
    SCellText cell;
    int const first = text.indexOf(QLatin1Char(' '));
    int const second = first < 0 ? -1 : text.indexOf(QLatin1Char(' '), first + 1);
    if (second < 0)
        return cell;
    bool rowRead = false, columnRead = false;
    int const row = text.left(first).toInt(&rowRead);
    int const column = text.mid(first + 1, second - first - 1).toInt(&columnRead);
    if (!rowRead || !columnRead)
        return cell;
    cell.row = row;
    cell.column = column;
    cell.text = text.mid(second + 1);
    return cell;
}

CScriptSuiteBridge::SCanvasClick CScriptSuiteBridge::ParseCanvasClick(QString const& text)
{
    SCanvasClick click;
    QStringList const parts = text.split(QLatin1Char(' '));
    if (parts.size() < 3)
        return click;
    click.pixel = QPoint(parts[0].toInt(), parts[1].toInt());
    bool toX = false, toY = false;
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
    CellPlayer const& player = CellPlayerSlot();
    bool const typed = player && cell.row >= 0 && cell.column >= 0 && player(dialog, cell.row, cell.column, cell.text);
    Common::GUI::CResponder::Get().Note(QStringLiteral("cell (%1, %2) \"%3\"%4")
                                            .arg(cell.row)
                                            .arg(cell.column)
                                            .arg(cell.text, typed ? QString() : QStringLiteral(": not played")));
}

Common::GUI::CResponder::Action CScriptSuiteBridge::CanvasAction(QList<DialogStep> const& steps, bool closes,
                                                                 int result)
{
    return [steps, closes, result](QDialog& dialog) {
        for (DialogStep const& step : steps)
        {
            if (std::holds_alternative<SCanvasClick>(step))
                PlayClick(dialog, std::get<SCanvasClick>(step));
            else
                PlayCell(dialog, std::get<SCellText>(step));
        }
        if (!closes)
            return;
        QKeyEvent press(QEvent::KeyPress, result == QDialog::Accepted ? Qt::Key_Return : Qt::Key_Escape,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
    };
}

Common::GUI::CResponder::Action CScriptSuiteBridge::WidgetAction(QStringList const& answers)
{
    return [answers](QDialog& dialog) {
        for (QString const& answer : answers)
        {
            // The dialog may have closed on an earlier click.
            if (!dialog.isVisible())
                return;
            qsizetype const equals = answer.indexOf(QLatin1Char('='));
            QString const name = equals < 0 ? answer : answer.left(equals);
            std::optional<QString> const text = equals < 0 ? std::nullopt : std::optional<QString>(answer.mid(equals + 1));
            QString const outcome = PlayWidgetAnswer(dialog, name, text);
            Common::GUI::CResponder::Get().Note(QStringLiteral("widget %1 %2%3")
                                                    .arg(name, text ? QStringLiteral("= \"%1\"").arg(*text)
                                                                    : QStringLiteral("clicked"),
                                                         outcome.isEmpty() ? QString() : QStringLiteral(": ") + outcome));
        }
    };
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
        button->click();
        return QString();
    }
    if (auto* const edit = qobject_cast<QLineEdit*>(widget))
    {
        if (!CanBeTyped(*edit, *text))
            return QStringLiteral("refused by the field");
        edit->setText(*text);
        emit edit->editingFinished();
        return QString();
    }
    if (auto* const box = qobject_cast<QComboBox*>(widget))
    {
        for (int index = 0; index < box->count(); ++index)
            if (box->itemText(index).startsWith(*text))
            {
                box->setCurrentIndex(index);
                emit box->activated(index);
                return QString();
            }
        return QStringLiteral("no such item");
    }
    return QStringLiteral("takes no text");
}

void CScriptSuiteBridge::Trace(char const* line)
{
    if (IsTracing())
        s_suite->Log((QStringLiteral("trace: ") + QString::fromUtf8(line)).toUtf8().constData());
}

} // namespace ORV::Core
