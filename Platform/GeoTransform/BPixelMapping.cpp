/*
 * Carries points between destination pixels, target world, source world and source pixels. The
 * constructor clones the operations into a context of its own and, for an affine source, works out
 * the inverse matrix once. The operations run in order towards the target and in reverse order,
 * each inverted, towards the source. DestinationToSource chains the whole way back and relies on
 * SetDestinationGrid having been called first.
 */
#include "Platform/GeoTransform/BPixelMapping.h"

#include "Platform/GeoTransform/BFastOperation.h"

#include <cmath>
#include <exception>
#include <stdexcept>

namespace GeoTransform
{
namespace
{
bool IsUsable(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && x != HUGE_VAL && y != HUGE_VAL;
}
} // namespace

BPixelMapping::BPixelMapping(std::vector<PJ*> const& operations, RezIvur::BMathTransform const& sourceTransform)
    : m_sourceTransform(sourceTransform)
{
    if (!operations.empty())
    {
        m_context = proj_context_create();
        if (m_context == nullptr)
            throw std::runtime_error("PROJ context cannot be created");
        proj_context_set_enable_network(m_context, 0);
        for (PJ* operation : operations)
        {
            PJ* const clone = proj_clone(m_context, operation);
            if (clone == nullptr)
            {
                for (PJ* made : m_operations)
                    proj_destroy(made);
                proj_context_destroy(m_context);
                throw std::runtime_error("PROJ operation cannot be cloned");
            }
            m_operations.push_back(clone);
        }
        // m_fast gets one entry per operation, null included, because Trans looks up both vectors
        // with the same index.
        for (PJ* operation : m_operations)
            m_fast.push_back(BFastOperation::For(m_context, operation));
    }
    if (m_sourceTransform.IsAffine())
    {
        double* const f = m_forward;
        m_sourceTransform.GetAffineParameters(f[0], f[1], f[2], f[3], f[4], f[5]);
        double const determinant = f[0] * f[4] - f[1] * f[3];
        // A singular matrix leaves m_sourceAffine false, and both directions then go through
        // m_sourceTransform.
        if (determinant != 0.0 && std::isfinite(determinant))
        {
            // column = (e·(X − c) − b·(Y − f)) / det, row = (a·(Y − f) − d·(X − c)) / det
            m_inverse[0] = f[4] / determinant;
            m_inverse[1] = -f[1] / determinant;
            m_inverse[3] = -f[3] / determinant;
            m_inverse[4] = f[0] / determinant;
            // The offsets reuse the inverted 2x2 part. With x = 2·column + 100 and y = -2·row +
            // 500, the determinant is -4 and the inverse is column = 0.5·x - 50, row = -0.5·y +
            // 250; world (104, 496) gives pixel (2, 2).
            m_inverse[2] = -(m_inverse[0] * f[2] + m_inverse[1] * f[5]);
            m_inverse[5] = -(m_inverse[3] * f[2] + m_inverse[4] * f[5]);
            m_sourceAffine = true;
        }
    }
}

BPixelMapping::~BPixelMapping()
{
    for (PJ* operation : m_operations)
        proj_destroy(operation);
    if (m_context != nullptr)
        proj_context_destroy(m_context);
}

void BPixelMapping::SetDestinationGrid(double originX, double originY, double resolutionX, double resolutionY)
{
    m_originX = originX;
    m_originY = originY;
    m_resolutionX = resolutionX;
    m_resolutionY = resolutionY;
}

bool BPixelMapping::Trans(std::size_t index, PJ_DIRECTION direction, double& x, double& y) const
{
    if (BConversionPipeline const* const fast = m_fast[index].get())
        return direction == PJ_FWD ? fast->Forward(x, y) : fast->Inverse(x, y);
    PJ* const operation = m_operations[index];
    PJ_COORD const result = proj_trans(operation, direction, proj_coord(x, y, 0.0, 0.0));
    if (!IsUsable(result.xy.x, result.xy.y))
    {
        // Clears the error kept on the operation, so that one point that fails does not mark the
        // points after it.
        proj_errno_reset(operation);
        return false;
    }
    x = result.xy.x;
    y = result.xy.y;
    return true;
}

bool BPixelMapping::SourcePixelToSourceWorld(double& x, double& y) const
{
    if (m_sourceAffine)
    {
        // Both inputs are copied first, since x is overwritten before y is worked out.
        double const column = x, row = y;
        x = m_forward[0] * column + m_forward[1] * row + m_forward[2];
        y = m_forward[3] * column + m_forward[4] * row + m_forward[5];
        return IsUsable(x, y);
    }
    try
    {
        m_sourceTransform.ConvertSourceToTarget(x, y);
    }
    catch (std::exception const&)
    {
        return false;
    }
    return IsUsable(x, y);
}

bool BPixelMapping::SourceWorldToSourcePixel(double& x, double& y) const
{
    if (m_sourceAffine)
    {
        double const worldX = x, worldY = y;
        x = m_inverse[0] * worldX + m_inverse[1] * worldY + m_inverse[2];
        y = m_inverse[3] * worldX + m_inverse[4] * worldY + m_inverse[5];
        return IsUsable(x, y);
    }
    // An exception for one point becomes a plain false, which callers treat as a point without an
    // image.
    try
    {
        m_sourceTransform.ConvertTargetToSource(x, y);
    }
    catch (std::exception const&)
    {
        return false;
    }
    return IsUsable(x, y);
}

bool BPixelMapping::SourceWorldToTargetWorld(double& x, double& y) const
{
    for (std::size_t operation = 0; operation < m_operations.size(); ++operation)
        if (!Trans(operation, PJ_FWD, x, y))
            return false;
    return true;
}

bool BPixelMapping::TargetWorldToSourceWorld(double& x, double& y) const
{
    // Counts down with an unsigned index: two operations run as 1, then 0, and an empty list runs
    // none.
    for (std::size_t operation = m_operations.size(); operation-- > 0;)
        if (!Trans(operation, PJ_INV, x, y))
            return false;
    return true;
}

bool BPixelMapping::DestinationToSource(double x, double y, double& sourceX, double& sourceY) const
{
    // The origin is the grid's top-left corner and rows go down. With origin (1000, 2000) and
    // resolution 10, pixel position (0.5, 0.5) is world (1005, 1995).
    sourceX = m_originX + x * m_resolutionX;
    sourceY = m_originY - y * m_resolutionY;
    return TargetWorldToSourceWorld(sourceX, sourceY) && SourceWorldToSourcePixel(sourceX, sourceY);
}

} // namespace GeoTransform
