#pragma once

#include <QApplication>

#include <functional>
#include <string>

namespace Host::Window
{

// The editor's Qt application in window mode, made before any plug-in starts. Whatever a slot or
// an event handler lets escape is caught here, logged and dropped: nothing unwinds through Qt.
class CWindowApplication : public QApplication
{
    Q_OBJECT
public:
    using Logger = std::function<void(std::string const& line)>;

    CWindowApplication(int& argc, char** argv);

    void SetLogger(Logger logger) { m_logger = std::move(logger); }
    bool notify(QObject* receiver, QEvent* event) override;
    // How many escaped errors were caught.
    int CaughtCount() const { return m_caught; }

private:
    void Log(std::string const& line);

    Logger m_logger;
    int m_caught = 0;
};

} // namespace Host::Window
