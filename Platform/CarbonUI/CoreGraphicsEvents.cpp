#include "Platform/CarbonUI/CoreGraphicsEvents.h"

#include <cstdarg>

#include "Platform/CarbonUI/CMouseEventLog.h"

namespace
{
constexpr CGButtonCount kMaxButtons = 32;
} // namespace

extern "C"
{

    CGError CGPostMouseEvent(CGPoint mouseCursorPosition, boolean_t updateMouseCursorPosition,
                             CGButtonCount buttonCount, boolean_t mouseButtonDown, ...)
    {
        if (buttonCount == 0 || buttonCount > kMaxButtons)
            return kCGErrorIllegalArgument;
        // The states of the other buttons are read and not kept: only the primary button is modelled.
        std::va_list others;
        va_start(others, mouseButtonDown);
        for (CGButtonCount button = 2; button <= buttonCount; ++button)
            static_cast<void>(va_arg(others, boolean_t));
        va_end(others);
        CarbonUI::CMouseEventLog::Instance().Add(
            {mouseCursorPosition, updateMouseCursorPosition != 0, buttonCount, mouseButtonDown != 0});
        return kCGErrorSuccess;
    }

} // extern "C"
