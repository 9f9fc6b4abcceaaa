#pragma once

#include <proj.h>

#include <functional>
#include <string>

namespace Kozavir
{

// The engine's PROJ context. Every PROJ object of the engine is made in it; like PROJ's own
// default context it is meant for one thread at a time.
class CProjContext
{
public:
    using LogHandler = std::function<void(int level, char const* text)>;

    static PJ_CONTEXT* Get();
    // PROJ's messages go to the handler (none: dropped).
    static void SetLogHandler(LogHandler handler);
    // Text of the context's last error, empty when none.
    static std::string GetLastErrorText();
    static void ClearError();
};

} // namespace Kozavir
