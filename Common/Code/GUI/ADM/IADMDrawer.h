#pragma once

#include "Platform/ADM/ADMTypes.h"

namespace Common::GUI::ADM
{

// The drawer the dialog manager hands to a callback; valid only during that callback.
class IADMDrawer
{
public:
    IADMDrawer(ADMDrawerRef handle = nullptr) : m_handle(handle) {}
    ADMDrawerRef GetHandle() const { return m_handle; }
    operator ADMDrawerRef() const { return m_handle; }

private:
    ADMDrawerRef m_handle;
};

} // namespace Common::GUI::ADM
