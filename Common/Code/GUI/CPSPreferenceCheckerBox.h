#pragma once

#include "Common/Code/General/CString.h"

namespace Common::Photoshop
{

// The don't-show choice of a host-layer message box, kept under a host-layer preference key in the
// don't-show group. A stored true means the message is not shown again.
class CPSPreferenceCheckerBox
{
public:
    // A host-layer preference key; 1 means none.
    using PreferenceKey = int;
    static constexpr PreferenceKey kNoPreference = 1;

    // The text is not kept: the message box holds the check-box text.
    CPSPreferenceCheckerBox(PreferenceKey key, CString const& text);
    virtual ~CPSPreferenceCheckerBox();

    virtual bool GetShowPreference() const;
    virtual void SaveShowPreference(bool show);
    virtual bool HasShowPreference() const;

    PreferenceKey GetKey() const { return m_key; }

private:
    PreferenceKey m_key;
};

} // namespace Common::Photoshop
