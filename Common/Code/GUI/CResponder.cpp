/*
 * Answers dialogs, file dialogs and progress cancels, either by letting the user act or from
 * queues filled beforehand. Exec and the file dialog methods log the question, get an answer
 * according to the mode and log the result. Scripted runs take the front of a queue, so answers
 * must be pushed in the order of the runs; actions, file names and cancels have separate queues.
 * Progress reports arrive through NoteProgress, which thins out the log lines and may click
 * Cancel. The state sits in the single object from Get, so unused answers stay for later runs
 * until ClearScript or Reset.
 */
#include "Common/Code/GUI/CResponder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <memory>

#include "Common/Code/GUI/CMessageBoxBase.h"
#include "Common/Code/GUI/CMillisecondClock.h"

namespace Common::GUI
{
namespace
{
QString KindOf(QDialog const& dialog)
{
    return dynamic_cast<CMessageBoxBase const*>(&dialog) ? QStringLiteral("box") : QStringLiteral("dialog");
}

// Takes an int because EFileDialog is private to the class; 0 and 1 must stay the values of eOpen
// and eSave.
QString FileDialogKindName(int kind)
{
    switch (kind)
    {
    case 0:
        return QStringLiteral("open file");
    case 1:
        return QStringLiteral("save file");
    default:
        return QStringLiteral("folder");
    }
}
} // namespace

CResponder& CResponder::Get()
{
    static CResponder responder;
    return responder;
}

void CResponder::PushResult(int result)
{
    // Wrapped as an action, so that plain results and actions share one queue and keep their
    // order.
    m_actions.push_back([result](QDialog& dialog) { dialog.done(result); });
}

void CResponder::PushAction(Action action)
{
    m_actions.push_back(std::move(action));
}

void CResponder::PushFileName(QString const& path, QString const& filter)
{
    m_fileNames.push_back({path, filter});
}

void CResponder::PushProgressCancel(int percent)
{
    m_progressCancels.push_back(percent);
}

void CResponder::NoteProgress(QDialog const& dialog, QString const& text, int percent, QAbstractButton* cancel)
{
    QString const line = QStringLiteral("progress %1% %2").arg(percent).arg(text);
    // Just the front percent is compared: with 50 and then 20 queued, a bar at 30 cancels nothing,
    // and one at 60 uses up the 50.
    bool const cancelling = m_mode == EMode::eScripted && !m_progressCancels.empty() &&
                            percent >= m_progressCancels.front();
    if (cancelling)
    {
        // Removed before the click, since a handler of the click may report progress again and
        // would meet the same percent.
        m_progressCancels.pop_front();
        AnswerProgressCancel(line, percent, cancel);
    }
    else if (IsTimeForProgressLine(dialog, line, percent >= 100))
        Write(line);
}

bool CResponder::IsTimeForProgressLine(QDialog const& dialog, QString const& line, bool complete)
{
    // The pointer turns null when the dialog is destroyed, so a new dialog at the same address
    // still counts as new.
    bool const newDialog = m_progressDialog.data() != &dialog;
    qint64 const now = CMillisecondClock::Now();
    // 1000 / 4 gives 250 milliseconds: a line after 249 is held back, one after 250 passes, and a
    // full bar does not wait.
    bool const tooSoon = now - m_progressLineTime < 1000 / kProgressLinesPerSecond && !complete;
    if (!newDialog && (line == m_progressLine || tooSoon))
        return false;
    // Remembered for lines that pass, so lines held back do not push the next one further away.
    m_progressDialog = &dialog;
    m_progressLine = line;
    m_progressLineTime = now;
    return true;
}

void CResponder::AnswerProgressCancel(QString const& line, int percent, QAbstractButton* cancel)
{
    // A person cannot press a button that is not there.
    if (cancel == nullptr || cancel->isHidden() || !cancel->isEnabled())
    {
        Write(line + QStringLiteral(": no Cancel to click at %1%").arg(percent));
        return;
    }
    // Logged first, so that lines caused by the click come after it.
    Write(line + QStringLiteral(": Cancel clicked"));
    cancel->click();
}

void CResponder::ClearScript()
{
    m_actions.clear();
    m_fileNames.clear();
    m_progressCancels.clear();
    m_unanswered.clear();
}

QStringList CResponder::TakeLog()
{
    QStringList log;
    log.swap(m_log);
    return log;
}

void CResponder::Reset()
{
    m_mode = EMode::eScripted;
    ClearScript();
    m_log.clear();
    m_unanswered.clear();
    m_sink = nullptr;
    m_defaultDialogResult = QDialog::Rejected;
    m_progressDialog = nullptr;
    m_progressLine.clear();
    m_progressLineTime = 0;
}

QStringList CResponder::TextsOf(QDialog const& dialog)
{
    QStringList texts;
    // findChildren goes through all levels and finds hidden widgets too. The window title is not
    // among the texts; the callers add it.
    for (QObject const* child : dialog.findChildren<QObject*>())
    {
        QString text;
        if (auto const* label = qobject_cast<QLabel const*>(child))
            text = label->text();
        else if (auto const* checkBox = qobject_cast<QCheckBox const*>(child))
            text = checkBox->text();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

int CResponder::Exec(QDialog& dialog)
{
    // Kind and title are kept from before the run, so both log lines carry the same name even if
    // the dialog changes its title.
    QString const kind = KindOf(dialog);
    QString const title = dialog.windowTitle();
    Write(QStringLiteral("%1 \"%2\": %3").arg(kind, title, TextsOf(dialog).join(QStringLiteral(" | "))));
    int const result = m_mode == EMode::eInteractive ? dialog.QDialog::exec() : RunScripted(dialog);
    Write(QStringLiteral("%1 \"%2\" -> %3").arg(kind, title).arg(result));
    return result;
}

int CResponder::DefaultResultOf(QDialog const& dialog) const
{
    if (auto const* box = dynamic_cast<CMessageBoxBase const*>(&dialog))
        return box->DefaultButtonCode();
    return m_defaultDialogResult;
}

int CResponder::EscapeResultOf(QDialog const& dialog)
{
    // A code of -1 stands for no escape button and falls through to Rejected, as for other
    // dialogs.
    if (auto const* box = dynamic_cast<CMessageBoxBase const*>(&dialog); box != nullptr && box->EscapeButtonCode() != -1)
        return box->EscapeButtonCode();
    return QDialog::Rejected;
}

int CResponder::UnscriptedResultOf(QDialog const& dialog)
{
    constexpr int kTimesBeforeEscape = 3;
    QString const kind = KindOf(dialog);
    // The texts are part of the key, so a box with the same title and another message is counted
    // apart.
    QString const signature = kind + QLatin1Char('\n') + dialog.windowTitle() + QLatin1Char('\n') + TextsOf(dialog).join(QLatin1Char('\n'));
    // The first and second runs give the default; the third makes the count 3 and gives the escape
    // choice, as do later ones until the counts are cleared.
    if (++m_unanswered[signature] < kTimesBeforeEscape)
        return DefaultResultOf(dialog);
    Write(QStringLiteral("%1 \"%2\" came back a third time without an answer: its escape choice is taken")
              .arg(kind, dialog.windowTitle()));
    return EscapeResultOf(dialog);
}

int CResponder::RunScripted(QDialog& dialog)
{
    Action action;
    int defaultResult = 0;
    if (!m_actions.empty())
    {
        // Taken off the queue before the dialog runs, so a dialog opened by the action gets the
        // next answer.
        action = std::move(m_actions.front());
        m_actions.pop_front();
        m_unanswered.clear();
        // Needed with a scripted answer too, for an action that fails or leaves the dialog open.
        defaultResult = DefaultResultOf(dialog);
    }
    else
    {
        defaultResult = UnscriptedResultOf(dialog);
    }
    // The answer is given from inside the dialog's own modal loop, so the dialog runs as it would
    // for a person; the flag keeps a late timer from touching a run that has already ended.
    auto const running = std::make_shared<bool>(true);
    QDialog* const target = &dialog;
    // A delay of 0 fires once exec() below runs its loop. With the dialog as context, the call is
    // dropped if the dialog is destroyed, and the shared flag outlives this function.
    QTimer::singleShot(
        0, target,
        [this, target, running, action, defaultResult]
        {
            if (!*running)
                return;
            if (action)
            {
                // Qt does not support exceptions passing through its event loop.
                try
                {
                    action(*target);
                }
                catch (...)
                {
                    Write(QStringLiteral("scripted answer failed; closing with the default answer"));
                }
            }
            // If the action closed the dialog, the result it gave must stand.
            if (*running && target->isVisible())
                target->done(defaultResult);
        });
    // The modal loop itself: a box's own exec() is what called the responder.
    int const result = dialog.QDialog::exec();
    *running = false;
    return result;
}

QString CResponder::GetOpenFileName(QWidget* parent, QString const& caption, QString const& folder,
                                    QString const& filter)
{
    return AnswerFileDialog(EFileDialog::eOpen, parent, caption, folder, filter);
}

QString CResponder::GetSaveFileName(QWidget* parent, QString const& caption, QString const& folder,
                                    QString const& filter)
{
    return AnswerFileDialog(EFileDialog::eSave, parent, caption, folder, filter);
}

QString CResponder::GetExistingDirectory(QWidget* parent, QString const& caption, QString const& folder)
{
    return AnswerFileDialog(EFileDialog::eFolder, parent, caption, folder, QString());
}

QString CResponder::AnswerFileDialog(EFileDialog kind, QWidget* parent, QString const& caption,
                                     QString const& folder, QString const& filter)
{
    QString const kindName = FileDialogKindName(static_cast<int>(kind));
    Write(QStringLiteral("%1 \"%2\": %3 | %4").arg(kindName, caption, folder, filter));
    QString answer;
    if (m_mode == EMode::eInteractive)
    {
        switch (kind)
        {
        case EFileDialog::eOpen:
            answer = QFileDialog::getOpenFileName(parent, caption, folder, filter);
            break;
        case EFileDialog::eSave:
            answer = QFileDialog::getSaveFileName(parent, caption, folder, filter);
            break;
        case EFileDialog::eFolder:
            answer = QFileDialog::getExistingDirectory(parent, caption, folder);
            break;
        }
    }
    else
    {
        // Just the path counts here; a filter pushed with it is dropped.
        answer = TakeFileAnswer().path;
    }
    Write(QStringLiteral("%1 \"%2\" -> \"%3\"").arg(kindName, caption, answer));
    return answer;
}

QString CResponder::GetOpenFileName(QWidget* parent, QString const& caption, QString const& start,
                                    QString const& filter, QString& selectedFilter, QString const& objectName)
{
    return AnswerFileDialog(EFileDialog::eOpen, parent, caption, start, filter, selectedFilter, objectName);
}

QString CResponder::GetSaveFileName(QWidget* parent, QString const& caption, QString const& start,
                                    QString const& filter, QString& selectedFilter, QString const& objectName)
{
    return AnswerFileDialog(EFileDialog::eSave, parent, caption, start, filter, selectedFilter, objectName);
}

QString CResponder::AnswerFileDialog(EFileDialog kind, QWidget* parent, QString const& caption,
                                     QString const& start, QString const& filter, QString& selectedFilter,
                                     QString const& objectName)
{
    QString const kindName = FileDialogKindName(static_cast<int>(kind));
    Write(QStringLiteral("%1 \"%2\": %3 | %4 | selected: %5")
              .arg(kindName, caption, start, filter, selectedFilter));
    QString answer;
    if (m_mode == EMode::eInteractive)
    {
        QFileDialog dialog(parent, caption, start);
        dialog.setObjectName(objectName);
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
        if (!selectedFilter.isEmpty())
            dialog.selectNameFilter(selectedFilter);
        if (kind == EFileDialog::eSave)
        {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // AnyFile accepts a name that does not exist yet, which a save needs.
            dialog.setFileMode(QFileDialog::AnyFile);
        }
        else
        {
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        // After a cancel the answer stays empty and the caller's filter is unchanged.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        {
            answer = dialog.selectedFiles().front();
            selectedFilter = dialog.selectedNameFilter();
        }
    }
    else
    {
        SFileAnswer const scripted = TakeFileAnswer();
        answer = scripted.path;
        // The same rule as for the user: a cancel does not touch the filter. An answer without a
        // filter keeps it as well.
        if (!answer.isEmpty() && !scripted.filter.isEmpty())
            selectedFilter = scripted.filter;
    }
    Write(QStringLiteral("%1 \"%2\" -> \"%3\" | %4").arg(kindName, caption, answer, selectedFilter));
    return answer;
}

CResponder::SFileAnswer CResponder::TakeFileAnswer()
{
    // An empty queue yields an empty path, the same as a cancel.
    if (m_fileNames.empty())
        return {};
    SFileAnswer answer = m_fileNames.front();
    m_fileNames.pop_front();
    return answer;
}

void CResponder::Write(QString const& line)
{
    // Stored first, so a sink that reads the log finds the line there.
    m_log.append(line);
    if (m_sink)
        m_sink(line);
}

} // namespace Common::GUI
