/*
 * Turns the exception being handled into a warning box and a result code for the editor. The
 * exception is thrown again inside a try block so that its type selects the text, with the
 * specific types tried before the general ones. Nothing escapes: if the box itself fails, a line
 * goes to stderr instead.
 */
#include "Core/General/CErrorReport.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CAdobeException.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Platform/RezIvur/BException.h"

#include <cstdio>
#include <exception>
#include <string>

namespace ORV::Core
{

namespace
{

void Show(Common::CString const& text) noexcept
{
    try
    {
        Common::CException::ErrorMsg(Common::CString(text + Common::kCriticalErrorMessagePostix()), Common::kProductName(),
                                     Common::CException::eNormal);
    }
    catch (...)
    {
        std::fputs("Orvella: an error could not be shown\n", stderr);
    }
}

} // namespace

int32_t CErrorReport::ShowCurrent(bool detailedPlatformErrors) noexcept
{
    try
    {
        // Needs an exception in flight; without one, this statement ends the program.
        throw;
    }
    catch (Common::CAdobeException const& error)
    {
        Show(error.GetString());
        // An error code of 0 becomes 1, so the result is never 0 for a reported error.
        return error.GetErrorCode() != 0 ? error.GetErrorCode() : 1;
    }
    catch (RezIvur::BException const& error)
    {
        Show(Common::CString(static_cast<std::wstring const&>(detailedPlatformErrors ? error.GetDetailedMessage() : error.GetMessage())));
    }
    catch (Common::CException const& error)
    {
        Show(error.GetString());
    }
    catch (std::exception const& error)
    {
        Show(Common::CString(QString::fromUtf8(error.what())));
    }
    catch (...)
    {
        Show(Common::CString(Common::kProductName() + QStringLiteral(": ") + Common::CException::kUnknownError()));
    }
    return 1;
}

} // namespace ORV::Core
