/*
 * Starts a schema with sequential numbering and no reference file; copies take over the path,
 * naming and format unchanged.
 */
#include "Plugins/Tiling/CDestinationSchema.h"

namespace ORV::Tile
{

CDestinationSchema::CDestinationSchema()
    : m_naming(kSequentialNumbering), m_referenceFormat(Common::Geo::eGeoreferenceFormatNone)
{
}

CDestinationSchema::CDestinationSchema(CDestinationSchema const& other) = default;

CDestinationSchema& CDestinationSchema::operator=(CDestinationSchema const& other) = default;

} // namespace ORV::Tile
