/*
 * Opens URLs through an Internet Config session and documents through Launch Services. Both
 * functions return the first failing status, and a failure in an earlier step means that nothing
 * is launched.
 */
#include "Common/Code/Utilities/MacLaunchFunctions.h"

#include <cstring>

#include "Common/Code/Utilities/MacFileFunctions.h"
#include "Platform/Carbon/InternetConfig.h"
#include "Platform/Carbon/LaunchServices.h"

OSStatus hlLaunchURL(char const* url)
{
    if (!url)
        return paramErr;
    ICInstance instance = nullptr;
    OSStatus const started = ICStart(&instance, kUnknownType);
    if (started != noErr)
        return started;
    unsigned char const emptyHint[] = {0};
    long start = 0;
    // start and end mark the part of the text that holds the URL, here the whole of it.
    long end = static_cast<long>(std::strlen(url));
    OSStatus const launched = ICLaunchURL(instance, emptyHint, url, end, &start, &end);
    ICStop(instance);
    return launched;
}

namespace Common
{
namespace Utilities
{

OSStatus OpenFileInApplication(CString const& application, CString const& document)
{
    FSRef applicationRef;
    FSRef documentRef;
    OSStatus result = PathToFSRef(application, applicationRef);
    if (result != noErr)
        return result;
    // Both paths are resolved before the launch, so a missing document does not start the
    // application.
    result = PathToFSRef(document, documentRef);
    if (result != noErr)
        return result;
    // The spec points to the two local records, which must stay alive until the call returns.
    LSLaunchFSRefSpec const spec{&applicationRef, 1, &documentRef, nullptr, kLSLaunchDefaults, nullptr};
    return LSOpenFromRefSpec(&spec, nullptr);
}

} // namespace Utilities
} // namespace Common
