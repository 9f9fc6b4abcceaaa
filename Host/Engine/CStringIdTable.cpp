/*
 * Two maps mirror each other, one from string ID to type ID and one back, and entries are added
 * but not removed, so an ID once given stays valid for the table's life. The constructor adds its
 * names in a fixed order, which gives them the same IDs in every table: "rasterizeLayer" gets
 * 0x00010000, "idle" 0x00010001. IDs of strings added later depend on the order they arrive in, so
 * they hold only within one table.
 */
#include "Host/Engine/CStringIdTable.h"

namespace Host
{

CStringIdTable::CStringIdTable()
{
    for (char const* id : {"rasterizeLayer", "idle", "selectionModifier", "selectionModifierType", "addToSelection",
             "addToSelectionContinuous", "layerLocking", "protectAll", "protectTransparency", "protectComposite",
             "protectPosition", "layerSection", "layerSectionType", "layerSectionStart", "layerSectionEnd",
             "videoLayer", "layer3D", "bounds", "targetChannels", "vectorMask", "trim", "trimBasedOn",
             "pixelScaleFactor", "profile", "hdrOptions", "hdrToningMethodType", "hdrtype2", "fillOpacity",
             "editInImageReady", "placedLayerEditContents", "CropPhotosAuto0001", "AdobeScriptAutomation Scripts",
             // Fit Image, Conditional Mode Change, Contact Sheet II and Picture Package
             "3caa3434-cb67-11d1-bc43-0060b0a13dc4", "8cba8cd6-cb66-11d1-bc43-0060b0a13dc4",
             "0B71D221-F8CE-11d2-B21B-0008C75B322C", "4C1ABF40-DD82-11d2-B20F-0008C75B322C"})
        Add(id);
    AddCharacterId("revealAll", 'RvlA');
}

// The counter moves only for a new string; asking again for "revealAll" gives 'RvlA' and uses up
// no number.
PIFourCC CStringIdTable::Add(std::string const& stringId)
{
    auto const found = m_types.find(stringId);
    if (found != m_types.end())
        return found->second;
    PIFourCC const type = m_next++;
    m_types.emplace(stringId, type);
    m_strings.emplace(type, stringId);
    return type;
}

// Neither emplace replaces an existing entry, so this has to run before Add sees the same string.
// Otherwise the string would keep its counted ID while the code still led back to it.
void CStringIdTable::AddCharacterId(std::string const& stringId, PIFourCC code)
{
    m_types.emplace(stringId, code);
    m_strings.emplace(code, stringId);
}

std::optional<PIFourCC> CStringIdTable::TypeId(std::string const& stringId) const
{
    auto const found = m_types.find(stringId);
    if (found == m_types.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> CStringIdTable::StringId(PIFourCC typeId) const
{
    auto const found = m_strings.find(typeId);
    if (found == m_strings.end())
        return std::nullopt;
    return found->second;
}

} // namespace Host
