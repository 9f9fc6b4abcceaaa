#pragma once

#include "Common/Code/General/CString.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <QTransform>

namespace ORV::Core::Geo
{

// Largest |b − d| of an affine transform for which a rotation angle is defined.
inline constexpr double kValidAngleTolerance = 0.01;
// Rotations smaller than this, in degrees, are reported as 0.
inline constexpr double kAngleEpsilon = 0.01;

// Edits of an affine pixel-to-world transform through its six coefficients (a, b, c, d, e, f):
// X = a·x + b·y + c, Y = d·x + e·y + f for pixel column x and row y (downwards). Each operation
// describes the new transform in terms of the old one for a pixel p of the edited image.
class CMathTransformUtils
{
public:
    CMathTransformUtils() = delete;

    // "Image is not north oriented."
    static Common::CString kErrorNotNorthUpReferencedImage();

    // m11 = a, m12 = d, m21 = b, m22 = e, dx = c, dy = f: the matrix maps (x, y) as the transform does.
    static QTransform GetMatrix(RezIvur::BMathTransform const& transform);
    static void SetMatrix(RezIvur::BMathTransform& transform, QTransform const& matrix);

    // new(p) = old(p + (tx, ty)).
    static void Translate(RezIvur::BMathTransform& transform, double tx, double ty);
    // new(p) = old(sx·px, sy·py).
    static void Scale(RezIvur::BMathTransform& transform, double sx, double sy);
    // new(p) = old(R(p)), R(x, y) = (x·cos θ − y·sin θ, x·sin θ + y·cos θ), θ in degrees.
    static void Rotate(RezIvur::BMathTransform& transform, double degrees);
    // The exact mirror: new(x, y) = old(size − x, y) (horizontal) or old(x, size − y), rotated
    // transforms included.
    static void Flip(RezIvur::BMathTransform& transform, bool horizontal, double size);

    // Affine and |b − d| ≤ kValidAngleTolerance.
    static bool IsRotationCalculatable(RezIvur::BMathTransform const& transform);
    // Degrees in (−180, 180]; throws CException kErrorNotNorthUpReferencedImage when |b − d| is
    // beyond kValidAngleTolerance.
    static double GetRotation(RezIvur::BMathTransform const& transform);

    // Diagnostic hook; writes nothing.
    static void Print(RezIvur::BMathTransform const& transform);
};

} // namespace ORV::Core::Geo
