#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <functional>

class QAbstractButton;
class QDialog;
class QWidget;

namespace Common::GUI
{

// The one place where the product waits for the user: every modal box, dialog run and file
// dialog goes through here. Scripted mode (the default, used by tests and unattended runs) answers
// each run with the next scripted answer, or with the dialog's default choice when the script is
// empty, so nothing ever waits for a person. Interactive mode lets the user answer. Both modes log
// every text shown. An unattended run cannot loop for ever on a question: the same box or dialog
// coming back a third time with no scripted answer (since the last scripted one) is given its
// escape choice, and the log says so.
class CResponder
{
public:
    enum class EMode
    {
        eScripted,
        eInteractive
    };

    // Runs inside the dialog's modal loop (it may tick boxes, type, click, open nested dialogs).
    // When it leaves the dialog open, the dialog is closed with its default result.
    using Action = std::function<void(QDialog&)>;
    using Sink = std::function<void(QString const&)>;

    static CResponder& Get();

    void SetMode(EMode mode) { m_mode = mode; }
    EMode GetMode() const { return m_mode; }

    // Scripted answers, taken in order by the dialog runs that follow.
    void PushResult(int result);
    void PushAction(Action action);
    // The next file dialog's answer; an empty path answers as a cancel. A non-empty filter is the
    // filter the user picked; without one the dialog's selected filter stands.
    void PushFileName(QString const& path, QString const& filter = QString());
    // The Cancel of the next progress dialog whose bar reaches that percent is clicked.
    void PushProgressCancel(int percent);
    void ClearScript();
    bool HasPendingAnswers() const
    {
        return !m_actions.empty() || !m_fileNames.empty() || !m_progressCancels.empty();
    }

    // A progress dialog's text or bar changed. Logs "progress PERCENT% TEXT", at most
    // kProgressLinesPerSecond lines a second (each dialog's first change and a full bar always, a
    // line the same as the last never); a scripted
    // run clicks the dialog's Cancel once the bar reaches the percent queued for it. The cancel
    // button is null or hidden when the work cannot be cancelled.
    void NoteProgress(QDialog const& dialog, QString const& text, int percent, QAbstractButton* cancel);
    static constexpr int kProgressLinesPerSecond = 4;

    // The result a scripted run gives when no answer is scripted, for dialogs other than message
    // boxes (message boxes answer with their default button). Rejected unless set.
    void SetDefaultDialogResult(int result) { m_defaultDialogResult = result; }

    // The runs. Exec returns the dialog's result.
    int Exec(QDialog& dialog);
    QString GetOpenFileName(QWidget* parent, QString const& caption, QString const& folder,
                            QString const& filter);
    QString GetSaveFileName(QWidget* parent, QString const& caption, QString const& folder,
                            QString const& filter);
    QString GetExistingDirectory(QWidget* parent, QString const& caption, QString const& folder);
    // File dialogs with a selected filter in and out (the filter shown selected at the start, the
    // one the user picked at the end); filter is the ";;"-joined list. The interactive dialog
    // carries the object name, so that it can be told apart.
    QString GetOpenFileName(QWidget* parent, QString const& caption, QString const& start,
                            QString const& filter, QString& selectedFilter, QString const& objectName);
    QString GetSaveFileName(QWidget* parent, QString const& caption, QString const& start,
                            QString const& filter, QString& selectedFilter, QString const& objectName);

    // Adds a line to the log (a box that answered without showing, for example).
    void Note(QString const& line) { Write(line); }

    // One line per text shown and per answer given.
    QStringList const& Log() const { return m_log; }
    QStringList TakeLog();
    // Receives every log line as it is written (the editor's script runner prints them).
    void SetSink(Sink sink) { m_sink = std::move(sink); }

    // Scripted mode, no answers, an empty log, no sink, default result Rejected.
    void Reset();

    // The texts a dialog shows: its title, then its labels' and check boxes' texts.
    static QStringList TextsOf(QDialog const& dialog);

private:
    enum class EFileDialog
    {
        eOpen,
        eSave,
        eFolder
    };

    CResponder() = default;

    int DefaultResultOf(QDialog const& dialog) const;
    static int EscapeResultOf(QDialog const& dialog);
    // The result an unscripted run gives: the default, or the escape choice once the same dialog
    // has come back unanswered too often.
    int UnscriptedResultOf(QDialog const& dialog);
    int RunScripted(QDialog& dialog);
    struct SFileAnswer
    {
        QString path;
        QString filter;
    };

    QString AnswerFileDialog(EFileDialog kind, QWidget* parent, QString const& caption, QString const& folder,
                             QString const& filter);
    QString AnswerFileDialog(EFileDialog kind, QWidget* parent, QString const& caption, QString const& start,
                             QString const& filter, QString& selectedFilter, QString const& objectName);
    SFileAnswer TakeFileAnswer();
    void Write(QString const& line);
    bool IsTimeForProgressLine(QDialog const& dialog, QString const& line, bool complete);
    void AnswerProgressCancel(QString const& line, int percent, QAbstractButton* cancel);

    EMode m_mode = EMode::eScripted;
    std::deque<Action> m_actions;
    std::deque<SFileAnswer> m_fileNames;
    int m_defaultDialogResult = 0;
    // How many times each box or dialog (by kind, title and texts) has run without an answer.
    std::map<QString, int> m_unanswered;
    QStringList m_log;
    Sink m_sink;
    // Percents at which the next progress dialogs are cancelled, in order.
    std::deque<int> m_progressCancels;
    // The progress dialog that logged last, its last line and when it logged it.
    QPointer<QDialog const> m_progressDialog;
    QString m_progressLine;
    qint64 m_progressLineTime = 0;
};

} // namespace Common::GUI
