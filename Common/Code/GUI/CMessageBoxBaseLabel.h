#pragma once

#include <QLabel>

// The text label of a message box ("messageBoxText").
class CMessageBoxBaseLabel : public QLabel
{
    Q_OBJECT
public:
    CMessageBoxBaseLabel(QString const& text, QWidget* parent);
    ~CMessageBoxBaseLabel() override;
};
