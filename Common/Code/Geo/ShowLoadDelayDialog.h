#pragma once

#include "Common/Code/General/CString.h"

class QDialog;
class QWidget;

namespace Common::Geo
{

// Shows a small borderless wait window with the text and returns at once; the caller deletes it.
QDialog* ShowLoadDelayDialog(QWidget* parent, CString const& text);

} // namespace Common::Geo
