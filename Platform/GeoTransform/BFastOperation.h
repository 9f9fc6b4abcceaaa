#pragma once

#include "Platform/GeoTransform/BConversionPipeline.h"

#include <proj.h>

#include <memory>
#include <string>

namespace GeoTransform
{

// Decides whether a PROJ operation may be converted by our own formulas in place of proj_trans:
// only when its pipeline (every alternative's, for an operation that chooses among several per
// point) is one BConversionPipeline evaluates, and our formulas agree with PROJ, in the values and
// in where the conversion fails, over samples spread across the globe, the operation's images of
// them and the boxes round those images. The verdict is kept per pipeline for the process.
class BFastOperation
{
public:
    // The pipeline to evaluate in place of the operation, or null where PROJ must convert. The
    // operation must belong to the context, on the calling thread.
    static std::shared_ptr<BConversionPipeline const> For(PJ_CONTEXT* context, PJ* operation);

    // The one pipeline the operation converts with, or empty when it has none or alternatives
    // that differ.
    static std::string DefinitionOf(PJ_CONTEXT* context, PJ* operation, bool& alternatives);

    // Whether the pipeline gives what proj_trans gives (the operation in the context) over the samples, within 1e-9 degrees or
    // 1e-6 metres, and fails where it fails.
    static bool Agrees(PJ_CONTEXT* context, BConversionPipeline const& pipeline, PJ* operation);

    // Whether a point is PROJ's within the tolerance of its unit; an angular longitude is judged
    // by the distance along its parallel.
    static bool Close(BConversionPipeline::EUnit unit, int latitudeAxis, double x, double y, double expectedX,
                      double expectedY);
};

} // namespace GeoTransform
