#pragma once

// Opening web pages and documents over Platform/Carbon: never through a shell.

#include "Common/Code/General/CString.h"
#include "Platform/Carbon/MacTypes.h"

// Opens an http or https URL in the user's browser; the launch status (0 on success).
OSStatus hlLaunchURL(char const* url);

namespace Common
{
namespace Utilities
{

// Opens the document with the application (an executable), the document as its one argument.
OSStatus OpenFileInApplication(CString const& application, CString const& document);

} // namespace Utilities
} // namespace Common
