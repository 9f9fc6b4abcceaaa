#pragma once

#include <exception>

namespace Common::GUI
{

// The three tiers in which a site that must not let an exception escape shows it to the user:
// the system's own exceptions with their text and severity, other standard exceptions with their
// what() text as critical, anything else as the product name, ": " and "Unknown Error", critical.
// Every box is captioned with the product name.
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
};

} // namespace Common::GUI
