/*
 * Fits a mapping from pixel to world coordinates to control points and converts points both ways.
 * The constructor chooses an order and FitPairs solves it through Fit, by least squares on
 * normalised values. A first-order result is reduced to six affine values with a closed-form
 * inverse; a higher order keeps a forward polynomial and a second one fitted the other way, from
 * which ConvertTargetToSource starts its Newton search. m_order selects between the two forms, and
 * m_valid is set only once a usable form is stored.
 */
#include "Platform/RezIvur/BMathTransform.h"

#include "Platform/RezIvur/BInvalidTypeException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BMathTransformException.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <string>

namespace RezIvur
{
namespace
{
constexpr unsigned int kBestFitHighestOrder = 3;
constexpr int kNewtonIterations = 30;
constexpr double kNewtonTolerance = 1e-12;

// Counts the monomials of two variables up to the order: 3, 6, 10, 15 and 21 for orders 1 to 5. It
// is also the least number of pairs, since each pair gives one equation for each output
// coordinate.
unsigned int TermCount(unsigned int order)
{
    return (order + 1) * (order + 2) / 2;
}

// Sizes the power tables and must cover the largest value OrderOf returns. The term arrays of 32
// hold the 21 terms of order 5 and would overflow at order 7, which has 36.
constexpr unsigned int kHighestOrder = 5;

// Powers 0..order of a value.
void Powers(unsigned int order, double value, double* out)
{
    out[0] = 1.0;
    for (unsigned int i = 1; i <= order; ++i)
        out[i] = out[i - 1] * value;
}

// The monomials u^i·v^j with i + j <= order, lowest degree first.
void Monomials(unsigned int order, double u, double v, double* out)
{
    double pu[kHighestOrder + 1];
    double pv[kHighestOrder + 1];
    Powers(order, u, pu);
    Powers(order, v, pv);
    std::size_t k = 0;
    // Order 2 gives 1, u, v, u², uv, v². Fit and Evaluate must share this sequence, and FitPairs
    // relies on the constant, u and v coming first.
    for (unsigned int degree = 0; degree <= order; ++degree)
        for (unsigned int j = 0; j <= degree; ++j)
            out[k++] = pu[degree - j] * pv[j];
}

// Derivatives of the monomials by u and by v.
void MonomialDerivatives(unsigned int order, double u, double v, double* du, double* dv)
{
    double pu[kHighestOrder + 1];
    double pv[kHighestOrder + 1];
    Powers(order, u, pu);
    Powers(order, v, pv);
    std::size_t k = 0;
    for (unsigned int degree = 0; degree <= order; ++degree)
    {
        for (unsigned int j = 0; j <= degree; ++j)
        {
            unsigned int const i = degree - j;
            // The zero tests keep the unsigned i - 1 and j - 1 from wrapping to a huge index. For
            // u²v, i is 2 and j is 1, giving 2uv by u and u² by v.
            du[k] = i == 0 ? 0.0 : i * pu[i - 1] * pv[j];
            dv[k] = j == 0 ? 0.0 : j * pu[i] * pv[j - 1];
            ++k;
        }
    }
}

// Finds the mean and the largest distance from it, so that (value - offset) / scale lies within -1
// to 1. The values 0, 10 and 50 give offset 20 and scale 30. Identical values or none give scale
// 1, which avoids a division by zero.
void Normalisation(std::vector<double> const& values, double& offset, double& scale)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    offset = values.empty() ? 0.0 : sum / static_cast<double>(values.size());
    double spread = 0.0;
    for (double v : values)
        spread = std::max(spread, std::fabs(v - offset));
    scale = spread > 0.0 ? spread : 1.0;
}

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

unsigned int OrderOf(EMathTransformType type)
{
    switch (type)
    {
    case kAffineTransform:
    case kLinearPolynomialTransform:
        return 1;
    case kQuadraticPolynomialTransform:
        return 2;
    case kCubicPolynomialTransform:
        return 3;
    case kQuarticPolynomialTransform:
        return 4;
    case kQuinticPolynomialTransform:
        return 5;
    // kBestFitTransform ends here too, so callers handle it themselves; otherwise 0 means that
    // there is nothing to fit.
    default:
        return 0;
    }
}
} // namespace

void BMathTransform::Polynomial::Evaluate(double x, double y, double& outX, double& outY) const
{
    double const u = (x - offsetX) / scaleX;
    double const v = (y - offsetY) / scaleY;
    double terms[32];
    Monomials(order, u, v, terms);
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::size_t k = 0; k < coefficientsX.size(); ++k)
    {
        sumX += coefficientsX[k] * terms[k];
        sumY += coefficientsY[k] * terms[k];
    }
    outX = outOffsetX + outScaleX * sumX;
    outY = outOffsetY + outScaleY * sumY;
}

void BMathTransform::Polynomial::Jacobian(double x, double y, double& dXdx, double& dXdy, double& dYdx,
                                          double& dYdy) const
{
    double const u = (x - offsetX) / scaleX;
    double const v = (y - offsetY) / scaleY;
    double du[32];
    double dv[32];
    MonomialDerivatives(order, u, v, du, dv);
    double sXu = 0.0, sXv = 0.0, sYu = 0.0, sYv = 0.0;
    for (std::size_t k = 0; k < coefficientsX.size(); ++k)
    {
        sXu += coefficientsX[k] * du[k];
        sXv += coefficientsX[k] * dv[k];
        sYu += coefficientsY[k] * du[k];
        sYv += coefficientsY[k] * dv[k];
    }
    // By the chain rule the output scale multiplies and the input scale divides, because the sums
    // are derivatives between normalised values; the offsets are constants and drop out.
    dXdx = outScaleX * sXu / scaleX;
    dXdy = outScaleX * sXv / scaleY;
    dYdx = outScaleY * sYu / scaleX;
    dYdy = outScaleY * sYv / scaleY;
}

BMathTransform::BMathTransform() = default;

BMathTransform::BMathTransform(EMathTransformType type, std::vector<BPointPair> const& pairs, unsigned int,
                               unsigned int, bool)
    : m_type(type)
{
    std::vector<BPointPair> enabled;
    std::copy_if(pairs.begin(), pairs.end(), std::back_inserter(enabled),
                 [](BPointPair const& pair) { return pair.IsEnabled(); });

    unsigned int order = OrderOf(type);
    if (type == kBestFitTransform)
    {
        order = 0;
        // Takes the first order, from 3 downwards, whose term count the pairs reach: 12 pairs give
        // order 3, 7 give order 2 and 5 give order 1.
        for (unsigned int candidate = kBestFitHighestOrder; candidate >= 1 && order == 0; --candidate)
            if (enabled.size() >= TermCount(candidate))
                order = candidate;
        if (order == 0)
            order = 1;
    }
    if (order == 0)
        throw BMathTransformException(L"BMathTransform::BMathTransform",
                                      L"The transform model cannot be fitted to points.");
    FitPairs(order, enabled);
}

BMathTransform::~BMathTransform() = default;

BMathTransform* BMathTransform::CreateAffine(double a, double b, double c, double d, double e, double f)
{
    if (!AllFinite({a, b, c, d, e, f}))
        return nullptr;
    double const determinant = a * e - b * d;
    // A determinant this close to zero is refused as well, because MakeAffine divides by it and
    // the quotients could overflow.
    if (determinant == 0.0 || !std::isfinite(determinant) || std::fabs(determinant) < 1e-300)
        return nullptr;
    auto* transform = new BMathTransform();
    transform->m_type = kAffineTransform;
    transform->MakeAffine(a, b, c, d, e, f);
    return transform;
}

unsigned int BMathTransform::GetMinimumPointCount(EMathTransformType type)
{
    if (type == kBestFitTransform)
        return TermCount(1);
    unsigned int const order = OrderOf(type);
    return order == 0 ? 0 : TermCount(order);
}

// Stores the six values with their inverse and marks the transform valid. Callers must have ruled
// out a zero determinant, and m_type is left to them, so a fitted linear polynomial keeps its own
// type.
void BMathTransform::MakeAffine(double a, double b, double c, double d, double e, double f)
{
    double const determinant = a * e - b * d;
    m_affine[0] = a;
    m_affine[1] = b;
    m_affine[2] = c;
    m_affine[3] = d;
    m_affine[4] = e;
    m_affine[5] = f;
    // column = (e·(X − c) − b·(Y − f)) / det, row = (−d·(X − c) + a·(Y − f)) / det
    m_inverseAffine[0] = e / determinant;
    m_inverseAffine[1] = -b / determinant;
    // With a = 2, b = 0, c = 10, d = 0, e = -2, f = 50 the determinant is -4 and the inverse is
    // 0.5, 0, -5, 0, -0.5, 25; pixel (3, 4) goes to (16, 42) and back to (3, 4).
    m_inverseAffine[2] = (b * f - e * c) / determinant;
    m_inverseAffine[3] = -d / determinant;
    m_inverseAffine[4] = a / determinant;
    m_inverseAffine[5] = (d * c - a * f) / determinant;
    m_order = 1;
    m_valid = true;
    // Drops polynomials left from an earlier higher-order fit, which first-order conversions do
    // not read.
    m_forward = Polynomial();
    m_inverse = Polynomial();
}

// Builds one row per point and one column per monomial, then solves X and Y together because both
// share the same matrix.
BMathTransform::Polynomial BMathTransform::Fit(unsigned int order, std::vector<double> const& xs,
                                               std::vector<double> const& ys, std::vector<double> const& outXs,
                                               std::vector<double> const& outYs)
{
    Polynomial polynomial;
    polynomial.order = order;
    Normalisation(xs, polynomial.offsetX, polynomial.scaleX);
    Normalisation(ys, polynomial.offsetY, polynomial.scaleY);
    Normalisation(outXs, polynomial.outOffsetX, polynomial.outScaleX);
    Normalisation(outYs, polynomial.outOffsetY, polynomial.outScaleY);

    Eigen::Index const rows = static_cast<Eigen::Index>(xs.size());
    Eigen::Index const columns = static_cast<Eigen::Index>(TermCount(order));
    Eigen::MatrixXd design(rows, columns);
    Eigen::MatrixXd targets(rows, 2);
    double terms[32];
    for (Eigen::Index r = 0; r < rows; ++r)
    {
        std::size_t const i = static_cast<std::size_t>(r);
        Monomials(order, (xs[i] - polynomial.offsetX) / polynomial.scaleX,
                  (ys[i] - polynomial.offsetY) / polynomial.scaleY, terms);
        for (Eigen::Index c = 0; c < columns; ++c)
            design(r, c) = terms[c];
        targets(r, 0) = (outXs[i] - polynomial.outOffsetX) / polynomial.outScaleX;
        targets(r, 1) = (outYs[i] - polynomial.outOffsetY) / polynomial.outScaleY;
    }

    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
    qr.setThreshold(1e-10);
    // A rank below the column count means that several polynomials fit equally well. Points (0,
    // 0), (1, 1) and (2, 2) normalise to equal u and v, so order 1 reaches rank 2 of 3.
    if (qr.rank() < columns)
        throw BMathTransformException(L"BMathTransform::BMathTransform",
                                      L"The control points are degenerate: they do not determine the transform.");
    Eigen::MatrixXd const solution = qr.solve(targets);
    if (!solution.allFinite())
        throw BMathTransformException(L"BMathTransform::BMathTransform", L"The fit did not give finite values.");
    polynomial.coefficientsX.assign(solution.col(0).data(), solution.col(0).data() + columns);
    polynomial.coefficientsY.assign(solution.col(1).data(), solution.col(1).data() + columns);
    return polynomial;
}

void BMathTransform::FitPairs(unsigned int order, std::vector<BPointPair> const& enabled)
{
    unsigned int const needed = TermCount(order);
    if (enabled.size() < needed)
        throw BMathTransformException(L"BMathTransform::BMathTransform",
                                      BString("The transform needs at least " + std::to_string(needed) +
                                              " enabled control points, " + std::to_string(enabled.size()) +
                                              " given."));
    std::vector<double> columns, rows, xs, ys;
    for (auto const& pair : enabled)
    {
        columns.push_back(pair.GetPixelColumn());
        rows.push_back(pair.GetPixelRow());
        xs.push_back(pair.GetX());
        ys.push_back(pair.GetY());
    }
    Polynomial const forward = Fit(order, columns, rows, xs, ys);
    if (order == 1)
    {
        // X = oX + sX·(c0 + c1·(col − mc)/sc + c2·(row − mr)/sr), likewise Y.
        auto affineOf = [&forward](std::vector<double> const& k, double outOffset, double outScale, double& p,
                                   double& q, double& r) {
            p = outScale * k[1] / forward.scaleX;
            q = outScale * k[2] / forward.scaleY;
            r = outOffset + outScale * (k[0] - k[1] * forward.offsetX / forward.scaleX -
                                        k[2] * forward.offsetY / forward.scaleY);
        };
        double a, b, c, d, e, f;
        affineOf(forward.coefficientsX, forward.outOffsetX, forward.outScaleX, a, b, c);
        affineOf(forward.coefficientsY, forward.outOffsetY, forward.outScaleY, d, e, f);
        // Fit checks only the spread of its inputs, here the pixels. World points on one line can
        // pass it, yet flatten the plane so that no inverse exists.
        if (!AllFinite({a, b, c, d, e, f}) || a * e - b * d == 0.0)
            throw BMathTransformException(L"BMathTransform::BMathTransform",
                                          L"The fitted affine transform is not invertible.");
        MakeAffine(a, b, c, d, e, f);
        return;
    }
    m_forward = forward;
    // The same fit with input and output swapped gives only an estimate, as the inverse of a
    // polynomial is in general no polynomial. It throws when the world positions are degenerate,
    // before m_valid is set.
    m_inverse = Fit(order, xs, ys, columns, rows);
    m_order = order;
    m_valid = true;
}

void BMathTransform::GetAffineParameters(double& a, double& b, double& c, double& d, double& e, double& f) const
{
    if (!m_valid || m_order != 1)
        throw BInvalidTypeException(L"BMathTransform::GetAffineParameters", L"The transform is not affine.");
    a = m_affine[0];
    b = m_affine[1];
    c = m_affine[2];
    d = m_affine[3];
    e = m_affine[4];
    f = m_affine[5];
}

void BMathTransform::SetAffineParameters(double a, double b, double c, double d, double e, double f)
{
    double const determinant = a * e - b * d;
    if (!AllFinite({a, b, c, d, e, f}) || determinant == 0.0 || !std::isfinite(determinant))
        throw BMathTransformException(L"BMathTransform::SetAffineParameters",
                                      L"The affine parameters do not make an invertible transform.");
    // Reached only after the checks, so a refused call leaves the old transform whole.
    m_type = kAffineTransform;
    MakeAffine(a, b, c, d, e, f);
}

void BMathTransform::CheckValid(char const* location) const
{
    if (!m_valid)
        throw BKozavirException(BString(location), L"The math transform is not valid.");
}

void BMathTransform::ConvertSourceToTarget(double& x, double& y) const
{
    CheckValid("BMathTransform::ConvertSourceToTarget");
    double outX, outY;
    if (m_order == 1)
    {
        outX = m_affine[0] * x + m_affine[1] * y + m_affine[2];
        outY = m_affine[3] * x + m_affine[4] * y + m_affine[5];
    }
    else
        m_forward.Evaluate(x, y, outX, outY);
    // The caller's x and y are overwritten only after this test, so a throw leaves them unchanged.
    if (!std::isfinite(outX) || !std::isfinite(outY))
        throw BKozavirException(L"BMathTransform::ConvertSourceToTarget", L"The point cannot be converted.");
    x = outX;
    y = outY;
}

void BMathTransform::ConvertTargetToSource(double& x, double& y) const
{
    CheckValid("BMathTransform::ConvertTargetToSource");
    double column, row;
    if (m_order == 1)
    {
        column = m_inverseAffine[0] * x + m_inverseAffine[1] * y + m_inverseAffine[2];
        row = m_inverseAffine[3] * x + m_inverseAffine[4] * y + m_inverseAffine[5];
    }
    else
    {
        m_inverse.Evaluate(x, y, column, row);
        // Newton steps on the forward polynomial make the inverse exact where it converges.
        double bestColumn = column, bestRow = row;
        // Starts above any finite error, so the first position with a finite residual becomes the
        // best; if there is none, the estimate from m_inverse is kept.
        double bestError = HUGE_VAL;
        for (int i = 0; i < kNewtonIterations; ++i)
        {
            double fx, fy;
            m_forward.Evaluate(column, row, fx, fy);
            double const rx = fx - x;
            double const ry = fy - y;
            double const error = std::hypot(rx, ry);
            if (!std::isfinite(error))
                break;
            if (error < bestError)
            {
                bestError = error;
                bestColumn = column;
                bestRow = row;
            }
            double j11, j12, j21, j22;
            m_forward.Jacobian(column, row, j11, j12, j21, j22);
            double const determinant = j11 * j22 - j12 * j21;
            if (determinant == 0.0 || !std::isfinite(determinant))
                break;
            // Solves the two-by-two system in which the Jacobian times the step equals the
            // residual. With Jacobian 2, 0, 0, -2 and residual (4, 2) the step is (2, -1), which
            // is then subtracted.
            double const dc = (j22 * rx - j12 * ry) / determinant;
            double const dr = (-j21 * rx + j11 * ry) / determinant;
            column -= dc;
            row -= dr;
            // The step is judged relative to the position: at column 3000, row 4000 the limit is
            // about 5e-9 pixel. The position just reached is taken without computing its residual
            // again.
            if (std::hypot(dc, dr) < kNewtonTolerance * (1.0 + std::hypot(column, row)))
            {
                bestColumn = column;
                bestRow = row;
                break;
            }
        }
        // When the steps run out or break off, this restores the position with the smallest
        // residual seen rather than the last one, which may have drifted away.
        column = bestColumn;
        row = bestRow;
    }
    if (!std::isfinite(column) || !std::isfinite(row))
        throw BKozavirException(L"BMathTransform::ConvertTargetToSource", L"The point cannot be converted.");
    x = column;
    y = row;
}

BPoint BMathTransform::ConvertSourceToTarget(BPoint const& source) const
{
    double x = source.GetX();
    double y = source.GetY();
    ConvertSourceToTarget(x, y);
    return BPoint(x, y, source.GetZ());
}

BPoint BMathTransform::ConvertTargetToSource(BPoint const& target) const
{
    double x = target.GetX();
    double y = target.GetY();
    ConvertTargetToSource(x, y);
    return BPoint(x, y, target.GetZ());
}

// Compares exactly, without tolerance. The type counts too, so an affine and a linear polynomial
// transform with the same six values are unequal.
bool BMathTransform::operator==(BMathTransform const& other) const
{
    if (m_valid != other.m_valid || m_type != other.m_type || m_order != other.m_order)
        return false;
    if (!m_valid)
        return true;
    if (m_order == 1)
        return std::equal(std::begin(m_affine), std::end(m_affine), std::begin(other.m_affine));
    auto same = [](Polynomial const& p, Polynomial const& q) {
        return p.offsetX == q.offsetX && p.offsetY == q.offsetY && p.scaleX == q.scaleX && p.scaleY == q.scaleY &&
               p.outOffsetX == q.outOffsetX && p.outOffsetY == q.outOffsetY && p.outScaleX == q.outScaleX &&
               p.outScaleY == q.outScaleY && p.coefficientsX == q.coefficientsX && p.coefficientsY == q.coefficientsY;
    };
    // The orders already matched above, and the fitted inverse takes no part in the comparison.
    return same(m_forward, other.m_forward);
}

} // namespace RezIvur
