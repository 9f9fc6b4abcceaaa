// Awkward control-point labels through the two formats that carry labels: whatever the label,
// the RSF and TAB readers give back the same label, and every row stays readable.

#include "georeference/BRefRSF.h"
#include "georeference/BRefTAB.h"

#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BPointPair.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using GeoReferenceManager::BRefRSF;
using GeoReferenceManager::BRefTAB;
using RezIvur::BGeoReference;
using RezIvur::BPointPair;
using RezIvur::BString;

namespace
{

// Writes three control points, the middle one with an awkward label, to an RSF and a TAB file,
// then reads the labels back and compares them in order with the expected list. Each table entry
// pairs the label to write with the label both readers should return. RSF is read through two
// overloads and TAB through one, each into a fresh reference, so an earlier result cannot hide a
// later failure.
struct AwkwardLabel
{
    char const* name;
    std::wstring label;
    // Differs from label where the text does not survive as written: double quotes come back as
    // single ones, and a line end as a space.
    std::wstring readBack; // what both readers give back
};

void PrintTo(AwkwardLabel const& label, std::ostream* out)
{
    *out << label.name;
}

std::vector<std::wstring> Labels(BGeoReference const& ref)
{
    std::vector<std::wstring> labels;
    for (BPointPair const& point : ref.GetPointPairVector())
        labels.push_back(point.GetLabel().ToWString());
    return labels;
}

class ControlPointLabels : public ::testing::TestWithParam<AwkwardLabel>
{
protected:
    // The awkward label between two plain ones, so that a row it breaks shows in its neighbours.
    static BGeoReference WithLabel(std::wstring const& label)
    {
        BGeoReference ref;
        // The points do not lie on one line (300 m over 10 columns, 300 m over 10 rows), so the
        // readers can fit the affine transform they are asked for. No fit is requested here.
        ref.SetPointPairVector({BPointPair(0, 0, 500000.0, 4000000.0, 0.0, BString(L"first"), true),
                                BPointPair(10, 0, 500300.0, 4000000.0, 0.0, BString(label), true),
                                BPointPair(0, 10, 500000.0, 3999700.0, 0.0, BString(L"last"), true)},
                               RezIvur::kNoTransform);
        return ref;
    }

    TextRefTest::Folder m_folder;
};

TEST_P(ControlPointLabels, BothReadersGiveBackTheSameLabel)
{
    BGeoReference const ref = WithLabel(GetParam().label);
    std::vector<std::wstring> const expected{L"first", GetParam().readBack, L"last"};

    BRefRSF::Write(m_folder.File("points.rsf"), 3u, ref, 20, 20);
    BGeoReference rsf;
    BRefRSF::Read(m_folder.File("points.rsf"), 3u, rsf, RezIvur::kAffineTransform, 20, 20);
    EXPECT_EQ(Labels(rsf), expected);
    BGeoReference quietRsf;
    // This overload reports failure through its return value, so that is checked before the
    // labels.
    ASSERT_TRUE(BRefRSF::Read(m_folder.File("points.rsf"), quietRsf, RezIvur::kAffineTransform, 20, 20));
    EXPECT_EQ(Labels(quietRsf), expected);

    BRefTAB::Write(m_folder.File("points.tab"), 3u, ref, 20, 20, m_folder.File("points.tif"));
    BGeoReference tab;
    BRefTAB::Read(m_folder.File("points.tab"), 3u, tab, RezIvur::kAffineTransform, 20, 20);
    EXPECT_EQ(Labels(tab), expected);
    // Has to stop the test on a wrong count, because the next line indexes the second point.
    ASSERT_EQ(tab.GetPointPairVector().size(), 3u);
    // The middle point's X shows that a comma or tab in its label did not shift the numbers in its
    // row.
    EXPECT_DOUBLE_EQ(tab.GetPointPairVector()[1].GetX(), 500300.0);
}

INSTANTIATE_TEST_SUITE_P(
    Awkward, ControlPointLabels,
    ::testing::Values(AwkwardLabel{"Quote", L"say \"hi\"", L"say 'hi'"},
                      AwkwardLabel{"LeadingQuote", L"\"", L"'"},
                      AwkwardLabel{"Comma", L"a, b", L"a, b"},
                      AwkwardLabel{"Tab", L"a\tb", L"a\tb"},
                      AwkwardLabel{"Parentheses", L"(12, 3)", L"(12, 3)"},
                      AwkwardLabel{"Latin1", L"Gr\u00fc\u00dfe \u00e9t\u00e9", L"Gr\u00fc\u00dfe \u00e9t\u00e9"},
                      // The files are 8-bit Latin-1; what it lacks becomes a question mark in both.
                      AwkwardLabel{"BeyondLatin1", L"\u0141\u00f3d\u017a", L"?\u00f3d?"},
                      AwkwardLabel{"LineEnd", L"two\nlines", L"two lines"},
                      AwkwardLabel{"Empty", L"", L""}),
    [](::testing::TestParamInfo<AwkwardLabel> const& param) { return std::string(param.param.name); });

} // namespace
