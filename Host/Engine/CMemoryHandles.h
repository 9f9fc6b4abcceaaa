#pragma once

#include "Platform/Photoshop/PITypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Host
{

// The editor's memory handles. A handle points to the block's address, which stays put for the
// block's life in this editor (locking changes nothing but the flag).
class CMemoryHandles
{
public:
    PIHandle New(std::size_t size);
    PIHandle NewWithBytes(char const* bytes, std::size_t size);
    // A handle holding the path and a terminating zero.
    PIHandle NewAlias(std::string const& path);
    bool Dispose(PIHandle handle);
    bool Contains(PIHandle handle) const;
    std::size_t Size(PIHandle handle) const;
    bool Resize(PIHandle handle, std::size_t size);
    bool SetLock(PIHandle handle, bool lock);
    // The bytes up to the first zero: the path an alias holds.
    std::string AliasPath(PIHandle handle) const;
    std::size_t Count() const { return m_blocks.size(); }
    // The memory all handles hold together, their room to grow included.
    std::size_t TotalBytes() const;

private:
    struct Block
    {
        char* address = nullptr;
        std::vector<char> bytes;
        bool locked = false;
    };

    Block* Find(PIHandle handle) const;

    std::map<PIHandle, std::unique_ptr<Block>> m_blocks;
};

} // namespace Host
