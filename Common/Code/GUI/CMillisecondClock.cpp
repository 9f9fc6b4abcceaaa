/*
 * Answers with the installed source's time, or else with the milliseconds since the first call
 * that needed the system clock.
 */
#include "Common/Code/GUI/CMillisecondClock.h"

#include <QElapsedTimer>

namespace Common::GUI
{

qint64 CMillisecondClock::Now()
{
    if (Source const& source = CurrentSource())
        return source();
    static QElapsedTimer const systemClock = []
    {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return systemClock.elapsed();
}

void CMillisecondClock::SetSource(Source source)
{
    CurrentSource() = std::move(source);
}

CMillisecondClock::Source& CMillisecondClock::CurrentSource()
{
    // A local static is constructed on first use, whatever the initialisation order of other
    // statics.
    static Source source;
    return source;
}

} // namespace Common::GUI
