#pragma once

#include <QMetaType>

namespace ORV::Core::Geo
{

// One column of a text file's schema: the type of value it holds and whether it may be missing.
class CSchemaEntity
{
public:
    CSchemaEntity() = default;
    // The third argument is kept for schemas whose columns may repeat; no reader uses it yet.
    CSchemaEntity(QMetaType::Type type, bool optional, bool repeatable);

    QMetaType::Type GetType() const { return m_type; }
    bool IsOptional() const { return m_optional; }

private:
    QMetaType::Type m_type = QMetaType::UnknownType;
    bool m_optional = false;
};

} // namespace ORV::Core::Geo
