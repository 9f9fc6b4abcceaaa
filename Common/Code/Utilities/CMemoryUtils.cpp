#include "Common/Code/Utilities/CMemoryUtils.h"

#include "Common/Code/General/CExceptionOutOfMemory.h"
#include "Platform/Carbon/MacMemory.h"

namespace Common
{
namespace Utilities
{

void CMemoryUtils::AllocateBuffer(int size, unsigned char*& buffer)
{
    buffer = reinterpret_cast<unsigned char*>(NewPtrClear(static_cast<Size>(size)));
    if (!buffer)
        throw CExceptionOutOfMemory(CEXCEPTION_LOCATION);
}

void CMemoryUtils::FreeBuffer(unsigned char*& buffer)
{
    if (!buffer)
        return;
    DisposePtr(reinterpret_cast<Ptr>(buffer));
    buffer = nullptr;
}

} // namespace Utilities
} // namespace Common
