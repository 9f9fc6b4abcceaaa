/*
 * Checks that polynomial transforms from pixel to world positions fit, convert and invert
 * correctly, and how a georeference record stores them with their point pairs. The input is
 * sampled from two known mappings, an affine one given by kA to kF and the curved one in Curved.
 * Results are held against the known mapping, against the independent least-squares fit in
 * OwnPolynomialFit, or against GDAL's GCP transformer. Random points come from fixed seeds, so a
 * failure repeats with the same compiler and standard library.
 */
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BInvalidTypeException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Platform/RezIvur/BMathTransformException.h"

#include <Eigen/Dense>
#include <gdal_alg.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace RezIvur;

namespace
{
// World x is kA * column + kB * row + kC, and world y is kD * column + kE * row + kF. The
// determinant is 30 * -30 - 0.5 * -0.25 = -899.875, far from zero, so the mapping can be inverted.
constexpr double kA = 30.0, kB = 0.5, kC = 500000.0, kD = -0.25, kE = -30.0, kF = 5000000.0;

// A smooth, curved pixel-to-world mapping of a 4000 × 3000 image.
void Curved(double column, double row, double& x, double& y)
{
    // Both formulas reach degree three, so orders one and two can only approximate them, while
    // order three and above can reproduce them up to rounding. At column 1000, row 1000, x is
    // 400000 + 25000 + 800 + 200 + 100 - 3 = 426097.
    x = 400000.0 + 25.0 * column + 0.8 * row + 2e-4 * column * row + 1e-4 * column * column - 3e-9 * column * column * row;
    y = 6000000.0 - 24.0 * row + 0.5 * column + 3e-4 * row * row - 2e-4 * column * row + 1e-9 * row * row * row;
}

// Points scattered over the image (no three on a line, no six on a conic).
std::vector<BPointPair> ScatteredPairs(std::size_t count, bool curved, unsigned seed = 7)
{
    // The layout of the points rests on the seed and the count. Changing either can give points
    // that no longer determine the polynomial a test fits.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> columns(0, 3999);
    std::uniform_int_distribution<int> rows(0, 2999);
    std::vector<BPointPair> pairs;
    for (std::size_t i = 0; i < count; ++i)
    {
        int const column = columns(random);
        int const row = rows(random);
        double x, y;
        if (curved)
            Curved(column, row, x, y);
        else
        {
            x = kA * column + kB * row + kC;
            y = kD * column + kE * row + kF;
        }
        pairs.emplace_back(column, row, x, y, 0.0, BString(L"P") + BString(std::to_string(i)), true);
    }
    return pairs;
}

std::vector<GDAL_GCP> ToGCPs(std::vector<BPointPair> const& pairs)
{
    std::vector<GDAL_GCP> gcps(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        // GDAL_GCP declares these strings as char*, hence the casts. They are literals and not
        // owned, so the list must not go to GDALDeinitGCPs, which would free them.
        gcps[i].pszId = const_cast<char*>("");
        gcps[i].pszInfo = const_cast<char*>("");
        gcps[i].dfGCPPixel = pairs[i].GetPixelColumn();
        gcps[i].dfGCPLine = pairs[i].GetPixelRow();
        gcps[i].dfGCPX = pairs[i].GetX();
        gcps[i].dfGCPY = pairs[i].GetY();
        gcps[i].dfGCPZ = 0.0;
    }
    return gcps;
}

// Points at arbitrary sub-pixel positions on the curved mapping, each moved a little so that a
// fit with more points than terms is a real least-squares fit.
std::vector<BPointPair> FractionalPairs(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    // Positions reach 10 pixels beyond the image on each side, so the fit also sees negative and
    // fractional values.
    std::uniform_real_distribution<double> columns(-10.0, 4010.0);
    std::uniform_real_distribution<double> rows(-10.0, 3010.0);
    std::uniform_real_distribution<double> noise(-2.0, 2.0);
    std::vector<BPointPair> pairs;
    for (std::size_t i = 0; i < count; ++i)
    {
        double const column = columns(random);
        double const row = rows(random);
        double x, y;
        Curved(column, row, x, y);
        pairs.emplace_back(column, row, x + noise(random), y + noise(random), 0.0, BString(L"F"), true);
    }
    return pairs;
}

// The polynomial of the given order fitted by the test's own least squares (an SVD over
// monomials of the centred, scaled pixel position), evaluated at a pixel position.
class OwnPolynomialFit
{
public:
    // Positions come separately from the pairs so that the same world targets can be fitted to
    // exact or to rounded pixels. Both vectors must have at least as many entries as pairs,
    // because they are indexed by the pair number.
    OwnPolynomialFit(unsigned int order, std::vector<double> const& columns, std::vector<double> const& rows,
                     std::vector<BPointPair> const& pairs)
        : m_order(order)
    {
        Eigen::MatrixXd design(static_cast<Eigen::Index>(pairs.size()), static_cast<Eigen::Index>(TermCount()));
        Eigen::MatrixXd targets(static_cast<Eigen::Index>(pairs.size()), 2);
        for (std::size_t i = 0; i < pairs.size(); ++i)
        {
            design.row(static_cast<Eigen::Index>(i)) = Terms(columns[i], rows[i]).transpose();
            // Subtracting the offsets leaves smaller targets, which saves digits in the solve;
            // Evaluate adds the same offsets back.
            targets(static_cast<Eigen::Index>(i), 0) = pairs[i].GetX() - kOffsetX;
            targets(static_cast<Eigen::Index>(i), 1) = pairs[i].GetY() - kOffsetY;
        }
        // One solve serves both axes: column 0 holds the coefficients for x and column 1 those for
        // y. The SVD works on the design matrix itself, while normal equations would square its
        // condition number.
        m_coefficients = design.bdcSvd(Eigen::ComputeThinU | Eigen::ComputeThinV).solve(targets);
    }

    void Evaluate(double column, double row, double& x, double& y) const
    {
        Eigen::VectorXd const terms = Terms(column, row);
        x = kOffsetX + terms.dot(m_coefficients.col(0));
        y = kOffsetY + terms.dot(m_coefficients.col(1));
    }

private:
    static constexpr double kOffsetX = 400000.0, kOffsetY = 6000000.0;

    // Order 1 gives 2 * 3 / 2 = 3 terms, order 3 gives 10 and order 5 gives 21.
    std::size_t TermCount() const { return (m_order + 1) * (m_order + 2) / 2; }
    Eigen::VectorXd Terms(double column, double row) const
    {
        // Columns 0 to 4000 map to -1 to 1 and rows 0 to 3000 to -0.75 to 0.75, so fifth powers
        // stay small and the terms comparable in size. The constructor and Evaluate both use this
        // scaling; coefficients found with one scaling are meaningless with another.
        double const u = (column - 2000.0) / 2000.0;
        double const v = (row - 1500.0) / 2000.0;
        Eigen::VectorXd terms(static_cast<Eigen::Index>(TermCount()));
        Eigen::Index k = 0;
        // Within a degree the power moves from u to v, so order 2 yields 1, u, v, u * u, u * v, v
        // * v. The position of a term here is also the row of its coefficient.
        for (unsigned int degree = 0; degree <= m_order; ++degree)
            for (unsigned int j = 0; j <= degree; ++j)
                terms(k++) = std::pow(u, degree - j) * std::pow(v, j);
        return terms;
    }

    unsigned int m_order;
    Eigen::MatrixXd m_coefficients;
};
} // namespace

TEST(BMathTransform, CreateAffineMapsAndGivesBackItsParameters)
{
    // The caller owns the returned object; a null pointer means the values were refused.
    std::unique_ptr<BMathTransform> const t(BMathTransform::CreateAffine(kA, kB, kC, kD, kE, kF));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->IsValid());
    EXPECT_EQ(t->GetMathTransformType(), kAffineTransform);
    BPoint const world = t->ConvertSourceToTarget(BPoint(10.0, 20.0, 3.0));
    // By numbers: x is 300 + 10 + 500000 = 500310 and y is -2.5 - 600 + 5000000 = 4999397.5. The
    // third coordinate passes through unchanged.
    EXPECT_DOUBLE_EQ(world.GetX(), kA * 10 + kB * 20 + kC);
    EXPECT_DOUBLE_EQ(world.GetY(), kD * 10 + kE * 20 + kF);
    EXPECT_DOUBLE_EQ(world.GetZ(), 3.0);
    double a, b, c, d, e, f;
    t->GetAffineParameters(a, b, c, d, e, f);
    // Exact comparison is intended: the parameters must come back as they were given, without
    // rounding from a fit or a rescaling.
    EXPECT_EQ(std::vector<double>({a, b, c, d, e, f}), std::vector<double>({kA, kB, kC, kD, kE, kF}));
    BPoint const back = t->ConvertTargetToSource(world);
    EXPECT_NEAR(back.GetX(), 10.0, 1e-9);
    EXPECT_NEAR(back.GetY(), 20.0, 1e-9);
}

TEST(BMathTransform, CreateAffineRefusesSingularOrNonFiniteValues)
{
    // The determinants are 0 * 0 - 0 * 0 and 1 * 4 - 2 * 2, both zero, so neither mapping has an
    // inverse.
    EXPECT_EQ(BMathTransform::CreateAffine(0, 0, 1, 0, 0, 1), nullptr);
    EXPECT_EQ(BMathTransform::CreateAffine(1, 2, 0, 2, 4, 0), nullptr);
    EXPECT_EQ(BMathTransform::CreateAffine(NAN, 0, 0, 0, 1, 0), nullptr);
}

TEST(BMathTransform, ExactAffineFromThreeOrFourPairsReproducesTheParameters)
{
    // Three pairs determine the six parameters. A fourth overdetermines them, but it lies on the
    // same mapping, so the least-squares answer stays the same.
    for (std::size_t count : {3u, 4u})
    {
        BMathTransform const t(kAffineTransform, ScatteredPairs(count, false), 4000, 3000, true);
        double p[6];
        t.GetAffineParameters(p[0], p[1], p[2], p[3], p[4], p[5]);
        double const expected[6] = {kA, kB, kC, kD, kE, kF};
        // The tolerance grows with the parameter: about 0.005 for kC at 500000, but only 1.25e-8
        // for kD at -0.25.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(p[i], expected[i], 1e-8 * (1.0 + std::fabs(expected[i]))) << count << " points, parameter " << i;
    }
}

TEST(BMathTransform, EachOrderFitsExactlyAtItsMinimumPointCount)
{
    for (EMathTransformType type : {kAffineTransform, kLinearPolynomialTransform, kQuadraticPolynomialTransform,
                                    kCubicPolynomialTransform, kQuarticPolynomialTransform, kQuinticPolynomialTransform})
    {
        unsigned int const minimum = BMathTransform::GetMinimumPointCount(type);
        // With as many points as terms, the polynomial must pass through each pair, even where its
        // order is too low to follow the curve between them. Adding the type to the seed varies
        // the layout from type to type.
        std::vector<BPointPair> const pairs = ScatteredPairs(minimum, true, 11 + type);
        BMathTransform const t(type, pairs, 4000, 3000, true);
        EXPECT_EQ(t.GetMathTransformType(), type);
        for (auto const& pair : pairs)
        {
            BPoint const world = t.ConvertSourceToTarget(pair.GetSourcePoint());
            EXPECT_NEAR(world.GetX(), pair.GetX(), 1e-4) << "type " << type;
            EXPECT_NEAR(world.GetY(), pair.GetY(), 1e-4) << "type " << type;
        }
    }
}

// The fit uses the pixel positions as given: with whole pixels it would land up to a pixel away.
TEST(BMathTransform, EveryOrderFitsFractionalPairsAsGiven)
{
    for (EMathTransformType type : {kAffineTransform, kLinearPolynomialTransform, kQuadraticPolynomialTransform,
                                    kCubicPolynomialTransform, kQuarticPolynomialTransform, kQuinticPolynomialTransform,
                                    kBestFitTransform})
    {
        SCOPED_TRACE(type);
        // Six pairs more than the minimum leave residuals, for instance 27 pairs for the 21 terms
        // of the quintic. An error in the least-squares step would therefore show, which it might
        // not in an exact fit.
        std::size_t const count = type == kBestFitTransform ? 14 : BMathTransform::GetMinimumPointCount(type) + 6;
        std::vector<BPointPair> const pairs = FractionalPairs(count, 17 + type);
        BMathTransform const ours(type, pairs, 4000, 3000, true);

        std::vector<double> columns, rows, wholeColumns, wholeRows;
        for (BPointPair const& pair : pairs)
        {
            columns.push_back(pair.GetPixelColumn());
            rows.push_back(pair.GetPixelRow());
            // GetColumn and GetRow give the nearest whole pixel, so these vectors describe the
            // same pairs with their fractions lost.
            wholeColumns.push_back(pair.GetColumn());
            wholeRows.push_back(pair.GetRow());
        }
        // The order is read back from the transform because best fit chooses its own. Both
        // reference fits share their targets and differ only in the pixel positions.
        OwnPolynomialFit const expected(ours.GetPolynomialOrder(), columns, rows, pairs);
        OwnPolynomialFit const rounded(ours.GetPolynomialOrder(), wholeColumns, wholeRows, pairs);

        double worstRounded = 0.0;
        for (double column : {-10.0, 0.0, 333.25, 1999.5, 3000.75, 4000.0})
        {
            for (double row : {-10.0, 0.0, 1234.125, 3000.0})
            {
                double x, y;
                expected.Evaluate(column, row, x, y);
                BPoint const world = ours.ConvertSourceToTarget(BPoint(column, row));
                // 1e-6 m is well below a millionth of the 25 m pixel.
                EXPECT_NEAR(world.GetX(), x, 1e-6) << column << ", " << row;
                EXPECT_NEAR(world.GetY(), y, 1e-6) << column << ", " << row;
                double roundedX, roundedY;
                rounded.Evaluate(column, row, roundedX, roundedY);
                // Keeps the largest distance between the two reference fits over the grid. It must
                // exceed 1 below, or else the comparison with the exact fit could not tell whether
                // the transform had rounded its input.
                worstRounded = std::max(worstRounded, std::hypot(roundedX - x, roundedY - y));
            }
        }
        // The points are placed so that rounding them would show.
        EXPECT_GT(worstRounded, 1.0);
    }
}

TEST(BMathTransform, MinimumPointCountsFollowTheModelTable)
{
    // Order n needs (n + 1) * (n + 2) / 2 points, one for each term of one world axis, as a pair
    // supplies one equation for x and one for y. Affine and linear both have three terms.
    EXPECT_EQ(BMathTransform::GetMinimumPointCount(kAffineTransform), 3u);
    EXPECT_EQ(BMathTransform::GetMinimumPointCount(kLinearPolynomialTransform), 3u);
    EXPECT_EQ(BMathTransform::GetMinimumPointCount(kQuadraticPolynomialTransform), 6u);
    EXPECT_EQ(BMathTransform::GetMinimumPointCount(kCubicPolynomialTransform), 10u);
    EXPECT_EQ(BMathTransform::GetMinimumPointCount(kQuarticPolynomialTransform), 15u);
    EXPECT_EQ(BMathTransform::GetMinimumPointCount(kQuinticPolynomialTransform), 21u);
}

TEST(BMathTransform, TooFewEnabledPointsThrow)
{
    for (EMathTransformType type : {kAffineTransform, kQuadraticPolynomialTransform, kCubicPolynomialTransform,
                                    kQuinticPolynomialTransform})
    {
        std::vector<BPointPair> pairs = ScatteredPairs(BMathTransform::GetMinimumPointCount(type), true);
        // The list holds just the minimum, so disabling one pair leaves one too few, such as 9 of
        // 10 for the cubic. The throw shows that only enabled pairs count.
        pairs.front().SetEnabled(false);
        EXPECT_THROW(BMathTransform(type, pairs, 4000, 3000, true), BMathTransformException) << "type " << type;
    }
    // Five pairs would do for an affine fit, so here it is the type that is refused.
    EXPECT_THROW(BMathTransform(kNoTransform, ScatteredPairs(5, false), 1, 1, true), BMathTransformException);
}

TEST(BMathTransform, DisabledPairsDoNotTakePartInTheFit)
{
    std::vector<BPointPair> pairs = ScatteredPairs(5, false);
    // If this pair took part, its world position, off by about a billion, would push the
    // parameters far beyond the tolerances below.
    pairs.emplace_back(1, 1, 1e9, -1e9, 0.0, BString(L"outlier"), false);
    BMathTransform const t(kAffineTransform, pairs, 4000, 3000, true);
    double a, b, c, d, e, f;
    t.GetAffineParameters(a, b, c, d, e, f);
    EXPECT_NEAR(a, kA, 1e-8);
    EXPECT_NEAR(f, kF, 1e-3);
}

TEST(BMathTransform, CollinearPointsAreDegenerate)
{
    std::vector<BPointPair> pairs;
    // All points lie on row = 2 * column, so nothing fixes the mapping across that line. Six pairs
    // are enough in number, so the exception must come from the layout.
    for (int i = 0; i < 6; ++i)
        pairs.emplace_back(i * 10, i * 20, i * 1.0, i * 2.0, 0.0, BString(L""), true);
    EXPECT_THROW(BMathTransform(kAffineTransform, pairs, 100, 100, true), BMathTransformException);
}

TEST(BMathTransform, InverseRoundTripsWithinAMillionthOfAPixel)
{
    for (EMathTransformType type : {kAffineTransform, kQuadraticPolynomialTransform, kCubicPolynomialTransform,
                                    kQuarticPolynomialTransform, kQuinticPolynomialTransform})
    {
        // Forty pairs overdetermine even the quintic. The inverse has to undo the fitted
        // polynomial and not the curved mapping, so the residuals of the fit play no part in the
        // tolerance.
        BMathTransform const t(type, ScatteredPairs(40, true, 3), 4000, 3000, true);
        for (double column : {0.0, 1234.5, 3999.0})
        {
            for (double row : {0.0, 1500.25, 2999.0})
            {
                BPoint const back = t.ConvertTargetToSource(t.ConvertSourceToTarget(BPoint(column, row)));
                EXPECT_NEAR(back.GetX(), column, 1e-6) << "type " << type;
                EXPECT_NEAR(back.GetY(), row, 1e-6) << "type " << type;
            }
        }
    }
}

TEST(BMathTransform, OrdersOneToThreeAgreeWithGDALsGCPTransformer)
{
    std::vector<BPointPair> const pairs = ScatteredPairs(30, true, 5);
    std::vector<GDAL_GCP> gcps = ToGCPs(pairs);
    for (int order = 1; order <= 3; ++order)
    {
        // The cast relies on the enumerators with the values 1, 2 and 3 being the polynomials of
        // those orders.
        BMathTransform const ours(static_cast<EMathTransformType>(order), pairs, 4000, 3000, true);
        void* const gdal = GDALCreateGCPTransformer(static_cast<int>(gcps.size()), gcps.data(), order, FALSE);
        ASSERT_NE(gdal, nullptr);
        for (double column : {0.0, 777.0, 2100.5, 3999.0})
        {
            for (double row : {0.0, 1001.0, 2999.0})
            {
                double x = column, y = row, z = 0.0;
                int success = 0;
                // The FALSE asks for pixel to world. GDAL overwrites x and y in place, so they go
                // in as a pixel position and come out as the world position.
                GDALGCPTransform(gdal, FALSE, 1, &x, &y, &z, &success);
                ASSERT_TRUE(success);
                BPoint const world = ours.ConvertSourceToTarget(BPoint(column, row));
                EXPECT_NEAR(world.GetX(), x, 1e-4) << "order " << order;
                EXPECT_NEAR(world.GetY(), y, 1e-4) << "order " << order;
            }
        }
        GDALDestroyGCPTransformer(gdal);
    }
}

TEST(BMathTransform, BestFitTakesTheHighestOrderThePointsAllow)
{
    // Four pairs cover 3 terms but not 6, and eight cover 6 but not 10. Fifty would cover the 21
    // terms of order five, yet best fit stops at order three. Two pairs are too few for even the
    // first order.
    EXPECT_EQ(BMathTransform(kBestFitTransform, ScatteredPairs(4, true), 1, 1, true).GetPolynomialOrder(), 1u);
    EXPECT_EQ(BMathTransform(kBestFitTransform, ScatteredPairs(8, true), 1, 1, true).GetPolynomialOrder(), 2u);
    EXPECT_EQ(BMathTransform(kBestFitTransform, ScatteredPairs(50, true), 1, 1, true).GetPolynomialOrder(), 3u);
    EXPECT_THROW(BMathTransform(kBestFitTransform, ScatteredPairs(2, true), 1, 1, true), BMathTransformException);
}

TEST(BMathTransform, AffineParametersOfAHigherOrderAreRefused)
{
    BMathTransform const t(kQuadraticPolynomialTransform, ScatteredPairs(10, true), 4000, 3000, true);
    // A quadratic has six terms per axis, twelve in all, which six affine values cannot express.
    double a, b, c, d, e, f;
    EXPECT_THROW(t.GetAffineParameters(a, b, c, d, e, f), BInvalidTypeException);
}

TEST(BMathTransform, InvalidTransformThrowsOnConversion)
{
    BMathTransform const none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetMathTransformType(), kNoTransform);
    EXPECT_THROW(none.ConvertSourceToTarget(BPoint(1, 1)), BKozavirException);
    EXPECT_THROW(none.ConvertTargetToSource(BPoint(1, 1)), BKozavirException);
}

TEST(BGeoReference, SetMathTransformDropsThePairs)
{
    BGeoReference reference;
    reference.SetPointPairVector(ScatteredPairs(4, false), kNoTransform);
    EXPECT_TRUE(reference.HasPointPairs());
    EXPECT_FALSE(reference.HasMathTransform());
    std::unique_ptr<BMathTransform> const t(BMathTransform::CreateAffine(kA, kB, kC, kD, kE, kF));
    // This transform was not fitted to the stored pairs, so the record may not go on presenting
    // them as its source.
    reference.SetMathTransform(*t);
    EXPECT_FALSE(reference.HasPointPairs());
    EXPECT_TRUE(reference.HasMathTransform());
}

TEST(BGeoReference, SetPointPairVectorFitsAndAFailedFitChangesNothing)
{
    BGeoReference reference;
    reference.SetPointPairVector(ScatteredPairs(6, false), kAffineTransform);
    ASSERT_TRUE(reference.HasMathTransform());
    BGeoReference const before = reference;
    // Two pairs are one short of the affine minimum. The record must still equal its earlier copy,
    // so the new pairs may not replace the old ones unless the fit succeeds.
    EXPECT_THROW(reference.SetPointPairVector(ScatteredPairs(2, false), kAffineTransform), BMathTransformException);
    EXPECT_EQ(reference, before);
}

TEST(BGeoReference, EqualityIgnoresThePairOrderAndCopiesAreDeep)
{
    std::vector<BPointPair> pairs = ScatteredPairs(5, false);
    BGeoReference first;
    first.SetPointPairVector(pairs, kAffineTransform);
    std::vector<BPointPair> reversed(pairs.rbegin(), pairs.rend());
    BGeoReference second;
    // Handing over the first record's transform avoids a second fit, whose sums over the reversed
    // pairs could round differently and make the records unequal for a reason not tested here.
    second.SetPointPairVectorAndMathTransform(reversed, *first.GetMathTransform());
    EXPECT_EQ(first, second);
    BGeoReference copy = first;
    // Different pointers show that the copy has a transform object of its own.
    EXPECT_NE(copy.GetMathTransform().get(), first.GetMathTransform().get());
    // The transform stays the same, so this one changed coordinate alone must make the records
    // differ.
    pairs[0].SetX(1.0);
    second.SetPointPairVectorAndMathTransform(pairs, *first.GetMathTransform());
    EXPECT_NE(first, second);
}
