/*
 * Adjusts a button's palette each time the button gets a Show event; other objects and events pass
 * through untouched.
 */
#include "Core/GUI/CSetWidgetPalette.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPalette>

namespace ORV::Core::GUI
{

bool CSetWidgetPalette::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Show)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            SetQButtonPalette(*button);
    }
    // False lets the event go on to the button, which still has to be shown.
    return false;
}

void CSetWidgetPalette::SetQButtonPalette(QAbstractButton& button)
{
    QPalette palette = button.palette();
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, palette.color(QPalette::Disabled, QPalette::Text));
    button.setPalette(palette);
}

} // namespace ORV::Core::GUI
