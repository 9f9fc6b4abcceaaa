#pragma once

#include "Platform/Photoshop/PITypes.h"

#include <map>
#include <optional>
#include <string>

namespace Host
{

// The editor's string IDs and the type IDs it gives them. Type IDs of new string IDs have a zero top
// byte, so they never equal a code of four printable characters; a string ID that names one of the
// editor's own four-character events (such as "revealAll" for 'RvlA') has that code as its type ID.
class CStringIdTable
{
public:
    // Holds the string IDs the product names.
    CStringIdTable();

    // The type ID of a string ID, adding it when it is new.
    PIFourCC Add(std::string const& stringId);
    std::optional<PIFourCC> TypeId(std::string const& stringId) const;
    std::optional<std::string> StringId(PIFourCC typeId) const;

private:
    void AddCharacterId(std::string const& stringId, PIFourCC code);

    std::map<std::string, PIFourCC> m_types;
    std::map<PIFourCC, std::string> m_strings;
    PIFourCC m_next = 0x00010000;
};

} // namespace Host
