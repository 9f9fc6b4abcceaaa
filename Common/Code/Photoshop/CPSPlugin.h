#pragma once

#include <cstdint>
#include <vector>

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CAdobePlugin.h"
#include "Platform/Photoshop/PITypes.h"

namespace Common::Photoshop
{

// A plug-in of the bundle with an event of its own: playing that event makes the editor call the
// plug-in's entry (Trigger), which is how one plug-in of the bundle runs another.
class CPSPlugin : public CAdobePlugin
{
public:
    // Event ID 0.
    explicit CPSPlugin(CString const& name);
    CPSPlugin(uint32_t const& eventID, CString const& name);
    ~CPSPlugin() override;

    // The bundle's resources folder: the plug-in's file path followed by "/Contents//Resources/".
    // A failed path conversion throws CPSException with its code.
    CString GetPathToBundleResources() const override;

    // Plays the plug-in's own event with the descriptor (may be null), silently; the editor calls
    // the plug-in's entry before this returns. A result descriptor (result may be null) belongs to
    // the caller. Returns 0; an editor refusal (-128 too) throws CPSException.
    int32_t Trigger(_ADsc* descriptor, _ADsc** result);

    uint32_t GetEventID() const { return m_eventID; }
    CString const& GetName() const { return m_name; }
    std::vector<uint32_t>& GetNotifierIDs() { return m_notifierIDs; }

    // The editor's application file, from the application object's 'Path'.
    static CString GetHostApplicationPath();
    // The folder that holds the editor's application.
    static CString GetApplicationFolderPath();
    // The first folder below the application folder on the way to the plug-in (the editor's own
    // plug-ins folder for a plug-in installed there); the plug-in folder itself when there is none.
    static CString GetMainPluginsFolderPath();
    // The parent of the editor's additional plug-ins folder when one is in use, else empty.
    static CString GetAdditionalPluginsFolderPath();

protected:
    void SetEventID(uint32_t eventID) { m_eventID = eventID; }

private:
    uint32_t m_eventID;
    CString m_name;
    std::vector<uint32_t> m_notifierIDs;
};

} // namespace Common::Photoshop
