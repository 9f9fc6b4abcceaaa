/*
 * The first guard's own m_menuBar holds the state to restore, so nested guards must end in reverse
 * order of creation.
 */
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"

CDisableHostAppMenuBar::CDisableHostAppMenuBar()
{
    if (s_refCount == 0)
        m_menuBar.SetModalState(true);
    ++s_refCount;
}

CDisableHostAppMenuBar::~CDisableHostAppMenuBar()
{
    --s_refCount;
    if (s_refCount == 0)
        m_menuBar.SetModalState(false);
}
