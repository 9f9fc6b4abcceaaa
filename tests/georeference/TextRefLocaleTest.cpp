// The text formats write and read numbers with a point whatever the process locale.

#include "georeference/BRefERS.h"
#include "georeference/BRefRSF.h"
#include "georeference/BRefWLD.h"

#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

using GeoReferenceManager::BRefERS;
using GeoReferenceManager::BRefRSF;
using GeoReferenceManager::BRefWLD;
using RezIvur::BGeoReference;
using RezIvur::BString;

namespace
{

// Writes one georeference in three text formats, first in the process's starting locale and then
// in one with a decimal comma, and expects the same bytes both times. It then reads the first set
// back while the comma is still in force and compares the affine coefficients with the original
// ones. The fixture supplies a folder for each pass and a fixed clock for the ERS writer, so the
// passage of time cannot make the two ERS files differ.
std::time_t FixedClock()
{
    return 1172739903; // 1 March 2007, 09:05:03 UTC
}

BGeoReference Sample()
{
    // Each nonzero coefficient has a fraction, so a number cut off at its decimal separator shows:
    // 500000.5 would come back as 500000, far outside the 1e-6 tolerance below.
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(0.25, 0.0, 500000.5, 0.0, -0.25, 4000000.75));
    BGeoReference ref;
    ref.SetMathTransform(*transform);
    ref.SetCoordSys(RezIvur::BSharedPtr<RezIvur::BCoordSys>(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"32611"))));
    return ref;
}

// Writes one file of each format into the folder.
void WriteAll(TextRefTest::Folder const& folder, BGeoReference const& ref)
{
    BRefRSF::Write(folder.File("f.rsf"), 3u, ref, 40, 30);
    BRefWLD::Write(folder.File("f.tfw"), 1u, ref);
    BRefERS::Write(folder.File("f.ers"), 1u, ref, 40, 30, BString(L"image.tif"));
}

class CommaDecimalLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TextRefTest::LoadDataSource());
        m_previousClock = BRefERS::SetClock(&FixedClock);
    }
    void TearDown() override { BRefERS::SetClock(m_previousClock); }

    TextRefTest::Folder m_c;
    TextRefTest::Folder m_comma;
    BRefERS::Clock m_previousClock = nullptr;
};

TEST_F(CommaDecimalLocale, WrittenFilesAreByteIdenticalAndReadTheSame)
{
    BGeoReference const ref = Sample();
    WriteAll(m_c, ref);
    // Must come after the first WriteAll, which needs the starting locale. The destructor restores
    // that locale on every exit, including the skip and a failed assertion.
    TextRefTest::CommaLocale const comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no comma-decimal locale is installed (scripts/setup.sh generates de_DE.UTF-8)";
    // snprintf follows the C locale, so this proves the switch took effect; otherwise the
    // comparison below could pass without testing anything.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    ASSERT_STREQ(buffer, "0,5") << "the process must really print a comma now";
    WriteAll(m_comma, ref);
    for (char const* extension : {".rsf", ".tfw", ".ers"})
    {
        auto const c = TextRefTest::ReadBytes(m_c.Path(std::string("f") + extension));
        ASSERT_TRUE(c.has_value()) << extension;
        EXPECT_NE(c->find('.'), std::string::npos);
        // A file missing from the second pass reads as nullopt, which differs from c and fails
        // here.
        EXPECT_EQ(TextRefTest::ReadBytes(m_comma.Path(std::string("f") + extension)), c) << extension;
    }

    BGeoReference rsf;
    BRefRSF::Read(m_c.File("f.rsf"), 3u, rsf, RezIvur::kAffineTransform, 40, 30);
    BGeoReference wld;
    BRefWLD::Read(m_c.File("f.tfw"), 1u, wld);
    BGeoReference ers;
    BRefERS::Read(m_c.File("f.ers"), 1u, ers);
    for (BGeoReference const* read : {&rsf, &wld, &ers})
    {
        ASSERT_TRUE(read->HasMathTransform());
        double a, b, c, d, e, f;
        read->GetMathTransform()->GetAffineParameters(a, b, c, d, e, f);
        EXPECT_NEAR(a, 0.25, 1e-9);
        EXPECT_NEAR(c, 500000.5, 1e-6);
        EXPECT_NEAR(e, -0.25, 1e-9);
        EXPECT_NEAR(f, 4000000.75, 1e-6);
    }
}

} // namespace
