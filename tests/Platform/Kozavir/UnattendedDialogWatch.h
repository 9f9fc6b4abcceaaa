#pragma once

// Watches the platform's dialogs while it lives, for tests that run them with no dialog runner:
// records every dialog that is shown (and closes it at once, so that a dialog waiting for a
// person fails the test instead of hanging it), and collects the dialog log lines.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <cstring>

class UnattendedDialogWatch : public QObject
{
public:
    UnattendedDialogWatch()
    {
        s_current = this;
        m_previousHandler = qInstallMessageHandler(&Capture);
        qApp->installEventFilter(this);
    }
    ~UnattendedDialogWatch() override
    {
        qApp->removeEventFilter(this);
        qInstallMessageHandler(m_previousHandler);
        s_current = nullptr;
    }
    UnattendedDialogWatch(UnattendedDialogWatch const&) = delete;
    UnattendedDialogWatch& operator=(UnattendedDialogWatch const&) = delete;

    // Titles of the dialogs that were shown.
    QStringList const& Shown() const { return m_shown; }
    // Lines logged about dialogs.
    QStringList const& Notes() const { return m_notes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
        {
            if (auto* const dialog = qobject_cast<QDialog*>(watched))
            {
                m_shown << dialog->windowTitle();
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            }
        }
        return false;
    }

private:
    static void Capture(QtMsgType type, QMessageLogContext const& context, QString const& message)
    {
        if (s_current && context.category && std::strcmp(context.category, "kozavir.dialogs") == 0)
            s_current->m_notes << message;
        else if (s_current && s_current->m_previousHandler)
            s_current->m_previousHandler(type, context, message);
    }

    static inline UnattendedDialogWatch* s_current = nullptr;
    QtMessageHandler m_previousHandler = nullptr;
    QStringList m_shown;
    QStringList m_notes;
};
