// The bundle's resource readers (menus and dialogs in our own text formats) over arbitrary bytes:
// each either reads the resource asked for or refuses, and what it read stays in bounds.

#include "Host/ADM/CADMResourceFiles.h"
#include "Platform/Carbon/MenuResources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    for (int32_t const id : {1, 300, 18000, 19000, -5})
    {
        Carbon::SMenuResource menu;
        if (Carbon::CMenuResources::Parse(text, id, menu) && menu.entries.size() > 256)
            std::abort();
        Host::CADMModel::SDialogResource dialog;
        if (Host::CADMResourceFiles::ParseDialogs(text, id, dialog) && (dialog.width < 0 || dialog.height < 0 || dialog.items.size() > 256))
            std::abort();
    }
    return 0;
}
