/*
 * Holds the fixed column order of a positional file and walks it with a single cursor kept in
 * mutable members, so a new GetFirst restarts any walk in progress.
 */
#include "Core/Geo/CDelimitedPointsFileSchema.h"

namespace ORV::Core::Geo
{

CDelimitedPointsFileSchema::CDelimitedPointsFileSchema()
    : m_entities{CDelimitedPointsSchemaEntity(CDelimitedPointsSchemaEntity::ePixelX),
                 CDelimitedPointsSchemaEntity(CDelimitedPointsSchemaEntity::ePixelY),
                 CDelimitedPointsSchemaEntity(CDelimitedPointsSchemaEntity::eWorldX),
                 CDelimitedPointsSchemaEntity(CDelimitedPointsSchemaEntity::eWorldY)}
{
}

CDelimitedPointsSchemaEntity const* CDelimitedPointsFileSchema::GetFirst() const
{
    m_position = 0;
    m_iterating = !m_entities.empty();
    return m_iterating ? &m_entities.front() : nullptr;
}

CDelimitedPointsSchemaEntity const* CDelimitedPointsFileSchema::GetNext() const
{
    // The position moves before it is used: from 0 the second entity is returned, and at 3 of four
    // entities 4 < 4 fails and the walk ends.
    if (m_iterating && m_position + 1 < m_entities.size())
        return &m_entities[++m_position];
    m_iterating = false;
    return nullptr;
}

} // namespace ORV::Core::Geo
