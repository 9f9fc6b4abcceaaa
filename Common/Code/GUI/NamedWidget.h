#pragma once

#include <QString>
#include <QWidget>

namespace Common::GUI
{

// A new widget of the form's, with the object name the form gives it (by which tests and the
// responder's answers find it).
template <typename Widget> Widget* MakeNamedWidget(QWidget* parent, char const* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace Common::GUI
