#pragma once

#include "Common/Code/General/CString.h"
#include "Platform/RezIvur/EMathTransformType.h"

namespace ORV::Core
{

// A transform model a georeference can be fitted with, its display name and the least number
// of control points it needs.
class CModelInfo
{
public:
    CModelInfo(RezIvur::EMathTransformType type, Common::CString const& name, unsigned short minPoints)
        : m_type(type), m_name(name), m_minPointsCount(minPoints)
    {
    }

    RezIvur::EMathTransformType GetType() const { return m_type; }
    Common::CString const& GetName() const { return m_name; }
    unsigned short GetMinPointsCount() const { return m_minPointsCount; }

private:
    RezIvur::EMathTransformType m_type;
    Common::CString m_name;
    unsigned short m_minPointsCount;
};

} // namespace ORV::Core
