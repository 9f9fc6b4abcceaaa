// The plug-in bundle's manifest reader over arbitrary bytes: it either reads a manifest or says
// why not, and a manifest it read names only rows it checked.

#include "Host/Loader/CBundleManifest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    Host::Loader::CBundleManifest manifest;
    std::string error;
    bool const read = manifest.Parse(std::string(reinterpret_cast<char const*>(data), size), error);
    // A refusal always says why.
    if (!read && error.empty())
        std::abort();
    if (read && (manifest.Library().empty() || manifest.Plugins().empty()))
        std::abort();
    for (auto const& plugin : manifest.Plugins())
    {
        if (plugin.exportName.empty() || plugin.name.empty() || (!plugin.eventCode && plugin.eventStringId.empty()))
            std::abort();
    }
    return 0;
}
