#include "Common/Code/General/CRefObject.h"

namespace Common
{
namespace
{
std::int32_t InitialCount(ERefCountMode mode) { return mode == eRefCountSelfHeld ? 1 : 0; }
} // namespace

CRefObject::CRefObject(ERefCountMode mode) : m_mode(mode), m_count(InitialCount(mode)) {}

CRefObject::CRefObject(CRefObject const& other)
    : CMagic(other), CRefObjectBase(), m_mode(other.m_mode), m_count(InitialCount(other.m_mode))
{
}

// The holders of this object keep counting it; only the value-like parts are assigned.
CRefObject& CRefObject::operator=(CRefObject const&) { return *this; }

CRefObject::~CRefObject()
{
    if (m_mode == eRefCountSelfHeld)
        --m_count;
}

} // namespace Common
