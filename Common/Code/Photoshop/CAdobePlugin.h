#pragma once

#include <cstdint>
#include <vector>

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CCurentPluginItem.h"
#include "Platform/Photoshop/SPSuites.h"

namespace Common
{

// One entry point of the bundle as the editor knows it. Every entry marks its plug-in current for
// the length of the editor's call; the top of that stack is the plug-in whose editor reference
// every SP and dialog-manager call names.
class CAdobePlugin
{
public:
    CAdobePlugin();
    CAdobePlugin(CAdobePlugin const&) = delete;
    CAdobePlugin& operator=(CAdobePlugin const&) = delete;
    virtual ~CAdobePlugin();

    virtual CString GetPathToBundleResources() const = 0;
    virtual SPPlugin* GetPluginRef() const = 0;

    // true before the entry's work, false after it. Entering the plug-in that is already on top
    // only counts one more nesting; leaving with an empty stack does nothing.
    void SetPluginCurrent(bool enter);
    // The plug-in on top of the stack; null when no entry point is running.
    static CAdobePlugin* GetCurrentPlugin();
    static bool IsCurrentPluginSet();
    static std::vector<CCurentPluginItem> const& GetCurrentPluginList() { return s_currentPluginList; }

    // The current plug-in's file. A failing SP call (no current plug-in included) throws
    // CAdobeException with its code.
    static void GetPluginLocation(SPPlatformFileSpecification& spec);
    // The folder that holds the plug-in bundle. A failed path conversion throws CPSException.
    static CString GetPluginPath();
    // True when the editor knows a plug-in of that name (the product's name: a second copy is
    // installed). A failing SP call throws CAdobeException with its code.
    static bool IsPluginLoaded(CString const& name);
    // Renames this plug-in in the editor; the SP result, unchanged.
    int32_t SetName(CString const& name);

    static void StoreApplicationModule();
    // The operating-system type of this platform.
    static int GetOSVersion();

private:
    static inline std::vector<CCurentPluginItem> s_currentPluginList;
};

} // namespace Common
