#include "Host/Engine/CStringIdTable.h"

namespace Host
{

CStringIdTable::CStringIdTable()
{
    for (char const* id : {"rasterizeLayer", "idle", "selectionModifier", "selectionModifierType", "addToSelection",
             "addToSelectionContinuous", "layerLocking", "protectAll", "protectTransparency", "protectComposite",
             "protectPosition", "layerSection", "layerSectionType", "layerSectionStart", "layerSectionEnd",
             "videoLayer", "layer3D", "bounds", "targetChannels", "vectorMask", "trim", "trimBasedOn",
             "pixelScaleFactor", "profile", "hdrOptions", "hdrToningMethodType", "hdrtype2"})
        Add(id);
}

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
