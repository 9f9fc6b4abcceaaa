/*
 * Describes one column of a delimited point file as a required double; the constructor hands the
 * type through Checked before storing it, so no object holds an unknown coordinate.
 */
#include "Core/Geo/CDelimitedPointsSchemaEntity.h"

#include "Common/Code/General/CExceptionUnknownEnum.h"

namespace ORV::Core::Geo
{

namespace
{

CDelimitedPointsSchemaEntity::EEntityType Checked(CDelimitedPointsSchemaEntity::EEntityType type)
{
    // Relies on the enumerators running without gaps from ePixelX to eWorldY: 3 passes, 4 or -1
    // throws.
    if (type < CDelimitedPointsSchemaEntity::ePixelX || type > CDelimitedPointsSchemaEntity::eWorldY)
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    return type;
}

} // namespace

CDelimitedPointsSchemaEntity::CDelimitedPointsSchemaEntity(EEntityType type)
    : CSchemaEntity(QMetaType::Double, false, false), m_entityType(Checked(type))
{
}

} // namespace ORV::Core::Geo
