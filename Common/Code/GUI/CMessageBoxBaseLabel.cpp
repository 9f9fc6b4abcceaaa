/*
 * Sets up the message text label: Qt detects rich or plain text, and the user can neither select
 * nor click it.
 */
#include "Common/Code/GUI/CMessageBoxBaseLabel.h"

CMessageBoxBaseLabel::CMessageBoxBaseLabel(QString const& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(QStringLiteral("messageBoxText"));
    setTextFormat(Qt::AutoText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

CMessageBoxBaseLabel::~CMessageBoxBaseLabel() = default;
