// The point table's residuals against GDAL's GCP transformer (orders 1 to 3) and against a plain
// least-squares solve (orders 4 and 5). World residuals compare with the forward mapping; pixel
// residuals with the exact inverse of that forward mapping.
#include "GCPTestSupport.h"

#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <gdal_alg.h>
#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <random>
#include <vector>

namespace
{

using GCPTest::GCPFixture;
using ORV::Core::Geo::CControlPoints;
using ORV::Core::Geo::CGeoreferenceInfo;
using ORV::GCP::CPointTable;
using RezIvur::EMathTransformType;

using Forward = std::function<void(double x, double y, double& X, double& Y)>;

// One point's misfit against a reference mapping. The capital fields are world units, given world
// point minus forward image of the given pixel; the lower-case ones are pixels, given pixel minus
// the pixel whose forward image is the given world point. XY and xy are the lengths of those two
// vectors, so they carry no sign while the other four do.
struct Residuals
{
    double X, Y, XY, x, y, xy;
};

// Pixel position whose forward image is (X, Y), by Newton steps with a numerical Jacobian.
void InvertByNewton(Forward const& forward, double X, double Y, double& x, double& y)
{
    // The start is the middle of the 1024 x 768 image the samples come from, about half an image
    // at most from the answer. The mappings tested are nearly linear, so Newton steps from there
    // converge quickly.
    x = 512.0;
    y = 384.0;
    for (int step = 0; step < 100; ++step)
    {
        double fX = 0, fY = 0, aX = 0, aY = 0, bX = 0, bY = 0;
        // Central differences a thousandth of a pixel either side give the slopes. An inexact
        // slope only slows convergence: the root is where rX and rY vanish, and those come from
        // the forward mapping itself.
        double const h = 1e-3;
        forward(x, y, fX, fY);
        double const rX = fX - X;
        double const rY = fY - Y;
        double ax1 = 0, ay1 = 0, bx1 = 0, by1 = 0;
        forward(x + h, y, aX, aY);
        forward(x - h, y, ax1, ay1);
        forward(x, y + h, bX, bY);
        forward(x, y - h, bx1, by1);
        // j11 and j21 are the changes of X and Y per pixel in x, j12 and j22 those per pixel in y.
        // For the sample mapping they are near 30, -1.5, 2 and -30.
        double const j11 = (aX - ax1) / (2 * h), j21 = (aY - ay1) / (2 * h);
        double const j12 = (bX - bx1) / (2 * h), j22 = (bY - by1) / (2 * h);
        // The determinant must stay away from zero, which means the mapping is locally invertible.
        // The linear part of the sample mapping gives 30 * -30 - 2 * -1.5 = -897, and the curved
        // terms change that only a little.
        double const det = j11 * j22 - j12 * j21;
        // Cramer's rule for J * d = r. Since r is the forward image minus the target, the step d
        // is subtracted from the position.
        double const dx = (j22 * rX - j12 * rY) / det;
        double const dy = (-j21 * rX + j11 * rY) / det;
        x -= dx;
        y -= dy;
        // Near 512 neighbouring doubles lie about 1e-13 apart, so a smaller step no longer moves
        // the position. When rounding in the world coordinates keeps the steps larger than that,
        // the bound of 100 steps ends the loop.
        if (std::abs(dx) < 1e-13 && std::abs(dy) < 1e-13)
            break;
    }
}

// Builds the expected table row of one point from a reference mapping. The order only chooses how
// the mapping is inverted: in closed form for order 1, by Newton steps for the curved ones.
Residuals Expected(Forward const& forward, int order, CControlPoints::value_type const& point)
{
    double const x = point.GetPagePoint().GetX();
    double const y = point.GetPagePoint().GetY();
    double const Xw = point.GetWorldPoint().GetX();
    double const Yw = point.GetWorldPoint().GetY();
    double fX = 0, fY = 0;
    forward(x, y, fX, fY);
    Residuals r{};
    // The sign is given minus fitted, and it matters because the cells are compared with their
    // signs. A point given at X = 500012 that the mapping sends to 500010 has a residual of +2.
    r.X = Xw - fX;
    r.Y = Yw - fY;
    r.XY = std::hypot(r.X, r.Y);
    double px = 0, py = 0;
    if (order == 1)
    {
        double gt[6];
        double X0, Y0, X1, Y1, X2, Y2;
        // An affine mapping is fully known from three images. With X = 500000 + 30x + 2y the
        // images of (0,0), (1,0) and (0,1) are 500000, 500030 and 500002, which give the offset
        // 500000 and the slopes 30 and 2. The six numbers are stored in GDAL's geotransform order:
        // X offset, X slopes, Y offset, Y slopes.
        forward(0, 0, X0, Y0);
        forward(1, 0, X1, Y1);
        forward(0, 1, X2, Y2);
        gt[0] = X0, gt[1] = X1 - X0, gt[2] = X2 - X0, gt[3] = Y0, gt[4] = Y1 - Y0, gt[5] = Y2 - Y0;
        double inverse[6];
        // GDAL returns false for a geotransform that cannot be inverted, for example from points
        // on one line; the expectation reports that instead of comparing against meaningless
        // numbers.
        EXPECT_TRUE(GDALInvGeoTransform(gt, inverse));
        px = inverse[0] + inverse[1] * Xw + inverse[2] * Yw;
        py = inverse[3] + inverse[4] * Xw + inverse[5] * Yw;
    }
    else
        InvertByNewton(forward, Xw, Yw, px, py);
    r.x = x - px;
    r.y = y - py;
    r.xy = std::hypot(r.x, r.y);
    return r;
}

// GDAL's polynomial GCP transformer of the given order, pixel to world.
class GdalForward
{
public:
    GdalForward(CControlPoints const& points, int order)
    {
        // GDALInitGCPs gives each entry allocated identifier and info strings, so it has to be
        // paired with GDALDeinitGCPs below, which frees them.
        std::vector<GDAL_GCP> gcps(points.size());
        GDALInitGCPs(static_cast<int>(gcps.size()), gcps.data());
        std::size_t i = 0;
        for (auto const& point : points)
        {
            gcps[i].dfGCPPixel = point.GetPagePoint().GetX();
            gcps[i].dfGCPLine = point.GetPagePoint().GetY();
            gcps[i].dfGCPX = point.GetWorldPoint().GetX();
            gcps[i].dfGCPY = point.GetWorldPoint().GetY();
            ++i;
        }
        // The last argument asks for an ordinary, not a reversed, transformer. GDAL keeps its own
        // copy of the points, so the local array can be released right afterwards. A failed fit
        // gives null, which IsValid reports.
        m_transformer = GDALCreateGCPTransformer(static_cast<int>(gcps.size()), gcps.data(), order, FALSE);
        GDALDeinitGCPs(static_cast<int>(gcps.size()), gcps.data());
    }
    ~GdalForward() { GDALDestroyGCPTransformer(m_transformer); }
    // The object owns the raw transformer pointer and destroys it once; a copy would destroy the
    // same transformer a second time.
    GdalForward(GdalForward const&) = delete;
    GdalForward& operator=(GdalForward const&) = delete;

    bool IsValid() const { return m_transformer != nullptr; }
    // GDAL's own reverse: a second fit, world to pixel, of the same points.
    void Reverse(double X, double Y, double& x, double& y) const
    {
        double z = 0.0;
        int ok = 0;
        // GDALGCPTransform works in place, so the outputs are first loaded with the input. TRUE
        // selects the direction from world to pixel, and ok is the success flag of the single
        // point.
        x = X;
        y = Y;
        GDALGCPTransform(m_transformer, TRUE, 1, &x, &y, &z, &ok);
        EXPECT_TRUE(ok);
    }
    Forward AsForward() const
    {
        // The returned function holds a pointer to this object, so it must not outlive it. The
        // coordinates are again transformed in place, here with FALSE for pixel to world.
        return [this](double x, double y, double& X, double& Y) {
            double z = 0.0;
            int ok = 0;
            X = x;
            Y = y;
            GDALGCPTransform(m_transformer, FALSE, 1, &X, &Y, &z, &ok);
            EXPECT_TRUE(ok);
        };
    }

private:
    void* m_transformer = nullptr;
};

// Terms of a full polynomial of the order in normalised coordinates, x^i y^j with i + j <= order.
std::vector<double> Terms(int order, double u, double v)
{
    // Terms come degree by degree: order 2 gives 1, u, v, u*u, u*v, v*v. There are (order +
    // 1)(order + 2) / 2 of them, 15 for order 4 and 21 for order 5. The coefficients are matched
    // by position, so fitting and evaluating must use this same sequence.
    std::vector<double> terms;
    for (int degree = 0; degree <= order; ++degree)
        for (int j = 0; j <= degree; ++j)
            terms.push_back(std::pow(u, degree - j) * std::pow(v, j));
    return terms;
}

// Least squares by Householder QR on normalised coordinates: the test's own solve.
class LeastSquaresForward
{
public:
    LeastSquaresForward(CControlPoints const& points, int order) : m_order(order)
    {
        // Needs at least as many points as terms, and points spread well enough to make the
        // columns independent. The cases using it have 25 points for 15 terms and 30 points for
        // 21.
        std::size_t const n = points.size();
        std::vector<std::vector<double>> rows;
        std::vector<double> bx, by;
        for (auto const& point : points)
        {
            rows.push_back(Terms(order, Normal(point.GetPagePoint().GetX()), Normal(point.GetPagePoint().GetY())));
            bx.push_back(point.GetWorldPoint().GetX());
            by.push_back(point.GetWorldPoint().GetY());
        }
        std::size_t const m = rows.front().size();
        // Householder QR applied to both right-hand sides.
        for (std::size_t k = 0; k < m; ++k)
        {
            // Length of column k from the diagonal down; the rows above already belong to the
            // finished triangle and are left out.
            double norm = 0.0;
            for (std::size_t i = k; i < n; ++i)
                norm += rows[i][k] * rows[i][k];
            norm = std::sqrt(norm);
            // The sign is opposite to the diagonal entry so that the subtraction from v[k] adds
            // magnitudes instead of cancelling digits. A diagonal of 3 with norm 5 gives alpha =
            // -5 and v[k] = 8, where +5 would give -2.
            double const alpha = rows[k][k] > 0 ? -norm : norm;
            std::vector<double> v(n, 0.0);
            for (std::size_t i = k; i < n; ++i)
                v[i] = rows[i][k];
            v[k] -= alpha;
            double vv = 0.0;
            for (std::size_t i = k; i < n; ++i)
                vv += v[i] * v[i];
            // This happens when the column is zero from the diagonal down. There is nothing to
            // eliminate, and the reflection would divide zero by zero.
            if (vv == 0.0)
                continue;
            // Applies the reflection to one column, reached through a function returning
            // references. The dot product has to be finished before any entry changes. Since v is
            // a copy, reflecting column k itself does not disturb it.
            auto const reflect = [&](auto&& get) {
                double dot = 0.0;
                for (std::size_t i = k; i < n; ++i)
                    dot += v[i] * get(i);
                for (std::size_t i = k; i < n; ++i)
                    get(i) -= 2.0 * dot / vv * v[i];
            };
            for (std::size_t c = k; c < m; ++c)
                reflect([&](std::size_t i) -> double& { return rows[i][c]; });
            // Both right-hand sides go through the same reflections as the matrix, which keeps the
            // least-squares problem unchanged. Afterwards their first m entries hold the
            // triangular system; the rest is the misfit and is not used.
            reflect([&](std::size_t i) -> double& { return bx[i]; });
            reflect([&](std::size_t i) -> double& { return by[i]; });
        }
        m_cx.assign(m, 0.0);
        m_cy.assign(m, 0.0);
        // Back substitution from the last coefficient to the first, since each needs the later
        // ones. The index is unsigned, so it is tested before being decremented: with m = 15 the
        // body sees 14 down to 0.
        for (std::size_t k = m; k-- > 0;)
        {
            double sx = bx[k], sy = by[k];
            for (std::size_t c = k + 1; c < m; ++c)
            {
                sx -= rows[k][c] * m_cx[c];
                sy -= rows[k][c] * m_cy[c];
            }
            m_cx[k] = sx / rows[k][k];
            m_cy[k] = sy / rows[k][k];
        }
    }

    Forward AsForward() const
    {
        return [this](double x, double y, double& X, double& Y) {
            std::vector<double> const terms = Terms(m_order, Normal(x), Normal(y));
            X = Y = 0.0;
            for (std::size_t i = 0; i < terms.size(); ++i)
            {
                X += m_cx[i] * terms[i];
                Y += m_cy[i] * terms[i];
            }
        };
    }

private:
    // Maps columns 0 to 1023 to about -1 to 1, and rows 0 to 767 to about -1 to 0.5. Raw pixels to
    // the fifth power would reach about 1e15 beside a constant term of 1 and ruin the solve. The
    // fit and its evaluation must share this scaling.
    static double Normal(double pixel) { return (pixel - 512.0) / 512.0; }
    int m_order;
    std::vector<double> m_cx, m_cy;
};

// Points over a 1024 x 768 image mapped by a gently curved UTM-like function, with optional noise.
CControlPoints SamplePoints(int count, double noise, unsigned seed, Forward const& truth)
{
    // A fixed seed repeats the same points, so a failing case can be run again as it was.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> column(0, 1023), row(0, 767);
    // A normal distribution requires a positive deviation, so 1.0 takes the place of zero noise.
    // No number is drawn from it in that case.
    std::normal_distribution<double> jitter(0.0, noise > 0 ? noise : 1.0);
    CControlPoints points;
    for (int i = 0; i < count; ++i)
    {
        double const x = column(random), y = row(random);
        double X = 0, Y = 0;
        truth(x, y, X, Y);
        if (noise > 0)
        {
            X += jitter(random);
            Y += jitter(random);
        }
        points.emplace_back(Common::CVertex<double>(x, y), Common::CVertex<double>(X, Y),
                            Common::CString(QStringLiteral("P%1").arg(i)), true);
    }
    return points;
}

// A 30-unit grid with terms up to degree five in both axes, so a model of order 1 to 4 cannot
// reproduce it and leaves residuals even without noise once there are more points than terms.
// Inside the image the curved terms add at most 40 + 25 + 8 = 73 units to X, roughly two and a
// half pixels.
void CurvedUtm(double x, double y, double& X, double& Y)
{
    double const u = (x - 512.0) / 512.0, v = (y - 384.0) / 384.0;
    X = 500000.0 + 30.0 * x + 2.0 * y + 40.0 * u * v + 25.0 * u * u * u - 8.0 * std::pow(u, 4) * v;
    Y = 4500000.0 - 1.5 * x - 30.0 * y + 35.0 * v * v - 12.0 * u * v * v + 5.0 * std::pow(u * v, 2) * u;
}

// One parameter set. The model goes to the table's fit and the order to the reference solve, so
// the two must describe the same polynomial. The noise is a standard deviation in world units,
// with 0 for none.
struct Case
{
    EMathTransformType model;
    int order;
    int count;
    double noise;
};

class ResidualsAgreementTest : public GCPFixture, public testing::WithParamInterface<Case>
{
protected:
    static void SetUpTestSuite() { GDALAllRegister(); }

    // Fills a table with the points, fits the model as the dialog does and computes the residuals.
    std::unique_ptr<CPointTable> FitTable(CControlPoints const& points, EMathTransformType model)
    {
        // Callers set the precision before this, because the cells hold formatted text and are
        // filled while the errors are calculated.
        auto table = MakeTable();
        table->LoadControlPoints(points, kBounds);
        // Starts again from an empty georeference so that nothing of an earlier fit remains. It is
        // a member because a test can go on using the fitted transform after the table is
        // returned.
        m_georeference = CGeoreferenceInfo(RezIvur::BGeoReference());
        m_georeference.SetMathTransform(
            RezIvur::BMathTransform(model, table->GetControlPoints(true).ToBPointPairVector(), 1024, 768, true));
        table->CalculateErrors(m_georeference, true);
        return table;
    }

    // Residuals are differences of coordinates, so "relative" is to the coordinates' size: world
    // residuals to the point's world coordinates, pixel residuals to its pixel position.
    static void ExpectCells(CPointTable const& table, CControlPoints const& points,
                            std::vector<Residuals> const& expected, double relative, double absolute)
    {
        // The expected rows, the points and the table rows are walked in step, so equal counts are
        // required before the loop indexes any of them.
        ASSERT_EQ(static_cast<int>(expected.size()), table.rowCount());
        auto point = points.begin();
        for (int row = 0; row < table.rowCount(); ++row, ++point)
        {
            // The floor of 1 keeps the tolerance from vanishing for a point at pixel (0, 0). With
            // a relative tolerance of 1e-9, a northing of about 4.5 million allows 0.0045 units
            // and a column of 1000 allows 1e-6 pixels.
            double const worldScale =
                std::max({1.0, std::abs(point->GetWorldPoint().GetX()), std::abs(point->GetWorldPoint().GetY())});
            double const pixelScale =
                std::max({1.0, std::abs(point->GetPagePoint().GetX()), std::abs(point->GetPagePoint().GetY())});
            Residuals const& e = expected[static_cast<std::size_t>(row)];
            std::tuple<int, double, double> const cells[] = {
                {CPointTable::kColumnErrorX, e.X, worldScale},   {CPointTable::kColumnErrorY, e.Y, worldScale},
                {CPointTable::kColumnErrorXY, e.XY, worldScale}, {CPointTable::kColumnErrorx, e.x, pixelScale},
                {CPointTable::kColumnErrory, e.y, pixelScale},   {CPointTable::kColumnErrorxy, e.xy, pixelScale}};
            for (auto const& [column, value, scale] : cells)
            {
                // The number is read back from the cell's text, so the comparison covers the
                // formatting as well as the calculation.
                double const shown = table.item(row, column)->text().toDouble();
                EXPECT_NEAR(value, shown, absolute + relative * scale) << "row " << row << " column " << column;
            }
        }
    }

    static double WorldScale(CControlPoints const& points)
    {
        double scale = 1.0;
        for (auto const& point : points)
            scale = std::max({scale, std::abs(point.GetWorldPoint().GetX()), std::abs(point.GetWorldPoint().GetY())});
        return scale;
    }

    // The member pointer selects which residual is averaged. The sum is divided by the number of
    // points, without a correction for the fitted terms, and the list must not be empty.
    static double Rms(std::vector<Residuals> const& residuals, double Residuals::*field)
    {
        double sum = 0.0;
        for (Residuals const& r : residuals)
            sum += (r.*field) * (r.*field);
        return std::sqrt(sum / static_cast<double>(residuals.size()));
    }

    // Checks one fit twice: with 15 decimals, where the calculation itself is compared, and with
    // 3, where the rounding of the shown text dominates. The table is fitted anew for each
    // precision.
    void CheckAgainst(Forward const& forward, int order, CControlPoints const& points, EMathTransformType model)
    {
        std::vector<Residuals> expected;
        for (auto const& point : points)
            expected.push_back(Expected(forward, order, point));

        double const worldScale = WorldScale(points);
        SetPrecision(15);
        auto exact = FitTable(points, model);
        ExpectCells(*exact, points, expected, 1e-9, 0.0);
        // In the table's naming the forward RMSE is the one of the pixel residuals and the inverse
        // RMSE the one of the world residuals. Swapping the two fields here would compare pixels
        // with world units.
        EXPECT_NEAR(Rms(expected, &Residuals::xy), exact->GetForwardRMSE(), 1e-9 * 1024.0);
        EXPECT_NEAR(Rms(expected, &Residuals::XY), exact->GetInverseRMSE(), 1e-9 * worldScale);

        // Half a unit of the last decimal shown, beside the noise of computing at these coordinates.
        SetPrecision(3);
        auto shown = FitTable(points, model);
        ExpectCells(*shown, points, expected, 1e-12, 0.0005);
        EXPECT_NEAR(Rms(expected, &Residuals::xy), shown->GetForwardRMSE(), 0.0005 + 1e-12 * 1024.0);
        EXPECT_NEAR(Rms(expected, &Residuals::XY), shown->GetInverseRMSE(), 0.0005 + 1e-12 * worldScale);
    }

    CGeoreferenceInfo m_georeference;
};

// A fixture of its own, so that its parameter list is instantiated for the orders checked against
// GDAL and not for the higher ones.
class GdalOrdersTest : public ResidualsAgreementTest
{
};

TEST_P(GdalOrdersTest, ResidualsEqualGdalForwardAndItsExactInverse)
{
    Case const c = GetParam();
    // The seed depends on the order alone. The affine and the linear polynomial case with 6 points
    // and noise 2.0 therefore fit exactly the same points.
    CControlPoints const points = SamplePoints(c.count, c.noise, 7u + static_cast<unsigned>(c.order), CurvedUtm);
    GdalForward const gdal(points, c.order);
    ASSERT_TRUE(gdal.IsValid());
    CheckAgainst(gdal.AsForward(), c.order, points, c.model);
}

// Counts of 3, 6 and 10 equal the number of terms of orders 1, 2 and 3. There the polynomial
// passes through the points, noisy or not, and the residuals vanish up to rounding. The larger
// counts leave true least-squares residuals.
INSTANTIATE_TEST_SUITE_P(
    ExactAndNoisy, GdalOrdersTest,
    testing::Values(Case{RezIvur::kAffineTransform, 1, 3, 0.0}, Case{RezIvur::kAffineTransform, 1, 6, 2.0},
                    Case{RezIvur::kLinearPolynomialTransform, 1, 6, 2.0},
                    Case{RezIvur::kLinearPolynomialTransform, 1, 12, 0.3},
                    Case{RezIvur::kQuadraticPolynomialTransform, 2, 6, 0.0},
                    Case{RezIvur::kQuadraticPolynomialTransform, 2, 6, 2.0},
                    Case{RezIvur::kQuadraticPolynomialTransform, 2, 15, 1.0},
                    Case{RezIvur::kCubicPolynomialTransform, 3, 10, 0.0},
                    Case{RezIvur::kCubicPolynomialTransform, 3, 20, 1.5}));

// GDAL's polynomial GCP transformer stops at order 3, so orders 4 and 5 are compared with the QR
// solve above.
class HighOrdersTest : public ResidualsAgreementTest
{
};

TEST_P(HighOrdersTest, NoisyPointsMatchAPlainLeastSquaresSolve)
{
    Case const c = GetParam();
    CControlPoints const points = SamplePoints(c.count, c.noise, 31u + static_cast<unsigned>(c.order), CurvedUtm);
    LeastSquaresForward const solve(points, c.order);
    CheckAgainst(solve.AsForward(), c.order, points, c.model);
}

INSTANTIATE_TEST_SUITE_P(QuarticAndQuintic, HighOrdersTest,
                         testing::Values(Case{RezIvur::kQuarticPolynomialTransform, 4, 25, 1.0},
                                         Case{RezIvur::kQuinticPolynomialTransform, 5, 30, 1.0}));

// Points sampled from a polynomial of the model's own order: every residual is zero.
TEST_F(ResidualsAgreementTest, KnownPolynomialsOfOrdersFourAndFiveGiveZeroResiduals)
{
    for (auto const& [model, order] : {std::pair{RezIvur::kQuarticPolynomialTransform, 4},
                                       std::pair{RezIvur::kQuinticPolynomialTransform, 5}})
    {
        // The order is captured under a new initialiser because C++17 does not allow a lambda to
        // capture a structured binding directly.
        Forward const truth = [order = order](double x, double y, double& X, double& Y) {
            double const u = (x - 512.0) / 512.0, v = (y - 384.0) / 384.0;
            // The added terms have exactly the model's degree: u^4 and u^2 v^2 for order 4, u^5
            // and u^3 v^2 for order 5. Scaling y by 384 instead of 512 is a linear change and does
            // not raise the degree.
            X = 500000.0 + 30.0 * x + 2.0 * y + 20.0 * std::pow(u, order) - 6.0 * std::pow(u, order - 2) * v * v;
            Y = 4500000.0 - 1.5 * x - 30.0 * y + 15.0 * std::pow(v, order) + 4.0 * u * std::pow(v, order - 1);
        };
        SetPrecision(15);
        // Forty points exceed the 15 and 21 terms, so zero residuals show that the model contains
        // the polynomial, not that it merely passes through the points.
        auto table = FitTable(SamplePoints(40, 0.0, 5u, truth), model);
        // The inner loop walks column numbers from kColumnErrorxy to kColumnErrorY, so the error
        // columns have to be consecutive with these two at the ends.
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = CPointTable::kColumnErrorxy; column <= CPointTable::kColumnErrorY; ++column)
                EXPECT_NEAR(0.0, table->item(row, column)->text().toDouble(), 1e-6)
                    << "order " << order << " row " << row << " column " << column;
        EXPECT_NEAR(0.0, table->GetForwardRMSE(), 1e-6);
        EXPECT_NEAR(0.0, table->GetInverseRMSE(), 1e-6);
    }
}

// The pixel residuals need the inverse of the forward mapping the world residuals use. World2Page
// is that inverse: a round trip through both comes back to the pixel. GDAL's reverse is a separate
// fit of the noisy points, which misses the round trip, so its residuals would not be the forward's.
TEST_F(ResidualsAgreementTest, WorldToPageInvertsTheForwardWhereGdalsReverseFitDoesNot)
{
    struct RoundTrip
    {
        EMathTransformType model;
        int order;
        int count; // more points than the order needs, so the two fits differ
    };
    for (RoundTrip const c : {RoundTrip{RezIvur::kLinearPolynomialTransform, 1, 6},
                              RoundTrip{RezIvur::kQuadraticPolynomialTransform, 2, 12},
                              RoundTrip{RezIvur::kCubicPolynomialTransform, 3, 20}})
    {
        CControlPoints const points = SamplePoints(c.count, 2.0, 7u + static_cast<unsigned>(c.order), CurvedUtm);
        GdalForward const gdal(points, c.order);
        ASSERT_TRUE(gdal.IsValid());
        SetPrecision(15);
        auto table = FitTable(points, c.model);
        double ownMiss = 0.0, gdalMiss = 0.0;
        for (auto const& point : points)
        {
            Common::CVertex<double> const pixel = point.GetPagePoint();
            // Uses the georeference FitTable has just left in the member, so the table must be
            // fitted before this loop.
            Common::CVertex<double> const back = m_georeference.World2Page(m_georeference.Page2World(pixel));
            ownMiss = std::max(ownMiss, std::hypot(back.GetX() - pixel.GetX(), back.GetY() - pixel.GetY()));
            double X = 0, Y = 0, x = 0, y = 0;
            // GDAL is tested on its own round trip: its forward image of the pixel goes into its
            // own reverse, so the miss comes from the two separate fits and not from a difference
            // to the table's model.
            gdal.AsForward()(pixel.GetX(), pixel.GetY(), X, Y);
            gdal.Reverse(X, Y, x, y);
            gdalMiss = std::max(gdalMiss, std::hypot(x - pixel.GetX(), y - pixel.GetY()));
        }
        // Residuals agree to 1e-9 of the pixel position, about 1e-6 px: GDAL's reverse misses by far more.
        EXPECT_LT(ownMiss, 1e-6) << "order " << c.order;
        // The lower bound is a hundred times the limit allowed for the own inverse. If the two
        // GDAL fits ever agreed this well, the case would no longer show a difference between an
        // inverse and a second fit.
        EXPECT_GT(gdalMiss, 1e-4) << "order " << c.order;
    }
}

} // namespace
