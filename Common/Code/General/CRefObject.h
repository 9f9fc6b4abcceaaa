#pragma once

#include <cstdint>

#include "Common/Code/General/CMagic.h"
#include "Common/Code/General/CRefObjectBase.h"

namespace Common
{

enum ERefCountMode : int
{
    // Deleted by the last CRefPtr that lets it go; the count starts at 0.
    eRefCountDeleteWhenUnused = 0,
    // Counts itself once, so its pointers never delete it; its owner does.
    eRefCountSelfHeld = 1
};

// An object counted by the CRefPtr holders that share it.
class CRefObject : public CMagic, public CRefObjectBase
{
public:
    explicit CRefObject(ERefCountMode mode = eRefCountDeleteWhenUnused);
    // A copy is a new object: it takes the mode, but its count starts afresh.
    CRefObject(CRefObject const& other);
    CRefObject& operator=(CRefObject const& other);
    ~CRefObject() override;

    ERefCountMode GetRefCountMode() const { return m_mode; }
    std::int32_t GetRefCount() const { return m_count; }
    std::int32_t IncrementRefCount() { return ++m_count; }
    std::int32_t DecrementRefCount() { return --m_count; }

private:
    ERefCountMode m_mode;
    std::int32_t m_count;
};

} // namespace Common
