/*
 * Formats messages in a fixed stack buffer and writes them to standard error. Trace packs its
 * arguments for TraceInternal; OutputDebugString skips formatting, so percent signs in its text
 * are harmless.
 */
#include "Common/Code/Utilities/Trace.h"

#include <cstdio>
#include <cstring>

namespace Common
{
namespace
{
constexpr std::size_t kTraceBufferSize = 8192;
}

void Trace(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TraceInternal(format, arguments);
    va_end(arguments);
}

void TraceInternal(char const* format, va_list arguments)
{
    if (!format)
        return;
    char buffer[kTraceBufferSize];
    int const written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (written < 0)
        return;
    // For a message of 9000 characters written is 9000 although the buffer holds 8191, so the
    // length is taken from the buffer.
    std::fwrite(buffer, 1, std::strlen(buffer), stderr);
}

void OutputDebugString(char const* text)
{
    if (text)
        std::fputs(text, stderr);
}

} // namespace Common
