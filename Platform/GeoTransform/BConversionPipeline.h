#pragma once

#include "Platform/GeoTransform/BProjection.h"

#include <memory>
#include <string>
#include <vector>

namespace GeoTransform
{

// A PROJ pipeline, as PROJ writes it (proj_as_proj_string), evaluated by our own formulas when
// each of its steps is one we know: axisswap, unitconvert between degrees and radians, noop,
// merc, webmerc and laea (oblique and equatorial), forward or inverse. Immutable once parsed, so
// that threads may share one.
class BConversionPipeline
{
public:
    enum EUnit { kUnknownUnit, kDegrees, kRadians, kMetres };

    // Null when a step or a parameter is not one we evaluate.
    static std::unique_ptr<BConversionPipeline> Parse(std::string const& definition);

    // Each answers false, leaving the point unspecified, where the operation cannot convert it.
    bool Forward(double& x, double& y) const;
    bool Inverse(double& x, double& y) const;

    // The unit of the coordinates going in (forward) and coming out.
    EUnit GetInputUnit() const { return m_inputUnit; }
    EUnit GetOutputUnit() const { return m_outputUnit; }
    // Which of the angular coordinates going in and coming out is the latitude; -1 when unknown.
    int GetInputLatitudeAxis() const { return m_inputLatitudeAxis; }
    int GetOutputLatitudeAxis() const { return m_outputLatitudeAxis; }

private:
    struct Step
    {
        enum EKind { kSwap, kScale, kProject };
        EKind kind = kScale;
        bool inverse = false;
        // kSwap: output axis i is input axis source[i], times sign[i].
        int source[2] = {0, 1};
        double sign[2] = {1.0, 1.0};
        // kScale: forward multiplies by factor.
        double factor = 1.0;
        std::shared_ptr<BProjection const> projection;
    };

    static bool ParseStep(std::vector<std::string> const& tokens, Step& step, EUnit& unitIn, EUnit& unitOut);
    static bool Apply(Step const& step, bool forward, double& x, double& y);

    std::vector<Step> m_steps;
    EUnit m_inputUnit = kUnknownUnit;
    EUnit m_outputUnit = kUnknownUnit;
    int m_inputLatitudeAxis = -1;
    int m_outputLatitudeAxis = -1;
};

} // namespace GeoTransform
