/*
 * Plays a list of steps as a person at the screen would, driven by a repeating timer. Load()
 * checks the whole list, Start() sets the timer going, and each tick tries the current step.
 * Palette and menu steps are handed to the callbacks given at construction; a window step waits
 * until its window is on top, then looks at it, types or presses. The actions run from zero-delay
 * timers after the tick, and a failure or too long a wait ends the application's event loop
 * through GiveUp().
 */
#include "Host/Program/CPersonSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace Host::Program
{

namespace
{

bool IsKnownStep(QJsonObject const& step)
{
    // A palette or menu step may hold no other key, and a menu path needs at least two titles. An
    // entry that is no object arrives here empty and is refused at the window test.
    if (step.contains("palette"))
        return step.size() == 1;
    if (step.contains("menu"))
        return step.size() == 1 && step.value("menu").isArray() && step.value("menu").toArray().size() >= 2;
    if (!step.value("window").isString())
        return false;
    // Refusing unknown keys makes a misspelt one fail at loading instead of being passed over
    // during the run.
    for (QString const& key : step.keys())
        if (key != "window" && key != "shot" && key != "read" && key != "type" && key != "key" && key != "press")
            return false;
    return !step.contains("key") || step.value("key").toString() == "Return";
}

QString ButtonText(QAbstractButton const& button)
{
    // Qt marks a button's shortcut letter with an ampersand, so "&Save" is compared as "Save".
    return button.text().remove(QLatin1Char('&'));
}

} // namespace

CPersonSteps::CPersonSteps(MenuPick menuPick, PaletteStep paletteStep, std::ostream& out)
    : m_menuPick(std::move(menuPick)), m_paletteStep(std::move(paletteStep)), m_out(out)
{
    connect(&m_timer, &QTimer::timeout, this, &CPersonSteps::Tick);
}

bool CPersonSteps::Load(QString const& path, std::string& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        error = "cannot read the person's steps " + path.toStdString();
        return false;
    }
    QJsonParseError parsed{};
    QJsonDocument const document = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isArray())
    {
        error = "the person's steps " + path.toStdString() + " are not a JSON list";
        return false;
    }
    // All steps are checked before any is kept, so a bad list leaves m_steps as it was. The
    // message counts from 1.
    for (int at = 0; at < document.array().size(); ++at)
        if (!IsKnownStep(document.array().at(at).toObject()))
        {
            error = "the person's step " + std::to_string(at + 1) + " is none of palette, menu or window";
            return false;
        }
    m_steps = document.array();
    return true;
}

void CPersonSteps::Start()
{
    if (!m_steps.isEmpty())
        m_timer.start(kTickMs);
}

void CPersonSteps::Tick()
{
    if (m_next >= m_steps.size())
    {
        m_timer.stop();
        return;
    }
    // True means that the step's action has been queued, not that it has succeeded. The waiting
    // state is reset for the next step.
    if (Play(m_steps.at(m_next).toObject()))
    {
        ++m_next;
        m_waitedMs = 0;
        m_seen = false;
        return;
    }
    // Only window steps get here, since the others return true at once. The tick that first sees
    // the window counts as waiting too.
    m_waitedMs += kTickMs;
    if (m_waitedMs <= kPatienceMs)
        return;
    // A different modal window on top keeps the awaited one out of reach, so its title is added to
    // the message.
    QWidget const* const modal = QApplication::activeModalWidget();
    GiveUp("no window \"" + m_steps.at(m_next).toObject().value("window").toString() + "\" showed" +
           (modal != nullptr ? " (\"" + modal->windowTitle() + "\" is on top)" : QString()));
}

bool CPersonSteps::Play(QJsonObject const& step)
{
    // What a step does runs after this tick: it may open a modal window, under which the ticks go on.
    if (step.contains("palette"))
    {
        // The step is captured by value because the caller's object is gone when the timer fires.
        // With this as the context, the call is dropped if the object is destroyed first.
        QTimer::singleShot(0, this, [this, step] {
            std::string description;
            if (!m_paletteStep(step, description))
                GiveUp(QString::fromStdString(description));
            else
                m_out << "person: " << description << std::endl;
        });
        return true;
    }
    if (step.contains("menu"))
    {
        QStringList path;
        for (QJsonValue const& title : step.value("menu").toArray())
            path << title.toString();
        // A menu item may open a modal dialog and return only when that closes, so the log line
        // can come after later steps.
        QTimer::singleShot(0, this, [this, path] {
            if (!m_menuPick(path))
                GiveUp("the window has no enabled menu item " + path.join(" > "));
            else
                m_out << "person: menu " << path.join(" > ").toStdString() << std::endl;
        });
        return true;
    }
    return ActOnWindow(step);
}

bool CPersonSteps::ActOnWindow(QJsonObject const& step)
{
    QString const title = step.value("window").toString();
    QWidget* const window = ShownWindow(title);
    if (window == nullptr)
        return false;
    // The first tick that finds the window only notes it; the step acts on the next tick that
    // finds it.
    if (!m_seen)
    {
        m_seen = true;
        return false;
    }
    m_out << "person sees \"" << title.toStdString() << "\": " << window->width() << " x " << window->height() << std::endl;
    // The window may be destroyed before the queued action runs, or by the action itself; the
    // pointer then turns null.
    QPointer<QWidget> const shown(window);
    QTimer::singleShot(0, this, [this, step, shown] {
        if (shown.isNull())
            return GiveUp("the window went before the person acted");
        // The actions run in a fixed order, whatever the order of keys in the step: shot, read,
        // type, key, press. The picture therefore shows the window before this step changes it.
        if (step.contains("shot") && !shown->grab().save(step.value("shot").toString(), "PNG"))
            return GiveUp("cannot write " + step.value("shot").toString());
        if (step.value("read").toBool())
        {
            QStringList texts;
            // findChildren also reaches into child windows, so labels that belong to another
            // window are left out.
            for (QLabel const* label : shown->findChildren<QLabel*>())
                if (label->window() == shown && label->isVisible() && !label->text().isEmpty())
                    texts << label->text();
            m_out << "person reads: " << texts.join(" | ").toStdString() << std::endl;
        }
        QWidget* const focus = shown->focusWidget() != nullptr ? shown->focusWidget() : shown.data();
        if (step.contains("type"))
        {
            // Typing goes to the focused field, or else to the first visible one in this window.
            auto* edit = qobject_cast<QLineEdit*>(focus);
            if (edit == nullptr)
                for (QLineEdit* const field : shown->findChildren<QLineEdit*>())
                    if (edit == nullptr && field->window() == shown && field->isVisible())
                        edit = field;
            if (edit == nullptr)
                return GiveUp("the window has no text field to type into");
            edit->setFocus();
            // With everything selected, the insertion replaces the old text.
            edit->selectAll();
            edit->insert(step.value("type").toString());
        }
        if (step.contains("key"))
        {
            // The focus is read again because typing may have moved it.
            QWidget* const target = shown->focusWidget() != nullptr ? shown->focusWidget() : shown.data();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            // The key press may have closed and destroyed the window or moved the focus, so both
            // are checked anew before the release is sent.
            if (!shown.isNull() && shown->focusWidget() != nullptr)
                QApplication::sendEvent(shown->focusWidget(), &release);
        }
        // If Return has already destroyed the window, the press is left out without giving up.
        if (step.contains("press") && !shown.isNull())
        {
            QString const wanted = step.value("press").toString();
            for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
                if (button->window() == shown && button->isVisible() && button->isEnabled() && ButtonText(*button) == wanted)
                {
                    // Logged before the click, since click() may open a modal dialog and not
                    // return until it closes.
                    m_out << "person: presses \"" << wanted.toStdString() << "\"" << std::endl;
                    button->click();
                    return;
                }
            return GiveUp("the window has no enabled button \"" + wanted + "\"");
        }
    });
    return true;
}

QWidget* CPersonSteps::ShownWindow(QString const& title)
{
    // A person reaches only the modal window on top; the windows under it wait.
    if (QWidget* const modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
        return modal->windowTitle() == title ? modal : nullptr;
    for (QWidget* const window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    return nullptr;
}

void CPersonSteps::GiveUp(QString const& why)
{
    m_out << "person gave up: " << why.toStdString() << std::endl;
    // Stopping the timer keeps further steps from starting; exit() then ends the event loop with
    // kGaveUp as its result.
    m_timer.stop();
    QCoreApplication::exit(kGaveUp);
}

} // namespace Host::Program
