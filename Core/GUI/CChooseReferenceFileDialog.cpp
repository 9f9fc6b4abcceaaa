/*
 * Stores the check box's setting when OK is pressed and then closes the dialog as accepted; Cancel
 * goes straight to reject and leaves the preference alone.
 */
#include "Core/GUI/CChooseReferenceFileDialog.h"

#include "Common/Code/Photoshop/CPSPreferences.h"

#include <QCheckBox>

namespace ORV::MainPalette
{

using Common::Photoshop::CPSPreferences;

CChooseReferenceFileDialog::CChooseReferenceFileDialog(QWidget* parent, char const* name, bool modal,
                                                       unsigned int flags)
    : ChooseReferenceFileDialogBase(parent, name, modal, Qt::WindowFlags(static_cast<int>(flags)))
{
}

CChooseReferenceFileDialog::~CChooseReferenceFileDialog() = default;

void CChooseReferenceFileDialog::OnOKButton()
{
    // The stored value is the opposite of the check box: a ticked box writes false, an unticked
    // one writes true.
    CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat,
                               !useDefaultCheckbox->isChecked(),
                               Common::CString(CPSPreferences::kDefaultPreferenceGroup));
    done(QDialog::Accepted);
}

} // namespace ORV::MainPalette
