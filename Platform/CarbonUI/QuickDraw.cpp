/*
 * Tests a point against a half-open rectangle and clears Qt's override cursors.
 */
#include "Platform/CarbonUI/QuickDraw.h"

#include <QCoreApplication>
#include <QGuiApplication>

extern "C" {

Boolean PtInRect(Point pt, Rect const* r)
{
    return r != nullptr && pt.v >= r->top && pt.v < r->bottom && pt.h >= r->left && pt.h < r->right;
}

void InitCursor(void)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    // Override cursors form a stack and each restore pops one, hence the loop.
    while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
}

} // extern "C"
