#pragma once

#include "Platform/ADM/ADMTypes.h"

#include <cstdint>

namespace Common::GUI::ADM
{

// Holds the handle of an entry of a list or menu of the dialog manager.
class IADMEntry
{
public:
    IADMEntry(ADMEntryRef entry = nullptr) : m_entry(entry) {}

    ADMEntryRef GetHandle() const { return m_entry; }
    operator ADMEntryRef() const { return m_entry; }

    // Zero-fills length + 1 units of the buffer and reads the entry's text into it (at most length
    // units); a null buffer does nothing.
    void GetText(unsigned short* buffer, int32_t length) const;

private:
    ADMEntryRef m_entry;
};

} // namespace Common::GUI::ADM
