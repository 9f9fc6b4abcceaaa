#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"

#include <cstdint>

namespace ORV::Tile
{

// Where the tiles go: the folder, how the files are numbered and the reference-file format
// written beside each tile.
class CDestinationSchema
{
public:
    // Naming options (m_naming).
    static constexpr int32_t kSequentialNumbering = 0;
    static constexpr int32_t kSeparateRowColumnNumbers = 1;

    CDestinationSchema();
    CDestinationSchema(CDestinationSchema const& other);
    CDestinationSchema& operator=(CDestinationSchema const& other);

    // Separators cleaned to "/".
    Common::CString m_path;
    int32_t m_naming;
    // 0: no reference file.
    Common::Geo::EGeoreferenceFormat m_referenceFormat;
};

} // namespace ORV::Tile
