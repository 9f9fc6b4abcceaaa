#pragma once

#include "Common/Code/GUI/CApplication.h"
#include "Core/GUI/CSetWidgetPalette.h"

namespace ORV::Core::GUI
{

// The product's Qt application inside the editor, made through the callbacks the set-up registers.
class CPSApplication : public Common::GUI::CApplication
{
    Q_OBJECT
public:
    CPSApplication();
    ~CPSApplication() override;

    static Common::GUI::CApplication* CreateInstance();
    // Deletes the Qt application when there is one; the flag plays no part.
    static void KillInstance(bool);
    static Common::GUI::CApplication* Get() { return Common::GUI::CApplication::Get(); }

private:
    CSetWidgetPalette m_setWidgetPalette;
};

} // namespace ORV::Core::GUI
