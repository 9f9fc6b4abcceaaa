#pragma once

#include "Core/Geo/CDelimitedPointsSchemaEntity.h"

#include <cstddef>
#include <vector>

namespace ORV::Core::Geo
{

// The columns of a control-point text file, in file order: pixel x, pixel y, world X, world Y.
// GetFirst starts an iteration over them and GetNext continues it.
class CDelimitedPointsFileSchema
{
public:
    CDelimitedPointsFileSchema();

    // Null for an empty schema.
    CDelimitedPointsSchemaEntity const* GetFirst() const;
    // Null after the last entity, or when no iteration is active (which also ends it).
    CDelimitedPointsSchemaEntity const* GetNext() const;

private:
    std::vector<CDelimitedPointsSchemaEntity> m_entities;
    mutable bool m_iterating = false;
    mutable std::size_t m_position = 0;
};

} // namespace ORV::Core::Geo
