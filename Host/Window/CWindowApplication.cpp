/*
 * Passes Qt's events on to their receivers and, when a handler throws, counts and logs the error
 * and reports the event as not handled.
 */
#include "Host/Window/CWindowApplication.h"

#include <exception>
#include <iostream>

namespace Host::Window
{

CWindowApplication::CWindowApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

void CWindowApplication::Log(std::string const& line)
{
    // Counted first, so the count does not depend on a logger being set.
    ++m_caught;
    if (m_logger)
        m_logger(line);
    else
        std::cerr << line << "\n";
}

bool CWindowApplication::notify(QObject* receiver, QEvent* event)
{
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch (std::exception const& error)
    {
        Log(std::string("orvella-host: an event handler failed: ") + error.what());
    }
    catch (...)
    {
        Log("orvella-host: an event handler failed with an unknown error");
    }
    return false;
}

} // namespace Host::Window
