#pragma once

#include "Platform/Kozavir/CProjObject.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BPoint.h"

namespace RezIvur
{

// Converts coordinates from one system to another through PROJ's best operation between them.
class BCoordTransform
{
public:
    // Throws BKozavirException when no operation can be built.
    BCoordTransform(BCoordSys const& source, BCoordSys const& destination);
    BCoordTransform(BCoordTransform const&) = delete;
    BCoordTransform& operator=(BCoordTransform const&) = delete;
    ~BCoordTransform();

    // Throw BKozavirException when the point cannot be converted.
    BPoint ConvertSourceToTarget(BPoint const& point) const;
    BPoint ConvertTargetToSource(BPoint const& point) const;

    BCoordSys const& GetSource() const { return m_source; }
    BCoordSys const& GetDestination() const { return m_destination; }

private:
    BPoint Convert(BPoint const& point, PJ_DIRECTION direction) const;

    BCoordSys m_source;
    BCoordSys m_destination;
    Kozavir::CProjObject m_operation;
};

} // namespace RezIvur
