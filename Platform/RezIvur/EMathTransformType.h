#pragma once

namespace RezIvur
{

// The platform's transform models. The polynomial of order n needs (n + 1)(n + 2) / 2 points.
enum EMathTransformType : int
{
    kAffineTransform = 0,
    kLinearPolynomialTransform = 1,
    kQuadraticPolynomialTransform = 2,
    kCubicPolynomialTransform = 3,
    kQuarticPolynomialTransform = 4,
    kQuinticPolynomialTransform = 5,
    kBestFitTransform = 6,
    kNoTransform = 7
};

} // namespace RezIvur
