#pragma once

#include <Qt>

namespace Common::GUI
{

// The numeric window flags of the original toolkit generation (the values the callers pass, such
// as 0xd0 for a customised dialog border with a title) and their Qt 6 equivalents.
class CWindowFlags
{
public:
    enum EQt3Flag : unsigned int
    {
        eTypeTopLevel = 0x00000001,
        eTypeDialog = 0x00000002,
        eTypePopup = 0x00000004,
        eTypeDesktop = 0x00000008,
        eStyleCustomize = 0x00000010,
        eStyleNormalBorder = 0x00000020,
        eStyleDialogBorder = 0x00000040,
        eStyleTitle = 0x00000080,
        eStyleSysMenu = 0x00000100,
        eStyleMinimize = 0x00000200,
        eStyleMaximize = 0x00000400,
        eStyleTool = 0x00000800,
        eStyleStaysOnTop = 0x00001000,
        eStyleNoBorder = 0x00002000,
        eStyleContextHelp = 0x00004000,
        eShowModal = 0x04000000
    };

    // The Qt 6 window type and hints; a widget that is given no type becomes a dialog window.
    static Qt::WindowFlags ToQt(unsigned int qt3Flags);
    // Whether the flags ask for an application-modal window.
    static bool IsShowModal(unsigned int qt3Flags) { return (qt3Flags & eShowModal) != 0; }
};

} // namespace Common::GUI
