/*
 * Stores a column's value type and optional flag; the repeatable argument is dropped.
 */
#include "Core/Geo/CSchemaEntity.h"

namespace ORV::Core::Geo
{

CSchemaEntity::CSchemaEntity(QMetaType::Type type, bool optional, bool /*repeatable*/)
    : m_type(type), m_optional(optional)
{
}

} // namespace ORV::Core::Geo
