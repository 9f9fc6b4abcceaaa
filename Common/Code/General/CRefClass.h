#pragma once

#include "Common/Code/General/CRefObject.h"

#include <cstdint>

namespace Common
{

// A count shared by every object of the class T (whatever their own classes below T). With mode 1
// construction and destruction move the count; with mode 0 its owner moves it by hand.
template <class T> class CRefClass
{
public:
    explicit CRefClass(ERefCountMode mode) : m_mode(mode)
    {
        if (m_mode == eRefCountSelfHeld)
            ++s_refCount;
    }
    CRefClass(CRefClass const& other) : CRefClass(other.m_mode) {}
    CRefClass& operator=(CRefClass const&) { return *this; }
    virtual ~CRefClass()
    {
        if (m_mode == eRefCountSelfHeld)
            --s_refCount;
    }

    ERefCountMode GetRefCountMode() const { return m_mode; }

    static inline int32_t s_refCount = 0;

private:
    ERefCountMode m_mode;
};

} // namespace Common
