#pragma once

#include <QtGlobal>

#include <functional>

namespace Common::GUI
{

// The clock of delays measured in milliseconds (the progress dialog's three seconds). It reads a
// monotonic system clock unless a test gave it a source of its own.
class CMillisecondClock
{
public:
    using Source = std::function<qint64()>;

    static qint64 Now();
    // A null source returns to the system clock.
    static void SetSource(Source source);
    static void UseSystemClock() { SetSource(nullptr); }

private:
    static Source& CurrentSource();
};

} // namespace Common::GUI
