/*
 * Translates the numeric flags in two steps: one window type is chosen first, then each hint bit
 * found in the table is added to it.
 */
#include "Common/Code/GUI/CWindowFlags.h"

namespace Common::GUI
{
namespace
{
struct SFlagMapping
{
    unsigned int qt3;
    Qt::WindowType qt6;
};

// Bits without a row add no hint: the two border styles are dropped, and the modal bit is read
// through IsShowModal().
constexpr SFlagMapping kHintMappings[] = {
    {CWindowFlags::eStyleCustomize, Qt::CustomizeWindowHint},
    {CWindowFlags::eStyleTitle, Qt::WindowTitleHint},
    {CWindowFlags::eStyleSysMenu, Qt::WindowSystemMenuHint},
    {CWindowFlags::eStyleMinimize, Qt::WindowMinimizeButtonHint},
    {CWindowFlags::eStyleMaximize, Qt::WindowMaximizeButtonHint},
    {CWindowFlags::eStyleStaysOnTop, Qt::WindowStaysOnTopHint},
    {CWindowFlags::eStyleNoBorder, Qt::FramelessWindowHint},
    {CWindowFlags::eStyleContextHelp, Qt::WindowContextHelpButtonHint},
};
} // namespace

Qt::WindowFlags CWindowFlags::ToQt(unsigned int qt3Flags)
{
    Qt::WindowFlags flags;
    // The first match wins, so a popup bit overrides the others. For example, 0xd0 has no type bit
    // and falls through to Qt::Dialog, then gains the customise and title hints.
    if (qt3Flags & eTypePopup)
        flags = Qt::Popup;
    else if (qt3Flags & eStyleTool)
        flags = Qt::Tool;
    else if (qt3Flags & eTypeDesktop)
        flags = Qt::Desktop;
    else if ((qt3Flags & eTypeTopLevel) && !(qt3Flags & eTypeDialog))
        flags = Qt::Window;
    else
        flags = Qt::Dialog;
    for (SFlagMapping const& mapping : kHintMappings)
    {
        if (qt3Flags & mapping.qt3)
            flags |= mapping.qt6;
    }
    return flags;
}

} // namespace Common::GUI
