#pragma once

namespace Common
{
namespace Utilities
{

// Zero-filled buffers from the Memory Manager.
class CMemoryUtils
{
public:
    // Throws CExceptionOutOfMemory (buffer null) when the allocation fails.
    static void AllocateBuffer(int size, unsigned char*& buffer);
    // Releases a non-null buffer and sets the pointer to null.
    static void FreeBuffer(unsigned char*& buffer);
};

} // namespace Utilities
} // namespace Common
