#pragma once

#include <cstdint>

namespace ORV::Core
{

// The one way an error that reaches the editor's side of a call is reported: a warning box with the
// error's text and the critical-error postfix.
class CErrorReport
{
public:
    CErrorReport() = delete;

    // Call inside a catch block: shows the error being handled and answers the editor's result for
    // it, a host error's own code (1 when it has none) and 1 for any other error. A platform error
    // shows its details only when asked to; an unknown one the product name and "unknown error".
    static int32_t ShowCurrent(bool detailedPlatformErrors) noexcept;
};

} // namespace ORV::Core
