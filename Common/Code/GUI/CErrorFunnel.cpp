/*
 * Rethrows a captured exception to find out its type, then shows the matching text in an error
 * box. Both entry points are noexcept, so a failure while showing has to be absorbed here as well.
 */
#include "Common/Code/GUI/CErrorFunnel.h"

#include <cstdio>

#include "Common/Code/General/CException.h"
#include "Common/Code/Utilities/CommonConstants.h"

namespace Common::GUI
{

void CErrorFunnel::ReportCurrentException() noexcept
{
    Report(std::current_exception());
}

void CErrorFunnel::Report(std::exception_ptr const& error) noexcept
{
    if (!error)
        return;
    try
    {
        // The inner try sorts the exception by type. Its handlers can throw themselves while
        // building or showing the text, and only the outer try catches that.
        try
        {
            std::rethrow_exception(error);
        }
        catch (CException const& exception)
        {
            CException::ErrorMsg(exception.GetString(), kProductName(), exception.GetSeverity());
        }
        catch (std::exception const& exception)
        {
            CException::ErrorMsg(CString(exception.what()), kProductName(), CException::eCritical);
        }
        catch (...)
        {
            CException::ErrorMsg(kProductName() + CString(": ") + CException::kUnknownError(), kProductName(),
                                 CException::eCritical);
        }
    }
    catch (...)
    {
        // Showing the error failed as well; the standard error stream is all that is left.
        std::fputs("Orvella: an error could not be shown\n", stderr);
    }
}

} // namespace Common::GUI
