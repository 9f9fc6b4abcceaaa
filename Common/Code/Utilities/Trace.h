#pragma once

#include <cstdarg>

namespace Common
{

// Diagnostics to the standard error stream. The format is a literal (checked by the compiler);
// texts from files and users go in as arguments. At most 8191 characters are written per call.
void Trace(char const* format, ...) __attribute__((format(printf, 1, 2)));
void TraceInternal(char const* format, va_list arguments) __attribute__((format(printf, 1, 0)));
// Writes the text unchanged.
void OutputDebugString(char const* text);

} // namespace Common
