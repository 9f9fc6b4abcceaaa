#pragma once

#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/General/CFormatFile.h"
#include "Core/Geo/CControlPoints.h"

class QWidget;

namespace ORV::Core::Geo
{

// A format file from which control points can be read.
class CPointsFile : public CFormatFile
{
public:
    using CFormatFile::CFormatFile;
    ~CPointsFile() override;

    // Reads the file for a document of the geometry. On failure: throws with throwErrors, else
    // shows a box over parent and returns false.
    virtual bool Load(Common::Photoshop::CDocumentGeometry const& geometry, QWidget& parent, bool throwErrors,
                      bool pointsOnly) = 0;
    virtual int GetControlPointsCount() const = 0;
    virtual CControlPoints GetControlPoints() const = 0;
};

} // namespace ORV::Core::Geo
