#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/General/CVertex.h"

#include <QMap>
#include <QPoint>

namespace ORV::GCP
{

class CCanvasPoint;

// The control-point record the point table, the canvas and the dialog exchange; rows and canvas
// markers are matched by the key (a QUuid in text form).
struct PointInfo
{
    Common::CString m_key;
    Common::CString m_name;
    QPoint m_pixel;
    Common::CVertex<double> m_world;
    double m_normalizedX = 0.0;
    double m_normalizedY = 0.0;
    // In an added point: used in the fit; in a selection message: selected.
    bool m_used = false;
    // Not owned.
    CCanvasPoint* m_canvasPoint = nullptr;
};

using PointLookup = QMap<Common::CString, PointInfo>;

} // namespace ORV::GCP
