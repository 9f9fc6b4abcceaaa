#pragma once

#include "Common/Code/GUI/CParentWindow.h"

namespace Common::GUI
{

// The host window as the parent of a multi-document frame; focus needs no restoring here.
class CMDIParentWindow : public CParentWindow
{
    Q_OBJECT
public:
    CMDIParentWindow();
    ~CMDIParentWindow() override;

    virtual void RestoreInputFocus() {}
};

} // namespace Common::GUI
