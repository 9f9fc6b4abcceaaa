#include "Platform/Photoshop/PITypes.h"

#include "Platform/Photoshop/PIActionControl.h"
#include "Platform/Photoshop/PIActionDescriptor.h"
#include "Platform/Photoshop/PIActionReference.h"
#include "Platform/Photoshop/PIHandleSuite.h"

#include <cstddef>

// Suites are plain tables of function pointers: the first procedure sits at offset 0 of our own
// tables, whatever the pointer width.
static_assert(offsetof(PIActionDescriptorSuite2, Make) == 0);
static_assert(offsetof(PIActionControlSuite2, Play) == 0);
static_assert(sizeof(PIFourCC) == 4 && sizeof(PIResult) == 4);
static_assert('abcd' == 0x61626364, "four-character codes put the first character in the top byte");

extern "C" void PIFormatFourCC(PIFourCC code, char* text)
{
    for (int i = 0; i < 4; ++i)
    {
        char const c = static_cast<char>((code >> (8 * (3 - i))) & 0xFFu);
        text[i] = (c >= 0x20 && c < 0x7F) ? c : '.';
    }
    text[4] = '\0';
}
