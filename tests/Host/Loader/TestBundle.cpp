// A small plug-in bundle's library for the loader tests: one automation and one filter entry that
// count their calls, and one function no manifest row may name.

#include "Platform/Photoshop/PIActionsPlugin.h"
#include "Platform/Photoshop/PIFilter.h"

#include <cstring>

namespace
{
int g_automationCalls = 0;
int g_continues = 0;
} // namespace

extern "C" __attribute__((visibility("default"))) PIResult TestAutomationMain(char const* caller, char const* selector,
                                                                              void*)
{
    ++g_automationCalls;
    return std::strcmp(caller, kPSPhotoshopCaller) == 0 && std::strcmp(selector, kPSDoItSelector) == 0 ? -128 : 0;
}

// Asks for two Continue calls after Start.
extern "C" __attribute__((visibility("default"))) void TestFilterMain(int16_t selector, FilterRecord* record, int32_t*,
                                                                      int16_t* result)
{
    *result = 0;
    if (selector == kPIFilterSelectorStart)
        g_continues = 2;
    if (selector == kPIFilterSelectorStart || selector == kPIFilterSelectorContinue)
    {
        bool const more = g_continues-- > 0;
        record->outRect = more ? VRect{0, 0, 1, 1} : VRect{0, 0, 0, 0};
    }
}

extern "C" __attribute__((visibility("default"))) int TestAutomationCalls()
{
    return g_automationCalls;
}
