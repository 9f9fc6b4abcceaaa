#pragma once

#include "Common/Code/General/CRefObject.h"

namespace Common
{

class CAdobePlugin;

// One entry of the current-plug-in stack: the plug-in and how deeply it is nested (its reference
// count, which starts at 1).
class CCurentPluginItem : public CRefObject
{
public:
    explicit CCurentPluginItem(CAdobePlugin* plugin);
    // Copies the plug-in and the nesting count.
    CCurentPluginItem(CCurentPluginItem const& other);
    CCurentPluginItem& operator=(CCurentPluginItem const& other);
    ~CCurentPluginItem() override;

    CAdobePlugin* GetPlugin() const { return m_plugin; }
    int GetNestingCount() const { return GetRefCount(); }

private:
    void CopyCountFrom(CCurentPluginItem const& other);

    CAdobePlugin* m_plugin;
};

} // namespace Common
