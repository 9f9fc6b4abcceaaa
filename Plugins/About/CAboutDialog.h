#pragma once

#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Plugins/About/CAboutDialogBase.h"

namespace ORV::About
{

// The About box: the bundle's About picture. The editor's menu bar stays in its modal state for
// as long as the dialog exists.
class CAboutDialog : public CAboutDialogBase
{
    Q_OBJECT
public:
    static constexpr char const* kPictureName = "about.png";

    explicit CAboutDialog(QWidget* parent = nullptr, char const* name = nullptr, bool modal = false, unsigned int flags = 0);
    ~CAboutDialog() override;

    void CorrectButtonSizes() {}

private:
    CDisableHostAppMenuBar m_menuBar;
};

} // namespace ORV::About
