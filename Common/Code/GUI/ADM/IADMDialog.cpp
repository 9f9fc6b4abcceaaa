/*
 * Reads a dialog's title into a caller's buffer.
 */
#include "Common/Code/GUI/ADM/IADMDialog.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"

#include <algorithm>

namespace Common::GUI::ADM
{

IADMDialog::~IADMDialog() = default;

void IADMDialog::GetText(unsigned short* buffer, int length) const
{
    if (buffer == nullptr || length < 0)
        return;
    // For length 4 the buffer needs 5 units. Without a suite or dialog it stays all zeros.
    std::fill_n(buffer, length + 1, static_cast<unsigned short>(0));
    if (sADMDialog != nullptr && m_dialog != nullptr)
        sADMDialog->GetTextW(m_dialog, buffer, length);
}

} // namespace Common::GUI::ADM
