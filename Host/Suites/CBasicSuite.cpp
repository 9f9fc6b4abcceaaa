/*
 * Serves the basic suite: acquiring and releasing suites goes to the current engine, while memory
 * blocks come straight from the C heap. Blocks from either allocating call therefore end in
 * FreeBlock, which also accepts null.
 */
#include "Host/Suites/CBasicSuite.h"

#include "Host/Engine/CHostEngine.h"

#include <cstdlib>
#include <cstring>

namespace Host
{

namespace
{

PIResult AcquireSuite(char const* name, int32_t version, void const** suite)
{
    return CHostEngine::Current().AcquireSuite(name, version, suite);
}

PIResult ReleaseSuite(char const* name, int32_t version)
{
    return CHostEngine::Current().ReleaseSuite(name, version);
}

PIBoolean IsEqual(char const* a, char const* b)
{
    // Two null strings don't count as equal.
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

PIResult AllocateBlock(size_t size, void** block)
{
    if (block == nullptr)
        return kSPBadParameterError;
    if (PIResult fault = CHostEngine::Current().Enter("SPBasic.AllocateBlock"))
        return fault;
    *block = std::malloc(size == 0 ? 1 : size);
    return *block ? kPINoError : kSPOutOfMemoryError;
}

PIResult FreeBlock(void* block)
{
    std::free(block);
    return kPINoError;
}

PIResult ReallocateBlock(void* block, size_t newSize, void** newBlock)
{
    if (newBlock == nullptr)
        return kSPBadParameterError;
    // Kept in a local first: on failure the old block stays valid and *newBlock is unchanged. Size
    // 0 becomes 1, since realloc with 0 may free the block and return null.
    void* const moved = std::realloc(block, newSize == 0 ? 1 : newSize);
    if (moved == nullptr)
        return kSPOutOfMemoryError;
    *newBlock = moved;
    return kPINoError;
}

SPBasicSuite s_table = {AcquireSuite, ReleaseSuite, IsEqual, AllocateBlock, FreeBlock, ReallocateBlock};

} // namespace

SPBasicSuite* CBasicSuite::Table()
{
    return &s_table;
}

} // namespace Host
