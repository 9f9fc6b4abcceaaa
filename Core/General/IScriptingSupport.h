#pragma once

namespace ORV::Core
{

// Whether scripts and actions can be followed: the script listeners, which live with the plug-ins,
// tell the document list whether their event processing is registered with the editor. With none
// installed there is no script listener to wait for, and scripting counts as supported.
class IScriptingSupport
{
public:
    virtual ~IScriptingSupport() = default;

    // Every available script listener hears the editor's events.
    virtual bool IsEventProcessingRegistered() const = 0;
    // A registration script has been handed to the editor and has not registered its listener yet.
    virtual bool IsEventProcessingRegistrationInProgress() const = 0;

    // The installed support stays the installer's; null uninstalls it.
    static void Install(IScriptingSupport const* support) { s_installed = support; }
    static bool IsRegistered() { return s_installed == nullptr || s_installed->IsEventProcessingRegistered(); }
    static bool IsRegistrationInProgress()
    {
        return s_installed != nullptr && s_installed->IsEventProcessingRegistrationInProgress();
    }

private:
    static inline IScriptingSupport const* s_installed = nullptr;
};

} // namespace ORV::Core
