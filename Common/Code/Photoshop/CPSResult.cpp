/*
 * Turns the result of an editor call into an exception, or into a line on stderr where an error
 * cannot be passed on.
 */
#include "Common/Code/Photoshop/CPSResult.h"

#include "Common/Code/Photoshop/CPSCancelException.h"

#include <cstdio>

namespace Common::Photoshop
{

void CPSResult::Check16(PIResult result, CString const& file, long line)
{
    int32_t const code = Low16(result);
    if (code != 0)
        Throw(code, file, line);
}

void CPSResult::Check32(PIResult result, CString const& file, long line)
{
    // The whole value is kept, and -128 too leaves here as a plain CPSException, not as a
    // CPSCancelException.
    if (result != 0)
        throw CPSException(result, file, line);
}

void CPSResult::Throw(int32_t code, CString const& file, long line)
{
    if (code == -128)
        throw CPSCancelException(file, line);
    throw CPSException(code, file, line);
}

void CPSResult::TraceFailure(char const* where, CException const& error) noexcept
{
    // An exception that left this noexcept function would end the process, so it is dropped.
    try
    {
        std::fprintf(stderr, "%s: %s\n", where, error.what());
    }
    catch (...)
    {
    }
}

void CPSResult::TraceFailure(char const* where) noexcept
{
    std::fprintf(stderr, "%s: unknown error\n", where);
}

} // namespace Common::Photoshop
