#pragma once

#include "Platform/RezIvur/BPoint.h"
#include "Platform/RezIvur/BPointPair.h"
#include "Platform/RezIvur/EMathTransformType.h"

#include <vector>

namespace RezIvur
{

// Pixel-to-world transform. Source = pixel (column, row), target = world (X, Y).
// Affine: X = a·column + b·row + c, Y = d·column + e·row + f.
// Polynomials of order n: X and Y are full two-dimensional polynomials of degree n in
// (column, row); the inverse is a polynomial fitted the other way and refined by Newton steps
// on the forward polynomial, so a round trip is exact to far below a pixel.
class BMathTransform
{
public:
    // An invalid transform of type kNoTransform.
    BMathTransform();
    // Fits the model to the enabled pairs by least squares. Best fit takes the highest polynomial
    // order up to cubic that the number of enabled pairs allows. Throws BMathTransformException
    // when there are too few enabled pairs, when they are degenerate (for example all on one
    // line) or when the model is kNoTransform. Width and height only scale the fit.
    BMathTransform(EMathTransformType type, std::vector<BPointPair> const& pairs, unsigned int width,
                   unsigned int height, bool optimiseFor2D);
    BMathTransform(BMathTransform const&) = default;
    BMathTransform& operator=(BMathTransform const&) = default;
    ~BMathTransform();

    // A new affine transform (owned by the caller), or null when the six values do not make an
    // invertible transform (a·e − b·d is 0) or one of them is not finite.
    static BMathTransform* CreateAffine(double a, double b, double c, double d, double e, double f);

    // Least number of enabled pairs the model can be fitted with; 0 for kNoTransform.
    static unsigned int GetMinimumPointCount(EMathTransformType type);

    // Throws BInvalidTypeException unless the transform is first order (affine or linear).
    void GetAffineParameters(double& a, double& b, double& c, double& d, double& e, double& f) const;
    // Makes this an affine transform; throws BMathTransformException when it is not invertible.
    void SetAffineParameters(double a, double b, double c, double d, double e, double f);

    // Pixel to world and back; throw BKozavirException when the transform is not valid or the
    // point cannot be converted. Z passes unchanged.
    BPoint ConvertSourceToTarget(BPoint const& source) const;
    BPoint ConvertTargetToSource(BPoint const& target) const;
    void ConvertSourceToTarget(double& x, double& y) const;
    void ConvertTargetToSource(double& x, double& y) const;

    bool IsValid() const { return m_valid; }
    EMathTransformType GetMathTransformType() const { return m_type; }
    // 1 for affine, n for a polynomial of order n (best fit: the order chosen), 0 when invalid.
    unsigned int GetPolynomialOrder() const { return m_order; }
    bool IsAffine() const { return m_valid && m_order == 1; }

    bool operator==(BMathTransform const& other) const;
    bool operator!=(BMathTransform const& other) const { return !(*this == other); }

private:
    // A polynomial mapping of two variables, evaluated on normalised input: u = (x − offset) / scale.
    struct Polynomial
    {
        unsigned int order = 0;
        double offsetX = 0.0, offsetY = 0.0, scaleX = 1.0, scaleY = 1.0;
        double outOffsetX = 0.0, outOffsetY = 0.0, outScaleX = 1.0, outScaleY = 1.0;
        std::vector<double> coefficientsX;
        std::vector<double> coefficientsY;

        void Evaluate(double x, double y, double& outX, double& outY) const;
        // Derivatives of the output by the raw input.
        void Jacobian(double x, double y, double& dXdx, double& dXdy, double& dYdx, double& dYdy) const;
    };

    static Polynomial Fit(unsigned int order, std::vector<double> const& xs, std::vector<double> const& ys,
                          std::vector<double> const& outXs, std::vector<double> const& outYs);
    void FitPairs(unsigned int order, std::vector<BPointPair> const& enabled);
    void MakeAffine(double a, double b, double c, double d, double e, double f);
    void CheckValid(char const* location) const;

    EMathTransformType m_type = kNoTransform;
    unsigned int m_order = 0;
    bool m_valid = false;
    // First order: the six affine values and the inverse's.
    double m_affine[6] = {0, 0, 0, 0, 0, 0};
    double m_inverseAffine[6] = {0, 0, 0, 0, 0, 0};
    // Higher orders.
    Polynomial m_forward;
    Polynomial m_inverse;
};

} // namespace RezIvur
