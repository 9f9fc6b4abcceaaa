#pragma once

#include "Core/Geo/CSchemaEntity.h"

namespace ORV::Core::Geo
{

// A column of a control-point text file: which coordinate of the point it fills.
class CDelimitedPointsSchemaEntity : public CSchemaEntity
{
public:
    enum EEntityType : int
    {
        ePixelX = 0,
        ePixelY = 1,
        eWorldX = 2,
        eWorldY = 3
    };

    // A required double; any other type throws CExceptionUnknownEnum.
    explicit CDelimitedPointsSchemaEntity(EEntityType type);

    EEntityType GetEntityType() const { return m_entityType; }

private:
    EEntityType m_entityType;
};

} // namespace ORV::Core::Geo
