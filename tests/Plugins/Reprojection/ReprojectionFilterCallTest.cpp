/*
 * Tests the reprojection filter on one layer inside a simulated host editor, down to the bytes
 * left in the target layer. Open builds a source layer and a transparent duplicate above it,
 * Prepare loads the filter singleton with georeference, pixel sizes and rectangles, and
 * PlayLayerTransform has the editor call back through FilterEntry into that same singleton. A
 * prepared transformer serves one call, so a further pass needs a new Prepare. Pixels are read
 * back through Layer and Byte, dialogs and progress from the log of the shared CResponder, which
 * SetUp empties.
 */
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Engine/CValue.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/Reprojection/CImageReader.h"
#include "Plugins/Reprojection/CReprojectionFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using ORV::Reprojection::CReprojectionFilter;

// The filter called by the editor for a layer, the way the Transform run plays it: the editor's
// filter call reaches the filter's start selector with the layer's channels.
namespace
{
constexpr int kSourceLeft = 5, kSourceTop = 4, kSourceWidth = 12, kSourceHeight = 10;

// The host takes a result code and not an exception, so a std::exception thrown by Enter becomes
// 1, a failure, since 0 stands for success.
void FilterEntry(int16_t selector, FilterRecord* record, int32_t* data, int16_t* result)
{
    try
    {
        *result = static_cast<int16_t>(CReprojectionFilter::Get()->Enter(selector, record, data));
    }
    catch (std::exception const&)
    {
        *result = 1;
    }
}

// EPSG 32632 is WGS 84 / UTM zone 32N, in metres. Source and destination both come from here, so a
// transform changes the pixel size and not the projection.
RezIvur::BSharedPtr<RezIvur::BCoordSys> Utm()
{
    return RezIvur::BSharedPtr<RezIvur::BCoordSys>(
        new RezIvur::BCoordSys(Kozavir::CS::CCoordSys::FromDatabase("EPSG", "32632")));
}

class ReprojectionFilterCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        Host::CPluginCalls::AddFilterPlugin(engine, "Reprojection", "/opt/Orvella.plugin", 'HLrf', FilterEntry);
        Common::GUI::CResponder::Get().TakeLog();
    }
    void TearDown() override
    {
        // The filter goes before the suites are released, so whatever its destruction still asks
        // of the host finds them acquired.
        CReprojectionFilter::Destroy();
        Common::Photoshop::CPSSuites::Release();
    }

    // A document without a background: the source layer (1) at (5, 4) and, above it, its duplicate
    // (2) as the target, cleared to transparent. The source's alpha is 255 but for `alpha` at
    // every third column.
    void Open(int alpha)
    {
        Host::CDocumentContent content = Host::CDocumentContent::Blank(40, 30, 72.0, Host::kModeRGB, 8);
        content.layers.DropBackground();
        Host::CHostLayer source;
        source.name = "Source";
        source.pixels = Host::CPixelPlanes(kSourceWidth, kSourceHeight, 4, 8);
        for (int32_t y = 0; y < kSourceHeight; ++y)
            for (int32_t x = 0; x < kSourceWidth; ++x)
            {
                // Colours differ between neighbours and planes, so a shifted or swapped plane
                // shows up: x = 11, y = 9, plane 2 gives 143 + 261 + 142 = 546, and 546 % 256 =
                // 34. Planes hold 0 to 1, hence the division by 255.
                for (int32_t plane = 0; plane < 3; ++plane)
                    source.pixels.Set(plane, x, y, ((x * 13 + y * 29 + plane * 71) % 256) / 255.0);
                source.pixels.Set(3, x, y, (x % 3 == 1 ? alpha : 255) / 255.0);
            }
        source.left = kSourceLeft;
        source.top = kSourceTop;
        content.layers.Insert(1, source);
        Host::CHostLayer duplicate = source;
        duplicate.id = 0;
        duplicate.name = "Source copy";
        // Room for the largest case here: 12 x 10 pixels of 10 m resampled to 5 m give 24 x 20.
        duplicate.pixels = Host::CPixelPlanes(2 * kSourceWidth, 2 * kSourceHeight, 4, 8);
        content.layers.Insert(2, duplicate);
        content.layers.Select(2);
        Host::CHostDocument record;
        record.title = "layers";
        Host::CDocumentEvents::OpenDocument(engine, std::move(record), std::move(content), "Open");
    }

    Host::CHostLayer const& Layer(int32_t index)
    {
        // m_content keeps the shared content alive, so the returned reference is usable after this
        // function ends. It is fetched anew at each call, because a pass changes the document in
        // between.
        m_content = Host::CDocumentEvents::ContentOf(*engine.Documents().Find(engine.Documents().Active()->id));
        return *m_content->layers.At(index);
    }

    static int Byte(Host::CHostLayer const& layer, int plane, int x, int y)
    {
        return static_cast<int>(std::lround(layer.pixels.Get(plane, x, y) * 255.0));
    }

    // The run's preparation of the layer: the source georeference (UTM, `pixel` metres), the
    // record's destination, the layer's bounds and the transformer for its rectangle.
    CReprojectionFilter& Prepare(double pixel, double destinationPixel, GeoTransform::EResamplingType resampling)
    {
        CReprojectionFilter& filter = *CReprojectionFilter::Get();
        RezIvur::BGeoReference georeference;
        georeference.SetCoordSys(Utm());
        // Page to world: x = 500000 + pixel * column and y = 5000000 - pixel * row, so rows run
        // south. With 10 m pixels the source's corner (5, 4) lies at (500050, 4999960).
        std::unique_ptr<RezIvur::BMathTransform> const affine(
            RezIvur::BMathTransform::CreateAffine(pixel, 0.0, 500000.0, 0.0, -pixel, 5000000.0));
        georeference.SetMathTransform(*affine);
        filter.SetSourceGeoreference(ORV::Core::Geo::CGeoreferenceInfo(georeference));
        filter.m_data.SetDestination(Utm(), RezIvur::BSharedPtr<RezIvur::BCoordTransform>());
        filter.m_data.SetPixelSize(destinationPixel, destinationPixel);
        filter.m_data.SetResamplingMethod(resampling);
        filter.m_layerIndex = 1;
        // FloatRect takes top, left, bottom, right: {4, 5, 14, 17} here.
        filter.m_sourceLayerBound = FloatRect{double(kSourceTop), double(kSourceLeft), double(kSourceTop + kSourceHeight),
                                              double(kSourceLeft + kSourceWidth)};
        // The destination size depends on the pixel sizes set above and on this rectangle, so
        // Initialize has to run before GetDestinationSize. The destination bounds keep the
        // source's top left corner: from 10 m to 5 m they become {4, 5, 24, 29}.
        filter.Initialize(kSourceLeft, kSourceTop, kSourceWidth, kSourceHeight);
        int width = 0, height = 0;
        filter.GetDestinationSize(width, height);
        filter.m_destinationLayerBound =
            FloatRect{double(kSourceTop), double(kSourceLeft), double(kSourceTop + height), double(kSourceLeft + width)};
        return filter;
    }

    // Goes through the editor's Play and bypasses PlayLayerTransform, which is how a call from
    // outside the run looks to the filter. The result is non-zero on refusal.
    PIResult PlayUnprepared()
    {
        Host::CDescriptor descriptor;
        descriptor.Put('ArkC', Host::CValue::Enumerated('ArtC', 'HLeT'));
        return engine.Play('HLrf', &descriptor, kPIDialogSilent);
    }

    // Open leaves the duplicate at zero in all four planes, and the source used with this check
    // has alpha 255, so a finished pass leaves non-zero values behind.
    bool TargetUntouched()
    {
        Host::CHostLayer const& target = Layer(2);
        for (int32_t plane = 0; plane < 4; ++plane)
            for (int32_t y = 0; y < target.pixels.Height(); ++y)
                for (int32_t x = 0; x < target.pixels.Width(); ++x)
                    if (target.pixels.Get(plane, x, y) != 0.0)
                        return false;
        return true;
    }

    Host::CHostEditor engine;
    std::shared_ptr<Host::CDocumentContent const> m_content;
};
// The lines of the log that show a box.
QStringList BoxLines(QStringList const& log)
{
    QStringList boxes;
    for (QString const& line : log)
        if (line.startsWith("box \""))
            boxes.append(line);
    return boxes;
}
} // namespace

TEST_F(ReprojectionFilterCallTest, AnOpaqueLayerIsTransformedInOnePass)
{
    Open(255);
    // Equal pixel sizes put each target centre on a source centre, so even bilinear sampling must
    // give back the source bytes exactly.
    CReprojectionFilter& filter = Prepare(10.0, 10.0, GeoTransform::kBilinear);
    filter.PlayLayerTransform();
    Host::CHostLayer const& source = Layer(1);
    Host::CHostLayer const& target = Layer(2);
    for (int32_t plane = 0; plane < 4; ++plane)
        for (int32_t y = 0; y < kSourceHeight; ++y)
            for (int32_t x = 0; x < kSourceWidth; ++x)
                ASSERT_EQ(Byte(target, plane, x, y), Byte(source, plane, x, y)) << plane << " " << x << " " << y;
    // m_reader is the reader of the last pass. A transparency pass would have left a grayscale
    // one, so kRGB below tells that the colour pass was the last.
    auto const* reader = dynamic_cast<ORV::Reprojection::CImageReader const*>(filter.m_reader.get());
    EXPECT_TRUE(reader->IsFullyOpaque()); // so no transparency pass followed
    EXPECT_EQ(reader->GetColorMode(), Common::Photoshop::CReadChannelDesc::kRGB);
    // The reporter belongs to the call that has ended, so the transformer must not go on pointing
    // to it, nor after a cancel or a failure.
    EXPECT_EQ(filter.m_transformer->m_progressReporter, nullptr);
    QStringList const log = Common::GUI::CResponder::Get().Log();
    EXPECT_TRUE(BoxLines(log).isEmpty()) << log.join("\n").toStdString();
    EXPECT_TRUE(log.contains("progress 100% Transforming the image data...")) << log.join("\n").toStdString();
}

TEST_F(ReprojectionFilterCallTest, CancelInTheProgressDialogEndsTheCallAsACancelWithoutABox)
{
    Open(255);
    CReprojectionFilter& filter = Prepare(10.0, 10.0, GeoTransform::kBilinear);
    Common::GUI::CResponder::Get().PushProgressCancel(0);
    try
    {
        filter.PlayLayerTransform();
        ADD_FAILURE() << "a cancelled pass ended as done";
    }
    catch (Common::Photoshop::CPSException const& error)
    {
        EXPECT_TRUE(error.IsCancel()) << error.GetErrorCode();
    }
    EXPECT_EQ(filter.m_transformer->m_progressReporter, nullptr);
    QStringList const log = Common::GUI::CResponder::Get().Log();
    EXPECT_TRUE(log.filter(": Cancel clicked").size() == 1) << log.join("\n").toStdString();
    EXPECT_TRUE(BoxLines(log).isEmpty()) << "a cancel is not an error to report\n" << log.join("\n").toStdString();
}

TEST_F(ReprojectionFilterCallTest, ASemiTransparentLayerGetsATransparencyPassByNearestNeighbourUnlessThePreferenceSaysNo)
{
    struct PassCase
    {
        char const* name;
        int preference; // -1: absent
        bool onlySourceValues;
    } const cases[] = {{"preference absent", -1, true}, {"preference true", 1, true}, {"preference false", 0, false}};
    for (PassCase const& c : cases)
    {
        Open(128);
        Common::CString const group(Common::Photoshop::CPSPreferences::kDefaultPreferenceGroup);
        // With -1 nothing is written, so the filter has to fall back on its default, which must
        // behave like true.
        if (c.preference >= 0)
            Common::Photoshop::CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefReprojectionFilterOption,
                                                          c.preference == 1, group);
        // Twice the resolution: bilinear transparency would take values between 128 and 255.
        CReprojectionFilter& filter = Prepare(10.0, 5.0, GeoTransform::kBilinear);
        filter.PlayLayerTransform();
        // The last pass read the transparency alone, as grayscale.
        auto const* reader = dynamic_cast<ORV::Reprojection::CImageReader const*>(filter.m_reader.get());
        // Gray in all three cases: the preference does not decide whether the transparency pass
        // runs, just how it samples. The type must read bilinear afterwards, so nearest neighbour
        // does not stick to the transformer.
        EXPECT_EQ(reader->GetColorMode(), Common::Photoshop::CReadChannelDesc::kGray) << c.name;
        EXPECT_EQ(filter.m_transformer->m_resamplingType, GeoTransform::kBilinear) << c.name;
        EXPECT_EQ(filter.m_transformer->m_progressReporter, nullptr) << c.name;
        std::set<int> values;
        Host::CHostLayer const& target = Layer(2);
        for (int32_t y = 0; y < 2 * kSourceHeight; ++y)
            for (int32_t x = 0; x < 2 * kSourceWidth; ++x)
                values.insert(Byte(target, 3, x, y));
        // 0 is a target pixel left unpainted, 128 and 255 are the source's alphas. At double
        // resolution target centres lie a quarter pixel off the source centres, so bilinear mixes:
        // 0.75 * 128 + 0.25 * 255 = 159.75, and a plain 128 no longer occurs.
        bool const onlySource = std::all_of(values.begin(), values.end(), [](int v) { return v == 0 || v == 128 || v == 255; });
        std::string seen;
        for (int v : values)
            seen += std::to_string(v) + " ";
        EXPECT_EQ(onlySource, c.onlySourceValues) << c.name << ": " << seen;
        EXPECT_EQ(values.contains(128), c.onlySourceValues) << c.name;
        // The next case must start without this preference and with a new filter; the filter
        // reference is dead after Destroy.
        Common::Photoshop::CPSPreferences::Purge(group);
        CReprojectionFilter::Destroy();
    }
}

TEST_F(ReprojectionFilterCallTest, AnUnpreparedOrStaleCallIsRefusedAndChangesNoPixel)
{
    Open(255);
    // Played without the run: nothing prepared.
    EXPECT_NE(PlayUnprepared(), 0);
    EXPECT_TRUE(TargetUntouched());

    // Prepared, but played by someone else than the run.
    Prepare(10.0, 10.0, GeoTransform::kNearestNeighbour);
    EXPECT_NE(PlayUnprepared(), 0);
    EXPECT_TRUE(TargetUntouched());

    // A layer position outside the record's list.
    CReprojectionFilter& filter = Prepare(10.0, 10.0, GeoTransform::kNearestNeighbour);
    filter.m_layerIndex = 3;
    EXPECT_THROW(filter.PlayLayerTransform(), Common::Photoshop::CPSException);
    EXPECT_TRUE(TargetUntouched());

    // A transformer that served its call already is stale.
    filter.m_layerIndex = 1;
    // Prepare returns the same singleton that filter refers to and makes its transformer fit for
    // one more call. This pass uses it up, so the second PlayLayerTransform without a new Prepare
    // must throw.
    Prepare(10.0, 10.0, GeoTransform::kNearestNeighbour).PlayLayerTransform();
    EXPECT_FALSE(TargetUntouched());
    EXPECT_THROW(filter.PlayLayerTransform(), Common::Photoshop::CPSException);
}

TEST_F(ReprojectionFilterCallTest, AFailingPortEndsTheCallAsAFailureWithTheLayerUntouched)
{
    Open(255);
    CReprojectionFilter& filter = Prepare(10.0, 10.0, GeoTransform::kNearestNeighbour);
    // The fault answers with error -1 for up to 1000 reads, so further attempts within the call
    // fail as well.
    engine.Faults().Fail("ChannelPorts.ReadScaledPixels", -1, 1000);
    EXPECT_THROW(filter.PlayLayerTransform(), Common::Photoshop::CPSException);
    engine.Faults().Clear();
    EXPECT_TRUE(TargetUntouched());
    EXPECT_EQ(filter.m_transformer->m_progressReporter, nullptr);
    EXPECT_FALSE(BoxLines(Common::GUI::CResponder::Get().Log()).isEmpty()); // the error was shown
}

TEST_F(ReprojectionFilterCallTest, AnIncompleteProcessIsReportedAsAnErrorNotAsAPartialLayer)
{
    // A reader that cannot serve its blocks makes Process() answer false.
    class RefusingReader : public ORV::Reprojection::CImageReader
    {
    public:
        using CImageReader::CImageReader;
        bool Load(RezIvur::BIntRect const&) override { return false; }
    };
    Open(255);
    CReprojectionFilter& filter = Prepare(10.0, 10.0, GeoTransform::kNearestNeighbour);
    RezIvur::BSharedPtr<RezIvur::BImage> const refusing(new RefusingReader(kSourceWidth, kSourceHeight, 0));
    // The refusing reader goes in at both places that refer to the reader: the raster layer the
    // transformer reads from and the filter's own m_reader. Changing one alone would leave the two
    // with different readers.
    auto* const source = dynamic_cast<RezIvur::BRasterLayer*>(filter.m_transformer->GetData().get());
    source->SetImage(refusing);
    filter.m_reader = refusing;
    EXPECT_THROW(filter.PlayLayerTransform(), Common::Photoshop::CPSException);
    EXPECT_EQ(filter.m_transformer->m_progressReporter, nullptr);
    QStringList const log = Common::GUI::CResponder::Get().Log();
    EXPECT_TRUE(log.join("\n").contains("did not complete")) << log.join("\n").toStdString();
}
