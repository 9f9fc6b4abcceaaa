/*
 * Edits and reads an affine transform by copying its six coefficients out, computing on the copy
 * and storing all six back. Each edit acts on the pixel before the existing transform does, so the
 * order of successive calls matters. GetRotation recovers the angle that Rotate put into a
 * north-up transform with square pixels, and IsRotationCalculatable applies the same skew limit
 * without throwing.
 */
#include "Core/Geo/CMathTransformUtils.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Utilities/ComparisonConstants.h"

#include <QObject>

#include <cmath>
#include <numbers>

namespace ORV::Core::Geo
{

using RezIvur::BMathTransform;

namespace
{

// The six coefficients in the platform's order a, b, c, d, e, f.
struct Affine
{
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

Affine Read(BMathTransform const& transform)
{
    Affine t;
    transform.GetAffineParameters(t.a, t.b, t.c, t.d, t.e, t.f);
    return t;
}

void Write(BMathTransform& transform, Affine const& t)
{
    transform.SetAffineParameters(t.a, t.b, t.c, t.d, t.e, t.f);
}

double ToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

Common::CString CMathTransformUtils::kErrorNotNorthUpReferencedImage()
{
    return QObject::tr("Image is not north oriented.");
}

QTransform CMathTransformUtils::GetMatrix(BMathTransform const& transform)
{
    Affine const t = Read(transform);
    return QTransform(t.a, t.d, t.b, t.e, t.c, t.f);
}

void CMathTransformUtils::SetMatrix(BMathTransform& transform, QTransform const& matrix)
{
    // An affine transform has no place for the projective terms m13, m23 and m33, so they are
    // dropped.
    Write(transform, {matrix.m11(), matrix.m21(), matrix.dx(), matrix.m12(), matrix.m22(), matrix.dy()});
}

void CMathTransformUtils::Translate(BMathTransform& transform, double tx, double ty)
{
    Affine t = Read(transform);
    // With a = 2, b = 0 and c = 100, a shift of tx = 5 gives c = 110; a, b, d and e stay as they
    // are.
    t.c += tx * t.a + ty * t.b;
    t.f += tx * t.d + ty * t.e;
    Write(transform, t);
}

void CMathTransformUtils::Scale(BMathTransform& transform, double sx, double sy)
{
    Affine t = Read(transform);
    t.a *= sx;
    t.d *= sx;
    t.b *= sy;
    t.e *= sy;
    Write(transform, t);
}

void CMathTransformUtils::Rotate(BMathTransform& transform, double degrees)
{
    Affine const t = Read(transform);
    double const cosine = std::cos(ToRadians(degrees));
    double const sine = std::sin(ToRadians(degrees));
    Affine r = t;
    // Computed from the untouched t, because a and b each need the other's old value, as do d and
    // e. A north-up a = 1, e = -1 turned by 30 degrees gives a = 0.866, b = d = -0.5, e = -0.866.
    r.a = t.a * cosine + t.b * sine;
    r.b = t.b * cosine - t.a * sine;
    r.d = t.d * cosine + t.e * sine;
    r.e = t.e * cosine - t.d * sine;
    Write(transform, r);
}

void CMathTransformUtils::Flip(BMathTransform& transform, bool horizontal, double size)
{
    Affine t = Read(transform);
    if (horizontal)
    {
        // The origin moves first, while a and d still have their old signs. With a = 2, c = 100
        // and size = 10, c becomes 120 and a becomes -2, so x = 10 now lands on 100, where x = 0
        // was.
        t.c += size * t.a;
        t.f += size * t.d;
        t.a = -t.a;
        t.d = -t.d;
    }
    else
    {
        t.c += size * t.b;
        t.f += size * t.e;
        t.b = -t.b;
        t.e = -t.e;
    }
    Write(transform, t);
}

bool CMathTransformUtils::IsRotationCalculatable(BMathTransform const& transform)
{
    if (!transform.IsValid() || transform.GetMathTransformType() != RezIvur::kAffineTransform)
        return false;
    Affine const t = Read(transform);
    return std::fabs(t.b - t.d) <= std::fabs(kValidAngleTolerance);
}

double CMathTransformUtils::GetRotation(BMathTransform const& transform)
{
    Affine const t = Read(transform);
    if (std::fabs(t.b - t.d) > std::fabs(kValidAngleTolerance))
        throw Common::CException(kErrorNotNorthUpReferencedImage(), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    // Near a quarter turn a vanishes and cannot be divided by, so the sign of b alone picks the
    // side.
    if (std::fabs(t.a) <= Common::Utilities::kEpsilon)
        return t.b > 0 ? -90.0 : 90.0;
    // Rotate leaves b = -a·tan θ, hence the negated a: b = -0.5 and a = 0.866 give 30 degrees.
    double ratio = t.b / -t.a;
    if (ratio != 0 && std::fabs(ratio) <= Common::Utilities::kEpsilon)
        ratio = 0;
    double angle = std::atan(ratio) * 180.0 / std::numbers::pi;
    if (std::fabs(angle) <= std::fabs(kAngleEpsilon))
        angle = 0;
    if (t.a > 0)
        return angle;
    // The arctangent only spans -90 to 90, so a negative a needs another half turn: a = -0.866, b
    // = -0.5 gives -30, then 150.
    return t.b > 0 ? angle - 180.0 : angle + 180.0;
}

void CMathTransformUtils::Print(BMathTransform const&) {}

} // namespace ORV::Core::Geo
