#pragma once

#include "Platform/ADM/ADMTypes.h"

namespace Common::GUI::ADM
{

// Holds the handle of a dialog of the dialog manager (null when there is none). Destroying the
// holder does nothing to the dialog.
class IADMDialog
{
public:
    IADMDialog(ADMDialogRef dialog = nullptr) : m_dialog(dialog) {}
    virtual ~IADMDialog();

    ADMDialogRef GetHandle() const { return m_dialog; }
    operator ADMDialogRef() const { return m_dialog; }

    // Zero-fills length + 1 units of the buffer and reads the dialog's title into it (at most
    // length units); a null buffer does nothing.
    void GetText(unsigned short* buffer, int length) const;

protected:
    ADMDialogRef m_dialog;
};

} // namespace Common::GUI::ADM
