/*
 * Reads the text of a list or menu entry into a caller's buffer.
 */
#include "Common/Code/GUI/ADM/IADMEntry.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"

#include <algorithm>

namespace Common::GUI::ADM
{

void IADMEntry::GetText(unsigned short* buffer, int32_t length) const
{
    if (buffer == nullptr || length < 0)
        return;
    // Clearing first leaves an empty text when suite or entry is null.
    std::fill_n(buffer, length + 1, static_cast<unsigned short>(0));
    if (sADMEntry != nullptr && m_entry != nullptr)
        sADMEntry->GetTextW(m_entry, buffer, length);
}

} // namespace Common::GUI::ADM
