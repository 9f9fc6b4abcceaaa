#pragma once

#include <QJsonArray>
#include <QObject>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>

class QWidget;

namespace Host::Program
{

// A person at the window, played from a JSON list once the window is the person's (what the
// product asks is then shown, not answered from a queue), so that a test sees what a person sees.
// One step at a time, each when the window is ready for it:
//   {"palette": ...}                 the palette step of a script (a click or a menu pick)
//   {"menu": [TITLE, ..., ITEM]}     picks the item in the window's menu bar
//   {"window": TITLE, "shot": FILE, "read": true, "type": TEXT, "key": "Return", "press": BUTTON}
//                                    waits until a window of that title shows, prints that it does,
//                                    and, in that order, saves a picture of it, prints its labels' texts, types the text into
//                                    its focused text field, presses the key there and clicks the
//                                    button of that text
// A step whose window does not show within kPatienceMs ends the program with kGaveUp.
class CPersonSteps : public QObject
{
public:
    static constexpr int kTickMs = 50;
    static constexpr int kPatienceMs = 120000;
    static constexpr int kGaveUp = 3;

    using MenuPick = std::function<bool(QStringList const& path)>;
    using PaletteStep = std::function<bool(QJsonObject const& step, std::string& description)>;

    CPersonSteps(MenuPick menuPick, PaletteStep paletteStep, std::ostream& out);

    // Reads the steps; false (with the reason) for a file that is not a list of known steps.
    bool Load(QString const& path, std::string& error);
    void Start();

private:
    void Tick();
    // Plays the step; false while its window has not shown.
    bool Play(QJsonObject const& step);
    bool ActOnWindow(QJsonObject const& step);
    static QWidget* ShownWindow(QString const& title);
    void GiveUp(QString const& why);

    MenuPick m_menuPick;
    PaletteStep m_paletteStep;
    std::ostream& m_out;
    QJsonArray m_steps;
    int m_next = 0;
    int m_waitedMs = 0;
    // The window the step waits for showed at the last tick: the next one acts, once it is drawn.
    bool m_seen = false;
    QTimer m_timer;
};

} // namespace Host::Program
