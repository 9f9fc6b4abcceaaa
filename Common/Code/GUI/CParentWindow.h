#pragma once

#include <QRect>
#include <QWidget>

#include "Common/Code/General/CString.h"

namespace Common::GUI
{

// Stands for the host's window as the parent of product dialogs. Product dialogs are top-level
// windows here, so the window's address as a parent is a null widget and its focus and placement
// operations do nothing.
class CParentWindow : public QWidget
{
    Q_OBJECT
public:
    CParentWindow();
    ~CParentWindow() override;

    void init() {}
    void resetFocus() {}
    void SetFocus() {}
    void show() {}
    void showCentered() {}
    QRect rect() const { return QRect(); }

    // The parent a dialog is given for the host window: null, a top-level window.
    QWidget* AsDialogParent() const { return nullptr; }
    QWidget* operator&() const { return AsDialogParent(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The object name of the host application window: "HostApplicationWindowName" and the
    // product name.
    static CString GetWindowName();

protected:
    void childEvent(QChildEvent* event) override;
};

} // namespace Common::GUI
