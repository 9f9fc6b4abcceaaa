#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace Common::GUI
{

// The three tiers in which a site that must not let an exception escape shows it to the user:
// the system's own exceptions with their text and severity, other standard exceptions with their
// what() text as critical, anything else as the product name, ": " and "Unknown Error", critical.
// Every box is captioned with the product name. The application's event delivery is the last such
// site; handlers connected directly to a widget's signal are wrapped with Guarded().
class CErrorFunnel
{
public:
    // Call from inside a catch block: shows the exception being handled. Never throws.
    static void ReportCurrentException() noexcept;
    // Shows the given exception; a null one shows nothing. Never throws.
    static void Report(std::exception_ptr const& error) noexcept;

    // Runs the work and shows whatever it throws; true when it ran without an exception.
    template <class Work> static bool Run(Work&& work) noexcept
    {
        try
        {
            work();
            return true;
        }
        catch (...)
        {
            ReportCurrentException();
            return false;
        }
    }

    // A handler for a direct signal connection that shows what it throws, so no exception unwinds
    // through the toolkit's own frames (they are built without exception support and would leak
    // or be left half-way). Signal arguments reach the handler when it takes them.
    template <class Handler> static auto Guarded(Handler handler)
    {
        return [handler = std::move(handler)](auto&&... arguments) mutable noexcept
        {
            Run(
                [&]
                {
                    if constexpr (std::is_invocable_v<Handler&, decltype(arguments)...>)
                        handler(std::forward<decltype(arguments)>(arguments)...);
                    else
                        handler();
                });
        };
    }
};

} // namespace Common::GUI
