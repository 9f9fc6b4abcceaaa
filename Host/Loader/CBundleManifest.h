#pragma once

#include "Platform/Photoshop/PITypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Host::Loader
{

// What a plug-in bundle tells the editor about itself, read from its Contents/Resources/Manifest.json:
//   {"library": "libOrvella.so",
//    "plugins": [{"export": "ListenerPluginMain", "protocol": "automation", "name": "Listener",
//                 "event": "HLal", "menu": "...", "title": "...", "hidden": false, "startup": true}, ...]}
// "event" is four characters (a code) or a longer string ID; "name" is the plug-in's own name (scripts
// name it), "title" the text of its menu item; "menu", "title", "hidden", "startup" and
// "needsLayer" may be left out; "startup" is for automation plug-ins only, "needsLayer" (the filter
// runs only on a target layer that can take it, CPluginCalls::EFilterTarget) for filters only. The reader is strict: an unknown key, a value
// of the wrong kind, a repeated export or an oversized file is an error that names the row.
class CBundleManifest
{
public:
    enum class EProtocol
    {
        eAutomation,
        eFilter,
        eSelection
    };

    struct SPlugin
    {
        std::string exportName;
        EProtocol protocol = EProtocol::eAutomation;
        std::string name;
        // A code of four characters, or else the string ID.
        std::optional<PIFourCC> eventCode;
        std::string eventStringId;
        // The menu path its item goes in, and the item's text there (the name when none is given).
        std::string menu;
        std::string title;
        bool hidden = false;
        bool startup = false;
        bool needsLayer = false;
    };

    static constexpr std::size_t kMaximumSize = 64 * 1024;
    static constexpr std::size_t kMaximumPlugins = 64;

    // False with the reason in `error`.
    bool Read(std::string const& path, std::string& error);
    bool Parse(std::string const& text, std::string& error);

    std::string const& Library() const { return m_library; }
    std::vector<SPlugin> const& Plugins() const { return m_plugins; }

    static char const* ProtocolName(EProtocol protocol);

private:
    std::string m_library;
    std::vector<SPlugin> m_plugins;
};

} // namespace Host::Loader
