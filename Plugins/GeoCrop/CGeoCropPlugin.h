#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/General/CScriptablePlugin.h"
#include "Platform/RezIvur/BRect.h"

#include <limits>

namespace ORV
{

// The geo-crop command: its dialog makes the request the current document carries out, and the
// document calls it back to crop the editor's document as one named History state. It has no entry
// of its own: the main palette runs it, and a script cannot replay it.
class CGeoCropPlugin : public Core::CScriptablePlugin, public Common::CSingleton<CGeoCropPlugin>
{
public:
    // A geo-crop is not replayed: no event.
    Core::Events::CRequestEvent* CreateEventFromScript(Core::CScriptData const& data) override;
    // Runs the geo-crop dialog over the current document (`data` is not used): a new request event,
    // the caller's, when the user accepted it; null otherwise.
    Core::Events::CRequestEvent* CreateEventFromGUI(QWidget* parent, Core::CPluginData const* data) override;
    // Crops the current document to the stored rectangle: its edges are the selection's edges.
    void Execute() override;
    // Crops the current document to `rectangle` (pixels) inside one History state named `name`;
    // true when the editor reported success.
    bool Execute(Common::CString const& name, RezIvur::BRect const& rectangle);

    // The palette's geo-crop item: the dialog over `parent` and, when accepted, its request sent to
    // the current document. An error is shown as the command's warning; nothing is recorded.
    static void RunFromPalette(QWidget* parent);

private:
    RezIvur::BRect m_rectangle{std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
};

} // namespace ORV
