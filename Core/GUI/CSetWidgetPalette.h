#pragma once

#include <QObject>

class QAbstractButton;

namespace ORV::Core::GUI
{

// Before a button is shown, its disabled text takes the disabled group's text colour.
class CSetWidgetPalette : public QObject
{
    Q_OBJECT
public:
    CSetWidgetPalette() = default;
    ~CSetWidgetPalette() override = default;

    bool eventFilter(QObject* object, QEvent* event) override;
    static void SetQButtonPalette(QAbstractButton& button);
};

} // namespace ORV::Core::GUI
