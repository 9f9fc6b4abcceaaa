#pragma once

#include "Common/Code/General/CException.h"
#include "Platform/Photoshop/PITypes.h"

#include <cstdint>

namespace Common::Photoshop
{

// How the results of editor calls become exceptions.
class CPSResult
{
public:
    // The low 16 bits of a result, sign-extended: what an action-suite call answered.
    static int32_t Low16(PIResult result) { return static_cast<int16_t>(static_cast<uint16_t>(result & 0xFFFF)); }

    // A result whose low 16 bits are not zero throws CPSException with them (CPSCancelException for -128).
    static void Check16(PIResult result, CString const& file, long line);
    // A non-zero result throws CPSException with the whole value.
    static void Check32(PIResult result, CString const& file, long line);
    // Throws the exception Check16 would throw for that code.
    [[noreturn]] static void Throw(int32_t code, CString const& file, long line);

    // Reports, without throwing, an error that a destructor or a clean-up cannot pass on.
    static void TraceFailure(char const* where, CException const& error) noexcept;
    static void TraceFailure(char const* where) noexcept;
};

} // namespace Common::Photoshop
