// The commands' requests as the current document carries them out: one named History state each,
// the georeference recomputed or replaced, and refusals that change nothing.

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/Events/Requests/CGeoCropRequestEvent.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemRequestEvent.h"
#include "Core/Events/Requests/CSpecifyReferenceFileRequestEvent.h"
#include "Core/Events/Requests/CTransformRequestEvent.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/IRequestTools.h"
#include "DocumentFixture.h"
#include "Host/Engine/CDescriptor.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BIdentifier.h"
#include "Platform/RezIvur/BRect.h"

#include <string>
#include <vector>

namespace
{

using Common::CString;
using ORV::Core::CDocument;
using ORV::Core::Geo::CGeoreferenceInfo;
using namespace ORV::Core::Events;

// The document as the dispatcher reaches it: as a handler of the commands' requests.
Common::Events::CEventHandler& Handler(CDocument& document)
{
    // The cast picks the request handler base of the document; the return then converts it to the
    // general handler that Dispatch is given.
    return static_cast<ORV::Core::Events::CRequestEventHandler&>(document);
}

CString Path(std::string const& path)
{
    return CString(QString::fromStdString(path));
}

// The reprojection and the crop of the commands, as the editor would run them: each inside one
// named History state, with the answer the test chooses.
class ToolsDouble : public ORV::Core::IRequestTools
{
public:
    // Counts the run even when it is told to fail. On failure it returns before the History step
    // and leaves destination untouched, so the caller must go by the result.
    bool Reproject(ORV::CTransformationData const&, CGeoreferenceInfo& destination) override
    {
        ++runs;
        if (!succeed)
            return false;
        Step("Transform");
        destination = result;
        return true;
    }

    bool GeoCrop(CString const& name, RezIvur::BRect const& rectangle) override
    {
        ++runs;
        // Stored before Step, because Work reads the rectangle back from this object while the
        // History state is being made.
        cropped = rectangle;
        if (!succeed)
            return false;
        Step(name);
        return true;
    }

    bool succeed = true;
    int runs = 0;
    RezIvur::BRect cropped;
    // The georeference that Reproject hands back, set by the test before it dispatches.
    CGeoreferenceInfo result;
    // The crop the History state makes, in pixels (none when empty).
    int cropWidth = 0;
    int cropHeight = 0;

private:
    // Static, because SuspendHistory takes a plain function and a data pointer; Step passes this
    // object as the data.
    static int32_t Work(void* data)
    {
        auto* const tools = static_cast<ToolsDouble*>(data);
        // Without a crop size the state is still recorded under its name, but the image keeps its
        // geometry.
        if (tools->cropWidth == 0)
            return 0;
        // The corner comes from the request and the size from the test: a corner at (10, 5) with
        // 40 x 20 gives left 10, top 5, right 50 and bottom 25.
        Host::CDescriptor rectangle;
        rectangle.Put('Left', Host::CValue::UnitFloat('#Pxl', tools->cropped.GetMinX()));
        rectangle.Put('Top ', Host::CValue::UnitFloat('#Pxl', tools->cropped.GetMinY()));
        rectangle.Put('Rght', Host::CValue::UnitFloat('#Pxl', tools->cropped.GetMinX() + tools->cropWidth));
        rectangle.Put('Btom', Host::CValue::UnitFloat('#Pxl', tools->cropped.GetMinY() + tools->cropHeight));
        Host::CDescriptor crop;
        crop.Put('T   ', Host::CValue::Object('Rctn', rectangle));
        // The outcome of the crop is also the result of the callback.
        return Host::CHostEngine::Current().Play('Crop', &crop, 3);
    }

    void Step(CString const& name)
    {
        Common::Photoshop::CPSActionControl::SuspendHistory(Work, this, name, nullptr);
    }
};

class DocumentRequestsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Installed for each test, after the fixture's own set-up.
        ORV::Core::IRequestTools::Install(&tools);
    }

    void TearDown() override
    {
        // Taken out before the fixture is torn down, as tools is a member of the test and its
        // address must not stay installed after it is gone. A test that has already removed the
        // tools loses nothing by this.
        ORV::Core::IRequestTools::Install(nullptr);
        DocumentFixture::TearDown();
    }

    // A 100 x 50 JPEG whose world file gives pixel size 2 at (1000, 5000).
    CDocument* OpenGeoreferenced(std::string const& name = "area")
    {
        // Image and world file share the base name, so a test that opens several documents passes
        // a different name for each.
        std::string const image = Write(name + ".jpg", "x");
        NewWorldFile(name + ".jgw");
        CDocument* const document = Open(image, "JPEG");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a pointer.
        EXPECT_TRUE(document->LocateGeoreferencing());
        TakeLog();
        return document;
    }

    // Reads the History of the engine's own document, found by ID, so the tests see what the
    // editor recorded and not what CDocument believes.
    std::vector<std::string> HistoryNames(CDocument const& document)
    {
        std::vector<std::string> names;
        for (auto const& state : engine.Documents().Find(document.GetID())->history.States())
            names.push_back(state.name);
        return names;
    }

    static RezIvur::BSharedPtr<RezIvur::BCoordSys> Wgs84()
    {
        return RezIvur::BSharedPtr<RezIvur::BCoordSys>(
            RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"4326")));
    }

    // World X of page point (0, 0). It is 1000 after OpenGeoreferenced, so another value shows
    // that the georeference was replaced or recomputed.
    static double OriginX(CDocument const& document)
    {
        return document.GetGeoreference()->Page2World(Common::CVertex<double>(0, 0)).GetX();
    }

    // The boxes shown since the last look, each on one line.
    static QStringList Boxes()
    {
        QStringList boxes = BoxesShown(TakeLog());
        // With line breaks turned into spaces, a phrase is found even where the box splits it.
        for (QString& box : boxes)
            box.replace('\n', ' ');
        return boxes;
    }

    ToolsDouble tools;
};

TEST_F(DocumentRequestsTest, SpecifyCoordinateSystemAddsOneNamedStateAndGivesTheSystem)
{
    CDocument* const document = OpenGeoreferenced();
    ASSERT_FALSE(document->HasCoordinateSystem());
    // Taken after the georeferencing, so that just the states added by the request are counted.
    std::size_t const before = HistoryNames(*document).size();
    ORV::CSpecifyCoordinateSystemData const data(Wgs84());
    ASSERT_TRUE(data.coordinateSystem);
    CSpecifyCoordinateSystemRequestEvent(data).Dispatch(Handler(*document));

    std::vector<std::string> const names = HistoryNames(*document);
    ASSERT_EQ(names.size(), before + 1);
    EXPECT_EQ(names.back(), "Specify Coordinate System");
    ASSERT_TRUE(document->HasCoordinateSystem());
    EXPECT_EQ(document->GetGeoreference()->GetCoordinateSystem()->GetName(),
              data.coordinateSystem->GetName());
    // The state manager must carry the system too: its entry for the current state is looked up
    // separately from the document's own georeference.
    EXPECT_TRUE(document->GetStateManager().FindCurrentState().GetGeoreference()->HasCoordinateSystem());
}

TEST_F(DocumentRequestsTest, SpecifyCoordinateSystemRefusesADocumentWithoutGeoreference)
{
    CDocument* const document = Open(Write("plain.jpg", "x"), "JPEG");
    TakeLog();
    CSpecifyCoordinateSystemRequestEvent(ORV::CSpecifyCoordinateSystemData(Wgs84()))
        .Dispatch(Handler(*document));
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(
        "The document is not georeferenced. The command SpecifyCoordinateSystem has been aborted."))
        << boxes.front().toStdString();
    // The test for an empty History comes first, since back() on an empty vector is undefined.
    EXPECT_TRUE(HistoryNames(*document).empty() ||
                HistoryNames(*document).back() != "Specify Coordinate System");
    EXPECT_FALSE(document->IsGeoreferenced());
}

TEST_F(DocumentRequestsTest, AnUnknownSelectionModeThrowsBeforeAnythingIsRecorded)
{
    CDocument* const document = OpenGeoreferenced();
    std::size_t const before = HistoryNames(*document).size();
    ORV::CSpecifyCoordinateSystemData data(Wgs84());
    // A value that the request rejects as an unknown enum. The exception leaves Dispatch, and the
    // equal History count below shows that no state was opened before it.
    data.selectionMode = 7;
    EXPECT_THROW(CSpecifyCoordinateSystemRequestEvent(data).Dispatch(Handler(*document)),
                 Common::CExceptionUnknownEnum);
    EXPECT_EQ(HistoryNames(*document).size(), before);
    EXPECT_FALSE(document->HasCoordinateSystem());
}

TEST_F(DocumentRequestsTest, ATransformTakesTheReprojectedGeoreferenceOnlyWhenItRan)
{
    CDocument* const document = OpenGeoreferenced();
    // An origin of 200 can't be confused with the 1000 of the world file. The crop size stays 0,
    // so the step only records its name.
    tools.result = CGeoreferenceInfo(Affine(4, 0, 200, 0, -4, 900));

    // The failing run goes first, while the document still has its original georeference to
    // compare with.
    tools.succeed = false;
    CTransformRequestEvent(ORV::CTransformationData{}).Dispatch(Handler(*document));
    EXPECT_DOUBLE_EQ(OriginX(*document), 1000.0) << "a Transform that did not run changes nothing";

    tools.succeed = true;
    CTransformRequestEvent(ORV::CTransformationData{}).Dispatch(Handler(*document));
    EXPECT_EQ(HistoryNames(*document).back(), "Transform");
    EXPECT_DOUBLE_EQ(OriginX(*document), 200.0);
    // Both dispatches reached the tool, so the unchanged origin after the first comes from its
    // refusal and not from a request that was dropped earlier.
    EXPECT_EQ(tools.runs, 2);
}

TEST_F(DocumentRequestsTest, AGeoCropMovesTheOriginToTheCropsCornerAndRecordsTheGeometry)
{
    struct Case
    {
        double left, top;
        double originX;
    };
    // A pixel is 2 world units wide, so cropping at column 10 moves the origin to 1000 + 10 * 2 =
    // 1020, while a crop at column 0 leaves it at 1000.
    for (Case const& c : {Case{0, 0, 1000.0}, Case{10, 5, 1020.0}})
    {
        // Each case works on its own files, crop0 and crop10.
        CDocument* const document = OpenGeoreferenced("crop" + std::to_string(int(c.left)));
        tools.cropWidth = 40;
        tools.cropHeight = 20;
        ORV::CGeoCropData crop;
        crop.SetUpperLeft(RezIvur::BPoint(c.left, c.top), ORV::eCoordinatePixel);
        // The request spans the same 40 x 20 pixels that the double crops, so the request and the
        // resulting image agree.
        crop.SetLowerRight(RezIvur::BPoint(c.left + 40, c.top + 20), ORV::eCoordinatePixel);
        CGeoCropRequestEvent(crop).Dispatch(Handler(*document));
        EXPECT_EQ(HistoryNames(*document).back(), "GeoCrop");
        EXPECT_DOUBLE_EQ(OriginX(*document), c.originX);
        // The geometry is read from the current state, so the crop's new size must have been
        // recorded there along with the georeference.
        EXPECT_EQ(document->GetGeometryFromCurrentState().width, 40);
        EXPECT_EQ(document->GetGeometryFromCurrentState().height, 20);
    }
}

TEST_F(DocumentRequestsTest, AGeoCropThatDidNotRunChangesNothing)
{
    CDocument* const document = OpenGeoreferenced();
    tools.succeed = false;
    ORV::CGeoCropData crop;
    crop.SetUpperLeft(RezIvur::BPoint(10, 10), ORV::eCoordinatePixel);
    crop.SetLowerRight(RezIvur::BPoint(20, 20), ORV::eCoordinatePixel);
    CGeoCropRequestEvent(crop).Dispatch(Handler(*document));
    // Had the crop been applied in spite of the failure, the origin would be 1000 + 10 * 2 = 1020.
    EXPECT_DOUBLE_EQ(OriginX(*document), 1000.0);
}

TEST_F(DocumentRequestsTest, TransformAndGeoCropAreRefusedWithoutTheirTools)
{
    CDocument* const document = OpenGeoreferenced();
    // Replaces the tools that SetUp installed. Both requests then let an exception out of
    // Dispatch, unlike the refusal of a document without a georeference, which shows a box.
    ORV::Core::IRequestTools::Install(nullptr);
    EXPECT_THROW(CTransformRequestEvent(ORV::CTransformationData{}).Dispatch(Handler(*document)),
                 Common::CException);
    EXPECT_THROW(CGeoCropRequestEvent(ORV::CGeoCropData{}).Dispatch(Handler(*document)), Common::CException);
    EXPECT_DOUBLE_EQ(OriginX(*document), 1000.0);
}

TEST_F(DocumentRequestsTest, SpecifyReferenceFileAsksOnlyForAnotherImageAndRefusesAFileInUse)
{
    // The document's own GeoTIFF: nothing is asked.
    std::string const own = NewTiff("own.tif", true);
    CDocument* const tiff = Open(own, "TIFF");
    TakeLog();
    ORV::CSpecifyReferenceFileData data;
    data.referenceFilePath = Path(own);
    data.format = Common::Geo::eGeoreferenceFormatGeoTIFF;
    // The path is the document's own, so the request goes through without a box and leaves the
    // document georeferenced from that file. The last part of the test relies on this, as it makes
    // own.tif a file in use.
    CSpecifyReferenceFileRequestEvent(data).Dispatch(Handler(*tiff));
    EXPECT_TRUE(Boxes().isEmpty());
    ASSERT_TRUE(tiff->IsGeoreferenced());
    EXPECT_EQ(tiff->GetGeoreference()->GetPath(), Path(own));

    // Another image file: the question, and No leaves the document as it was.
    std::string const other = NewTiff("other.tif", true);
    CDocument* const jpeg = Open(Write("plain.jpg", "x"), "JPEG");
    TakeLog();
    data.referenceFilePath = Path(other);
    // The answer is queued before the dispatch, because the question comes up and is answered
    // inside it.
    Common::GUI::CResponder::Get().PushResult(Common::GUI::CMessageBox::No);
    CSpecifyReferenceFileRequestEvent(data).Dispatch(Handler(*jpeg));
    QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("does not match the current image file"))
        << boxes.front().toStdString();
    EXPECT_FALSE(jpeg->IsGeoreferenced());

    // A reference file the first document uses: refused after the load.
    data.referenceFilePath = Path(own);
    // Yes gets past the question about the other image, so the request goes on to the check for
    // files in use.
    Common::GUI::CResponder::Get().PushResult(Common::GUI::CMessageBox::Yes);
    CSpecifyReferenceFileRequestEvent(data).Dispatch(Handler(*jpeg));
    boxes = Boxes();
    // The question may come before the refusal, so the number of boxes is left open and the last
    // one is examined.
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.back().contains("already in use by another open document"))
        << boxes.join('\n').toStdString();
    EXPECT_FALSE(jpeg->IsGeoreferenced());
}

} // namespace
