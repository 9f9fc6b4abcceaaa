#pragma once

#include "Platform/ADM/ADMTypes.h"

namespace Common::GUI::ADM
{

// The tracker the dialog manager hands to a callback; valid only during that callback.
class IADMTracker
{
public:
    IADMTracker(ADMTrackerRef handle = nullptr) : m_handle(handle) {}
    ADMTrackerRef GetHandle() const { return m_handle; }
    operator ADMTrackerRef() const { return m_handle; }

private:
    ADMTrackerRef m_handle;
};

} // namespace Common::GUI::ADM
