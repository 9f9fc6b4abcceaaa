#pragma once

#include "Platform/ADM/ADMTypes.h"

namespace Common::GUI::ADM
{

// The notifier the dialog manager hands to a callback; valid only during that callback.
class IADMNotifier
{
public:
    IADMNotifier(ADMNotifierRef handle = nullptr) : m_handle(handle) {}
    ADMNotifierRef GetHandle() const { return m_handle; }
    operator ADMNotifierRef() const { return m_handle; }

private:
    ADMNotifierRef m_handle;
};

} // namespace Common::GUI::ADM
