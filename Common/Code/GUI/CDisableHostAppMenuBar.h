#pragma once

#include "Common/Code/GUI/CHostAppMenuBar.h"

// Holds the host's menu bar in its modal state for the guard's lifetime; nested guards change the
// menu bar only at the outermost entry and exit.
class CDisableHostAppMenuBar
{
public:
    CDisableHostAppMenuBar();
    virtual ~CDisableHostAppMenuBar();
    CDisableHostAppMenuBar(CDisableHostAppMenuBar const&) = delete;
    CDisableHostAppMenuBar& operator=(CDisableHostAppMenuBar const&) = delete;

    static int RefCount() { return s_refCount; }

private:
    static inline int s_refCount = 0;

    CHostAppMenuBar m_menuBar;
};
