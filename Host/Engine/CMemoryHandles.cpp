/*
 * Gives out relocatable memory blocks through double pointers. A handle is the address of the
 * block's address field, so it stays the same while Resize moves the bytes and updates that field.
 * The map owns the blocks, and each method looks the handle up there before touching memory, so an
 * unknown handle gets an empty or false answer.
 */
#include "Host/Engine/CMemoryHandles.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace Host
{

PIHandle CMemoryHandles::New(std::size_t size)
{
    auto block = std::make_unique<Block>();
    // One spare byte keeps the address valid for an empty block. Memory the system refuses gives
    // no handle: the suites answer null rather than throw into a plug-in.
    try
    {
        block->bytes.assign(size + 1, '\0');
    }
    catch (std::exception const&)
    {
        return nullptr;
    }
    // Shrinking keeps the storage, so Size answers the size asked for and the spare byte stays
    // allocated.
    block->bytes.resize(size);
    block->address = block->bytes.data();
    PIHandle const handle = &block->address;
    m_blocks.emplace(handle, std::move(block));
    return handle;
}

PIHandle CMemoryHandles::NewWithBytes(char const* bytes, std::size_t size)
{
    PIHandle const handle = New(size);
    // With size 0 nothing is copied, so bytes may then be null.
    if (handle != nullptr && size > 0)
        std::memcpy(*handle, bytes, size);
    return handle;
}

PIHandle CMemoryHandles::NewAlias(std::string const& path)
{
    // The ending zero is stored too: the path "ab" takes 3 bytes.
    return NewWithBytes(path.c_str(), path.size() + 1);
}

bool CMemoryHandles::Dispose(PIHandle handle)
{
    return m_blocks.erase(handle) > 0;
}

bool CMemoryHandles::Contains(PIHandle handle) const
{
    return Find(handle) != nullptr;
}

std::size_t CMemoryHandles::Size(PIHandle handle) const
{
    Block const* block = Find(handle);
    return block ? block->bytes.size() : 0;
}

bool CMemoryHandles::Resize(PIHandle handle, std::size_t size)
{
    Block* block = Find(handle);
    if (block == nullptr)
        return false;
    try
    {
        block->bytes.reserve(size + 1);
    }
    catch (std::exception const&)
    {
        return false; // the block stays as it was
    }
    // The room is already reserved, so this does not reallocate, and added bytes are zero.
    block->bytes.resize(size, '\0');
    // A block made much smaller gives its memory back, as the system's handles do.
    if (block->bytes.capacity() / 2 > size + 1)
    {
        std::vector<char> kept;
        kept.reserve(size + 1);
        kept.assign(block->bytes.begin(), block->bytes.end());
        block->bytes.swap(kept);
    }
    // The bytes may have moved, so an address read from the handle earlier must be read again.
    block->address = block->bytes.data();
    return true;
}

bool CMemoryHandles::SetLock(PIHandle handle, bool lock)
{
    Block* block = Find(handle);
    if (block == nullptr)
        return false;
    bool const old = block->locked;
    block->locked = lock;
    // Answers the former state, so a caller can restore it later.
    return old;
}

std::string CMemoryHandles::AliasPath(PIHandle handle) const
{
    Block const* block = Find(handle);
    if (block == nullptr)
        return {};
    // Without a zero byte the search ends at the block's end, so it never reads past it.
    auto const end = std::find(block->bytes.begin(), block->bytes.end(), '\0');
    return std::string(block->bytes.begin(), end);
}

CMemoryHandles::Block* CMemoryHandles::Find(PIHandle handle) const
{
    auto const found = m_blocks.find(handle);
    return found == m_blocks.end() ? nullptr : found->second.get();
}

std::size_t CMemoryHandles::TotalBytes() const
{
    std::size_t total = 0;
    for (auto const& entry : m_blocks)
        total += entry.second->bytes.capacity();
    return total;
}

} // namespace Host
