/*
 * Plays editor events on an engine without a user interface and checks what they do to documents,
 * to the History and to the notifications a plug-in hears. The fixture builds descriptors, plays
 * them and queries properties, while a listener for all events records each notification with its
 * classified shape and its text. Most tests play an edit, then compare content, states and that
 * record; tests that count notifications clear the record after their own setup, since that
 * notifies too. Refused events are checked for leaving everything as it was, the record included.
 */
#include "HostEngineFixture.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CImageFiles.h"
#include "Host/Documents/CNotificationShapes.h"
#include "Platform/Photoshop/PICodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CNotificationShapes;
using Host::CReference;
using Host::CValue;

// Comes from an installed package, so the test that needs it is skipped where the file is absent.
constexpr char const kWorldMap[] = "/usr/share/xplanet/images/earth.jpg";

// One notification, reduced to plain text when it arrives, so that the checks do not depend on the
// descriptor outliving the callback.
struct Heard
{
    PIFourCC event;
    std::string shape;
    std::string descriptor;
};

// The listener registered in SetUp, whose data pointer is the fixture's vector. An event without a
// known descriptor is recorded with an empty shape and empty text, so the tests can count it.
void Listen(PIFourCC event, _ADsc* descriptor, int32_t, void* data)
{
    Host::CHostEngine& engine = Host::CHostEngine::Current();
    CDescriptor const* model = engine.FindDescriptor(descriptor);
    static_cast<std::vector<Heard>*>(data)->push_back(
        Heard{event, model ? Host::CNotificationShapes::Classify(event, *model, engine.StringIds()) : "", model ? model->ToText() : ""});
}

CValue Reference(CReference::Part part)
{
    CReference reference;
    reference.Append(part);
    return CValue::Reference(reference);
}

CValue SelectionTarget()
{
    return Reference(CReference::Part::Property('Chnl', 'fsel'));
}

class HostDocumentEventsTest : public HostEngineFixture
{
public:
    // Registered before the test body runs and for all events, so documents made during a test's
    // setup are heard as well.
    void SetUp() override { engine.Notifiers().Add(plugin, kPIEventAll, Listen, &heard); }

    // Goes by ID to get the document in a form that can be changed. Needs an open document, as
    // neither lookup is checked, and looks up afresh on each call, so it follows a change of the
    // active document.
    Host::CHostDocument& Active() { return *engine.Documents().Find(engine.Documents().Active()->id); }

    PIResult Play(PIFourCC event, CDescriptor const& descriptor) { return engine.Play(event, &descriptor, kPIDialogSilent); }

    // The size is in points, and the resolution turns it into pixels: at 72 per inch a point is a
    // pixel, so 72 by 36 gives a document of 72 by 36 pixels. The properties travel in an object
    // of their own under 'Nw  '.
    PIResult NewDocument(double widthPoints, double heightPoints, double resolution, PIFourCC mode = 'RGBM')
    {
        CDescriptor document;
        document.Put('Wdth', CValue::UnitFloat('#Rlt', widthPoints));
        document.Put('Hght', CValue::UnitFloat('#Rlt', heightPoints));
        document.Put('Rslt', CValue::UnitFloat('#Rsl', resolution));
        document.Put('Md  ', CValue::Class(mode));
        document.Put('Dpth', CValue::Integer(8));
        CDescriptor made;
        made.Put('Nw  ', CValue::Object('Dcmn', document));
        return Play('Mk  ', made);
    }

    // Right and bottom are the first column and row outside: 10, 5, 50, 30 selects 40 by 25
    // pixels.
    PIResult SelectRectangle(double left, double top, double right, double bottom)
    {
        CDescriptor rectangle;
        rectangle.Put('Left', CValue::UnitFloat('#Pxl', left));
        rectangle.Put('Top ', CValue::UnitFloat('#Pxl', top));
        rectangle.Put('Rght', CValue::UnitFloat('#Pxl', right));
        rectangle.Put('Btom', CValue::UnitFloat('#Pxl', bottom));
        CDescriptor select;
        select.Put('null', SelectionTarget());
        select.Put('T   ', CValue::Object('Rctn', rectangle));
        return Play('setd', select);
    }

    // Goes one History state back with 'Prvs' or forward with 'Nxt ', relative to the current one.
    PIResult Step(PIFourCC direction)
    {
        CDescriptor step;
        step.Put('null', Reference(CReference::Part::Enumerated('HstS', 'Ordn', direction)));
        return Play('slct', step);
    }

    // The class of the 'As  ' object names the file format; its empty descriptor leaves the
    // options to the editor.
    PIResult SaveAs(std::string const& path, PIFourCC format)
    {
        CDescriptor save;
        save.Put('As  ', CValue::Object(format, CDescriptor{}));
        save.Put('In  ', CValue::Alias(path));
        return Play('save', save);
    }

    // The property goes into the reference before the object that owns it. Without a key the
    // reference names the object alone and all its properties come back. A failed query is
    // reported here, and the caller gets whatever the result holds.
    CDescriptor GetOf(CReference::Part part, PIFourCC key = 0)
    {
        CReference reference;
        if (key != 0)
            reference.Append(CReference::Part::Property('Prpr', key));
        reference.Append(part);
        CDescriptor result;
        EXPECT_EQ(engine.Get(reference, result), 0);
        return result;
    }

    std::vector<Heard> heard;
    // The empty path means that this plug-in has no bundle; it only serves as the owner of the
    // listener.
    SPPlugin* plugin = engine.AddPlugin("listener", "");
    // Removed with its files when the fixture goes.
    QTemporaryDir folder;
};

TEST_F(HostDocumentEventsTest, UndoAndRedoRestorePixelsAndSizeExactly)
{
    ASSERT_EQ(NewDocument(72, 36, 72), 0);
    // Pixels that differ everywhere, so that a wrong restore shows.
    {
        // Contents are shared as const, also with the History, so an edit works on a copy and then
        // puts the copy in place. The value at x 10, y 5 is (70 + 15) / 255, a third, and
        // horizontal neighbours always differ.
        Host::CDocumentContent content = *Active().content;
        for (int32_t y = 0; y < content.Height(); ++y)
            for (int32_t x = 0; x < content.Width(); ++x)
                content.pixels.Set(1, x, y, ((x * 7 + y * 3) % 256) / 255.0);
        Host::CDocumentEvents::SetContent(Active(), std::make_shared<Host::CDocumentContent const>(content));
        // The state holds the same content as the document; it is what the third step back must
        // return to.
        engine.History().Add("Paint", Active().content);
    }
    // Keeps a hold on this content for the comparison after the steps.
    auto const painted = Active().content;
    ASSERT_EQ(SelectRectangle(10, 5, 50, 30), 0);
    CDescriptor crop;
    ASSERT_EQ(Play('Crop', crop), 0);
    CDescriptor rotate;
    rotate.Put('null', Reference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst')));
    rotate.Put('Angl', CValue::UnitFloat('#Ang', 90));
    ASSERT_EQ(Play('Rtte', rotate), 0);
    auto const rotated = Active().content;
    // The crop left 40 by 25 pixels, and the quarter turn swaps the sides.
    EXPECT_EQ(Active().width, 25);
    EXPECT_EQ(Active().height, 40);

    ASSERT_EQ(Step('Prvs'), 0); // the crop
    ASSERT_EQ(Step('Prvs'), 0); // the marquee
    ASSERT_EQ(Step('Prvs'), 0); // the paint
    // Compares the contents themselves and not the pointers, so each pixel has to match.
    EXPECT_EQ(*Active().content, *painted);
    EXPECT_EQ(Active().width, 72);
    EXPECT_EQ(Active().height, 36);
    ASSERT_EQ(Step('Nxt '), 0);
    ASSERT_EQ(Step('Nxt '), 0);
    ASSERT_EQ(Step('Nxt '), 0);
    EXPECT_EQ(*Active().content, *rotated);
    // Past the newest state there is nothing to select; the refusal leaves the rotated image in
    // place.
    EXPECT_EQ(Step('Nxt '), kPIReferenceNotFound);
    EXPECT_EQ(Active().width, 25);

    // Jumping to any state, or to the snapshot, shows its content too.
    CDescriptor jump;
    jump.Put('null', Reference(CReference::Part::Index('SnpS', 1)));
    ASSERT_EQ(Play('slct', jump), 0);
    EXPECT_EQ(Active().width, 72);
    // Channel 1 at x 1, y 0 would be 7 / 255 after the paint. The full 1.0 shows that the snapshot
    // dates from before it.
    EXPECT_EQ(Active().content->pixels.Get(1, 1, 0), 1.0);
}

TEST_F(HostDocumentEventsTest, HistoryEntriesAnswerTheirKeys)
{
    ASSERT_EQ(NewDocument(100, 100, 72), 0);
    ASSERT_EQ(SelectRectangle(0, 0, 10, 10), 0);
    CDescriptor all;
    all.Put('null', SelectionTarget());
    all.Put('T   ', CValue::Enumerated('Ordn', 'Al  '));
    ASSERT_EQ(Play('setd', all), 0);
    ASSERT_EQ(Step('Prvs'), 0);

    // Four entries: the opening snapshot, the new document, the marquee and the select all. The
    // last one counts although the step back left it, because undone states stay until they are
    // replaced.
    EXPECT_EQ(GetOf(CReference::Part::Enumerated('HstS', 'Ordn', 'Trgt'), 'Cnt ').ToText(), "{'Cnt ': 'long' 4}");
    CDescriptor const snapshot = GetOf(CReference::Part::Index('HstS', 1));
    EXPECT_EQ(snapshot.Find('Auto')->GetBoolean(), false);
    EXPECT_EQ(snapshot.Find('Nm  ')->GetText(), "Untitled-1");
    // Positions start at 1 and snapshots come first, so the marquee is entry 3, and after the step
    // back it is the current one.
    CDescriptor const current = GetOf(CReference::Part::Index('HstS', 3));
    EXPECT_EQ(current.Find('CrnH')->GetBoolean(), true);
    EXPECT_EQ(current.Find('Nm  ')->GetText(), "Rectangular Marquee");
    // An identifier is looked up independently of the position; asked by it, the entry must report
    // position 3 again.
    uint32_t const id = static_cast<uint32_t>(current.Find('Idnt')->GetInteger());
    EXPECT_EQ(GetOf(CReference::Part::Identifier('HstS', id), 'ItmI').ToText(), "{'ItmI': 'long' 3}");

    // The selection is part of the state: 'fsel' is there for the marquee, not for the snapshot.
    EXPECT_EQ(GetOf(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'), 'fsel').ToText(),
              "{'fsel': 'Objc' 'Rctn' {'Left': 'UntF' '#Pxl' 0, 'Top ': 'UntF' '#Pxl' 0, 'Rght': 'UntF' '#Pxl' 10, 'Btom': 'UntF' '#Pxl' 10}}");
    CDescriptor toSnapshot;
    toSnapshot.Put('null', Reference(CReference::Part::Index('HstS', 1)));
    ASSERT_EQ(Play('slct', toSnapshot), 0);
    EXPECT_EQ(GetOf(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'), 'fsel').ToText(), "{}");

    CReference missing;
    missing.Append(CReference::Part::Index('HstS', 9));
    CDescriptor none;
    EXPECT_EQ(engine.Get(missing, none), kPIReferenceNotFound);
}

TEST_F(HostDocumentEventsTest, SnapshotsDeletionAndPurge)
{
    ASSERT_EQ(NewDocument(10, 10, 72), 0);
    ASSERT_EQ(SelectRectangle(0, 0, 5, 5), 0);
    CDescriptor snapshot;
    snapshot.Put('null', CValue::Reference([] {
        CReference r;
        r.Append(CReference::Part::Class('SnpS'));
        return r;
    }()));
    // Taken from the current state, so the snapshot holds the selection 0, 0, 5, 5 and not the
    // later one.
    snapshot.Put('From', Reference(CReference::Part::Property('HstS', 'CrnH')));
    snapshot.Put('Nm  ', CValue::Text("Selected"));
    ASSERT_EQ(Play('Mk  ', snapshot), 0);
    ASSERT_EQ(SelectRectangle(1, 1, 2, 2), 0);
    // Two snapshots and three states. The new snapshot is at position 2, before all states,
    // although it was made after two of them.
    EXPECT_EQ(Active().history.Count(), 5u);
    EXPECT_EQ(Active().history.At(2)->name, "Selected");

    CDescriptor purge;
    purge.Put('null', CValue::Enumerated('PrgI', 'Hsty'));
    ASSERT_EQ(Play('Prge', purge), 0);
    // A purge drops the states other than the current one and keeps both snapshots: 2 + 1 = 3.
    EXPECT_EQ(Active().history.Count(), 3u);

    CDescriptor deletion;
    deletion.Put('null', Reference(CReference::Part::Property('HstS', 'CrnH')));
    ASSERT_EQ(Play('Dlt ', deletion), 0);
    // Only snapshots are left; the one above became current and shows its selection.
    EXPECT_EQ(Active().history.Count(), 2u);
    EXPECT_EQ(Active().content->SelectionBounds(), (Host::CPixelRect{0, 0, 5, 5}));
}

TEST_F(HostDocumentEventsTest, SuspendedWorkBecomesOneStateWithItsContent)
{
    ASSERT_EQ(NewDocument(20, 20, 72), 0);
    // The callback is a plain function with one data pointer, so the fixture travels in this
    // struct. It has to live until SuspendHistory returns, which it does as a local.
    struct Work
    {
        HostDocumentEventsTest* test;
    } work{this};
    CReference target;
    target.Append(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'));
    PIResult const result = engine.SuspendHistory(
        target,
        [](void* data) -> PIResult {
            auto* test = static_cast<Work*>(data)->test;
            test->SelectRectangle(2, 2, 12, 12);
            CDescriptor crop;
            return test->Play('Crop', crop);
        },
        &work, "GeoCrop");
    ASSERT_EQ(result, 0);
    // The new document plus one state under the given name, though a selection and a crop were
    // made inside. The crop from 2 to 12 leaves 10 columns.
    ASSERT_EQ(Active().history.States().size(), 2u);
    EXPECT_EQ(Active().history.States()[1].name, "GeoCrop");
    EXPECT_EQ(Active().history.Current()->content->Width(), 10);
    // One step undoes both edits together and brings back the 20 columns.
    ASSERT_EQ(Step('Prvs'), 0);
    EXPECT_EQ(Active().width, 20);
}

TEST_F(HostDocumentEventsTest, EveryNotificationHasAShapeOfTheTable)
{
    ASSERT_EQ(NewDocument(100, 50, 72), 0);
    ASSERT_EQ(SelectRectangle(10, 10, 60, 40), 0);
    // Inverting twice brings the selection back, so the later crop still cuts to the rectangle and
    // leaves 50 by 30 pixels.
    ASSERT_EQ(engine.Play('Invs', nullptr, 2), 0);
    ASSERT_EQ(engine.Play('Invs', nullptr, 2), 0);
    CDescriptor saveSelection;
    saveSelection.Put('null', SelectionTarget());
    ASSERT_EQ(Play('Dplc', saveSelection), 0);
    CDescriptor crop;
    ASSERT_EQ(Play('Crop', crop), 0);
    CDescriptor canvas;
    canvas.Put('Wdth', CValue::UnitFloat('#Pxl', 60));
    canvas.Put('Hght', CValue::UnitFloat('#Pxl', 40));
    canvas.Put('Hrzn', CValue::Enumerated('HrzL', 'Left'));
    ASSERT_EQ(Play('CnvS', canvas), 0);
    CDescriptor size;
    size.Put('Wdth', CValue::UnitFloat('#Prc', 50));
    size.Put('CnsP', CValue::Boolean(true));
    ASSERT_EQ(Play('ImgS', size), 0);
    CDescriptor flip;
    flip.Put('Axis', CValue::Enumerated('Ornt', 'Vrtc'));
    ASSERT_EQ(Play('Flip', flip), 0);
    CDescriptor trim;
    // Names that are no four-character codes are registered first and used by the number they get;
    // here the same number serves as key and as enumeration type.
    trim.Put(engine.StringIds().Add("trimBasedOn"), CValue::Enumerated(engine.StringIds().Add("trimBasedOn"), engine.StringIds().Add("topLeftPixelColor")));
    ASSERT_EQ(engine.Play(engine.StringIds().Add("trim"), &trim, 2), kPIInvalidEventParameters); // all one colour: nothing would be left
    CDescriptor mode;
    mode.Put('T   ', CValue::Object('Grys', CDescriptor{}));
    ASSERT_EQ(Play('CnvM', mode), 0);
    CDescriptor duplicate;
    duplicate.Put('null', Reference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst')));
    duplicate.Put('Nm  ', CValue::Text("copy"));
    ASSERT_EQ(Play('Dplc', duplicate), 0);
    std::string const path = QDir(folder.path()).filePath("copy.png").toStdString();
    ASSERT_EQ(SaveAs(path, 'PNGF'), 0);
    // Closing the copy first matters: opening a file that is still open would only activate its
    // document.
    CDescriptor close;
    ASSERT_EQ(Play('Cls ', close), 0);
    CDescriptor open;
    open.Put('null', CValue::Alias(path));
    ASSERT_EQ(Play('Opn ', open), 0);
    CDescriptor select;
    select.Put('null', Reference(CReference::Part::Index('Dcmn', 1)));
    ASSERT_EQ(Play('slct', select), 0);

    // Fifteen events succeeded: new, select, two inversions, save selection, crop, canvas size,
    // image size, flip, mode, duplicate, save, close, open and select document. Index 4 is
    // therefore the saved selection and index 5 the crop.
    ASSERT_EQ(heard.size(), 15u); // the refused trim notifies nobody
    for (Heard const& h : heard)
        EXPECT_FALSE(h.shape.empty()) << Host::FourCCText(h.event) << " " << h.descriptor;
    EXPECT_EQ(heard.front().shape, "new document");
    EXPECT_EQ(heard[4].shape, "save selection to channel");
    EXPECT_EQ(heard[5].shape, "crop to selection");
    EXPECT_EQ(heard.back().shape, "select document");
}

TEST_F(HostDocumentEventsTest, TheWorldMapOpensSavesAsTiffAndReadsBackTheSame)
{
    if (!QFileInfo::exists(kWorldMap))
        GTEST_SKIP() << "xplanet-images is not installed (scripts/setup.sh installs it)";
    CDescriptor open;
    open.Put('null', CValue::Alias(kWorldMap));
    ASSERT_EQ(Play('Opn ', open), 0);
    EXPECT_EQ(Active().width, 2048);
    EXPECT_EQ(Active().height, 1024);
    EXPECT_EQ(Active().format, "JPEG");
    EXPECT_EQ(Active().title, "earth.jpg");
    // The opening snapshot and one state for the open itself.
    ASSERT_EQ(Active().history.Count(), 2u);
    // Opening the same file again makes it active instead of opening it twice.
    ASSERT_EQ(Play('Opn ', open), 0);
    EXPECT_EQ(engine.Documents().Count(), 1u);

    ASSERT_EQ(SelectRectangle(939, 102, 1280, 341), 0);
    CDescriptor crop;
    ASSERT_EQ(Play('Crop', crop), 0);
    std::string const path = QDir(folder.path()).filePath("europe.tif").toStdString();
    // TIFF with LZW loses nothing, so the pixels read back can be compared for equality; a JPEG
    // would not allow that.
    CDescriptor tiff;
    tiff.Put('BytO', CValue::Enumerated('Pltf', 'IBMP'));
    CDescriptor save;
    save.Put('As  ', CValue::Object('TIFF', tiff));
    save.Put('LZWC', CValue::Boolean(true));
    save.Put('In  ', CValue::Alias(path));
    ASSERT_EQ(Play('save', save), 0);
    // Saving under a new name moves the document to that file and format and clears its dirty
    // flag.
    EXPECT_EQ(Active().path, path);
    EXPECT_EQ(Active().format, "TIFF");
    EXPECT_FALSE(Active().dirty);

    // Read by the file reader and not by an open event: the document now has this path, so opening
    // it would only return the one in memory.
    Host::CDocumentContent read;
    std::string format, error;
    ASSERT_TRUE(Host::CImageFiles::Read(path, read, format, error)) << error;
    EXPECT_EQ(format, "TIFF");
    EXPECT_EQ(read.pixels, Active().content->pixels);
    EXPECT_EQ(read.resolution, 72.0);
}

TEST_F(HostDocumentEventsTest, RefusalsSayWhy)
{
    CDescriptor crop;
    // Must come before any document is made, because the refusal depends on there being none.
    EXPECT_EQ(Play('Crop', crop), kPIReferenceNotFound);
    EXPECT_EQ(Host::CDocumentEvents::LastError(), "no document is open");

    CDescriptor open;
    open.Put('null', CValue::Alias(QDir(folder.path()).filePath("missing.tif").toStdString()));
    // A file that is not there gives -43; one that exists but holds no readable image gives -36
    // below.
    EXPECT_EQ(Play('Opn ', open), -43);
    EXPECT_NE(Host::CDocumentEvents::LastError().find("no such file"), std::string::npos);
    std::string const text = QDir(folder.path()).filePath("notes.tif").toStdString();
    {
        // The block ends the file object, which closes it, so that the text is on disk before the
        // open is played.
        QFile notes(QString::fromStdString(text));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not an image");
    }
    open.Put('null', CValue::Alias(text));
    EXPECT_EQ(Play('Opn ', open), -36);
    // A path in GDAL's virtual file notation is answered like a missing file.
    open.Put('null', CValue::Alias("/vsicurl/http://example.com/a.tif"));
    EXPECT_EQ(Play('Opn ', open), -43);
    // Checked before the next document is made, since that one does notify.
    EXPECT_TRUE(heard.empty());

    // A CMYK document cannot be a JPEG: the save is refused and the file there stays as it was.
    ASSERT_EQ(NewDocument(10, 10, 72, 'CMYM'), 0);
    EXPECT_EQ(SaveAs(text, 'JPEG'), -36);
    QFile notes(QString::fromStdString(text));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("not an image"));
    // Hidden files are listed too, so a temporary file left behind by the refused save would raise
    // the count above 1.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

CValue Pixels(double value)
{
    return CValue::UnitFloat('#Pxl', value);
}

// The sides come in the order top, left, bottom, right, unlike SelectRectangle, which takes left,
// top, right, bottom.
CDescriptor Rectangle(CValue top, CValue left, CValue bottom, CValue right)
{
    CDescriptor rectangle;
    rectangle.Put('Top ', std::move(top));
    rectangle.Put('Left', std::move(left));
    rectangle.Put('Btom', std::move(bottom));
    rectangle.Put('Rght', std::move(right));
    return rectangle;
}

// What the editor records of a crop to a rectangle: the rectangle in whole pixels, no angle, and
// the new size only when it resampled.
CDescriptor AppliedCrop(CDescriptor rectangle, double width, double height)
{
    CDescriptor applied;
    applied.Put('T   ', CValue::Object('Rctn', std::move(rectangle)));
    applied.Put('Angl', CValue::UnitFloat('#Ang', 0));
    // A crop that only cuts has both values present as 0; they are not left out.
    applied.Put('Wdth', Pixels(width));
    applied.Put('Hght', Pixels(height));
    return applied;
}

// All four keys are there even if the played event named fewer, because the editor fills in what
// it assumed.
CDescriptor AppliedCanvas(double width, double height, PIFourCC horizontal, PIFourCC vertical)
{
    CDescriptor applied;
    applied.Put('Wdth', Pixels(width));
    applied.Put('Hght', Pixels(height));
    applied.Put('Hrzn', CValue::Enumerated('HrzL', horizontal));
    applied.Put('Vrtc', CValue::Enumerated('VrtL', vertical));
    return applied;
}

// Crops, canvas sizes and trims are notified as the editor applied them, whatever form they were
// played in: the product reads the anchors, the sides and the rectangle from the notification.
TEST_F(HostDocumentEventsTest, EditsAreNotifiedAsTheEditorAppliedThem)
{
    Host::CStringIdTable& ids = engine.StringIds();
    PIFourCC const basedOn = ids.Add("trimBasedOn");
    // What is played, and what must come of it: the shape, the notification and the size of the
    // document.
    struct Case
    {
        char const* what;
        PIFourCC event;
        CDescriptor played;
        char const* shape;
        CDescriptor notified;
        int32_t width, height;
    };
    auto with = [](std::initializer_list<std::pair<PIFourCC, CValue>> keys) {
        CDescriptor descriptor;
        for (auto const& [key, value] : keys)
            descriptor.Put(key, value);
        return descriptor;
    };
    // Names one side only; the three that are not mentioned count as true in the notification.
    CDescriptor topLeftTrim = with({{basedOn, CValue::Enumerated(basedOn, ids.Add("topLeftPixelColor"))}, {'Left', CValue::Boolean(false)}});
    // Each case starts from 100 by 50 pixels. The relative canvas adds 50 percent of 100 and 3
    // pixels: 150 by 53. 'Bttm' is no horizontal anchor and becomes centred, and a missing height
    // stays 50. The crop rounds 5.6 to 6, 10.4 to 10 and 50.2 to 50, and 30 points are 30 pixels
    // at this resolution, which leaves 50 - 10 = 40 by 30 - 6 = 24. The resampling crop cuts 40 by
    // 20 and scales it to 20 by 10.
    std::vector<Case> const cases = {
        {"canvas anchored left, centred vertically by default", 'CnvS',
         with({{'Wdth', Pixels(60)}, {'Hght', Pixels(41)}, {'Hrzn', CValue::Enumerated('HrzL', 'Left')}}), "canvas size",
         AppliedCanvas(60, 41, 'Left', 'Cntr'), 60, 41},
        {"canvas grown relatively in percent, anchored bottom right", 'CnvS',
         with({{'Wdth', CValue::UnitFloat('#Prc', 50)}, {'Hght', Pixels(3)}, {'Rltv', CValue::Boolean(true)},
               {'Hrzn', CValue::Enumerated('HrzL', 'Rght')}, {'Vrtc', CValue::Enumerated('VrtL', 'Bttm')}}),
         "canvas size", AppliedCanvas(150, 53, 'Rght', 'Bttm'), 150, 53},
        {"an anchor the editor does not know centres", 'CnvS',
         with({{'Wdth', Pixels(99)}, {'Hrzn', CValue::Enumerated('HrzL', 'Bttm')}, {'Vrtc', CValue::Enumerated('VrtL', 'Top ')}}),
         "canvas size", AppliedCanvas(99, 50, 'Cntr', 'Top '), 99, 50},
        {"crop to a rectangle in fractions and points", 'Crop',
         with({{'T   ', CValue::Object('Rctn', Rectangle(Pixels(5.6), Pixels(10.4), CValue::UnitFloat('#Rlt', 30), Pixels(50.2)))}}),
         "crop to rectangle", AppliedCrop(Rectangle(Pixels(6), Pixels(10), Pixels(30), Pixels(50)), 0, 0), 40, 24},
        {"crop that resamples", 'Crop',
         with({{'T   ', CValue::Object('Rctn', Rectangle(Pixels(0), Pixels(0), Pixels(20), Pixels(40)))},
               {'Angl', CValue::UnitFloat('#Ang', 0)}, {'Wdth', Pixels(20)}, {'Hght', Pixels(10)}}),
         "crop to rectangle", AppliedCrop(Rectangle(Pixels(0), Pixels(0), Pixels(20), Pixels(40)), 20, 10), 20, 10},
        {"trim of three sides by the top left colour", ids.Add("trim"), topLeftTrim, "trim",
         with({{basedOn, CValue::Enumerated(basedOn, ids.Add("topLeftPixelColor"))}, {'Top ', CValue::Boolean(true)},
               {'Btom', CValue::Boolean(true)}, {'Left', CValue::Boolean(false)}, {'Rght', CValue::Boolean(true)}}),
         30, 6},
        {"trim with the sides left to the editor", ids.Add("trim"), with({{basedOn, CValue::Enumerated(basedOn, ids.Add("topLeftPixelColor"))}}),
         "trim",
         with({{basedOn, CValue::Enumerated(basedOn, ids.Add("topLeftPixelColor"))}, {'Top ', CValue::Boolean(true)},
               {'Btom', CValue::Boolean(true)}, {'Left', CValue::Boolean(true)}, {'Rght', CValue::Boolean(true)}}),
         25, 6},
    };
    for (Case const& test : cases)
    {
        SCOPED_TRACE(test.what);
        // The fixture lives through all cases, so documents of the case before are closed and each
        // case edits a new one.
        while (engine.Documents().Count() > 0)
            engine.Documents().Close(engine.Documents().Active()->id);
        ASSERT_EQ(NewDocument(100, 50, 72), 0);
        // A dark patch for the trims: columns 5 to 29, rows 4 to 9.
        Host::CDocumentContent content = *Active().content;
        for (int32_t y = 4; y < 10; ++y)
            for (int32_t x = 5; x < 30; ++x)
                content.pixels.Set(1, x, y, 0.0);
        Host::CDocumentEvents::SetContent(Active(), std::make_shared<Host::CDocumentContent const>(content));
        // Drops the notifications of closing and creating, so that exactly one remains, that of
        // the edit.
        heard.clear();
        ASSERT_EQ(engine.Play(test.event, &test.played, kPIDialogSilent), 0);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].shape, test.shape);
        EXPECT_EQ(heard[0].descriptor, test.notified.ToText());
        // For the trims: the patch covers columns 5 to 29 and rows 4 to 9. With the left side
        // kept, columns 0 to 29 remain, 30 by 6; with all sides trimmed it is the patch itself, 25
        // by 6.
        EXPECT_EQ(Active().width, test.width);
        EXPECT_EQ(Active().height, test.height);
    }
    // A crop to the selection stays one without a rectangle.
    ASSERT_EQ(SelectRectangle(1, 1, 3, 3), 0);
    heard.clear();
    ASSERT_EQ(Play('Crop', CDescriptor{}), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].shape, "crop to selection");
    EXPECT_EQ(heard[0].descriptor, "{}");
}

TEST_F(HostDocumentEventsTest, TheFirstSnapshotOptionCanBeSet)
{
    // Names the History options as a property of the application, property first, as in GetOf.
    CReference options;
    options.Append(CReference::Part::Property('Prpr', 'HstP'));
    options.Append(CReference::Part::Enumerated('capp', 'Ordn', 'Trgt'));
    // Wraps the one value in an options object and plays it as a set event; options that are not
    // named stay as they are.
    auto setOptions = [&](CValue snapshot) {
        CDescriptor values;
        values.Put('SnpI', std::move(snapshot));
        CDescriptor set;
        set.Put('null', CValue::Reference(options));
        set.Put('T   ', CValue::Object('HstP', values));
        return Play('setd', set);
    };
    ASSERT_EQ(setOptions(CValue::Boolean(false)), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].shape, "history options");
    EXPECT_FALSE(engine.Application().SnapshotInitial());
    EXPECT_FALSE(GetOf(CReference::Part::Enumerated('capp', 'Ordn', 'Trgt'), 'HstP').Find('HstP')->GetObject().Find('SnpI')->GetBoolean());
    ASSERT_EQ(NewDocument(10, 10, 72), 0);
    // Without the opening snapshot, the state of the new document is the only entry.
    EXPECT_TRUE(Active().history.Snapshots().empty());
    EXPECT_EQ(Active().history.Count(), 1u);

    // The other option stays as it was; a value of another type changes nothing.
    EXPECT_FALSE(engine.Application().NonLinear());
    EXPECT_EQ(setOptions(CValue::Integer(1)), kPIInvalidEventParameters);
    EXPECT_FALSE(engine.Application().SnapshotInitial());
    ASSERT_EQ(setOptions(CValue::Boolean(true)), 0);
    ASSERT_EQ(NewDocument(10, 10, 72), 0);
    // The option acts when a document is made: this one has its snapshot again.
    EXPECT_EQ(Active().history.Snapshots().size(), 1u);
}

// The History States option bounds every History, open documents' included: a flip past it drops
// the oldest state, and the pixels only that state held are freed. A value outside 1 to 1000, or
// not a whole number, is refused and changes nothing.
TEST_F(HostDocumentEventsTest, TheHistoryStatesOptionDropsTheOldestStatesAndTheirPixels)
{
    CReference options;
    options.Append(CReference::Part::Property('Prpr', 'HstP'));
    options.Append(CReference::Part::Enumerated('capp', 'Ordn', 'Trgt'));
    auto setStates = [&](CValue states) {
        CDescriptor values;
        values.Put('HsSt', std::move(states));
        CDescriptor set;
        set.Put('null', CValue::Reference(options));
        set.Put('T   ', CValue::Object('HstP', values));
        return Play('setd', set);
    };
    EXPECT_EQ(engine.Application().HistoryStates(), 20u) << "the editor's default";
    ASSERT_EQ(NewDocument(40, 30, 72), 0);
    // The values just outside the range at both ends, a wrong type, and 3.0, which is refused for
    // being a float although it is whole.
    for (CValue refused : {CValue::Integer(0), CValue::Integer(1001), CValue::Boolean(true), CValue::Float(3.0)})
        EXPECT_EQ(setStates(refused), kPIInvalidEventParameters);
    EXPECT_EQ(engine.Application().HistoryStates(), 20u);
    EXPECT_EQ(Active().history.StatesLimit(), 20u);

    ASSERT_EQ(setStates(CValue::Integer(3)), 0);
    EXPECT_EQ(GetOf(CReference::Part::Enumerated('capp', 'Ordn', 'Trgt'), 'HstP').Find('HstP')->GetObject().Find('HsSt')->GetInteger(), 3);
    EXPECT_EQ(Active().history.StatesLimit(), 3u) << "an open document follows the option";
    CDescriptor flip;
    flip.Put('null', Reference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst')));
    flip.Put('Axis', CValue::Enumerated('Ornt', 'Hrzn'));
    // Weak pointers, so that the test itself does not keep the pixels alive; an expired one proves
    // that the History let go of them.
    std::vector<std::weak_ptr<Host::CDocumentContent const>> contents;
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_EQ(Play('Flip', flip), 0);
        contents.push_back(Active().content);
    }
    // The new document and five flips would make six states. With a limit of 3 the flips at index
    // 2, 3 and 4 remain, and the snapshot is not counted against the limit.
    ASSERT_EQ(Active().history.States().size(), 3u);
    EXPECT_EQ(Active().history.Snapshots().size(), 1u);
    EXPECT_EQ(Active().history.Current()->content, Active().content);
    // The snapshot keeps the opening pixels; of the flips only the last three are kept.
    EXPECT_TRUE(contents[0].expired());
    EXPECT_TRUE(contents[1].expired());
    for (std::size_t kept = 2; kept < contents.size(); ++kept)
        EXPECT_FALSE(contents[kept].expired()) << kept;
    ASSERT_EQ(NewDocument(10, 10, 72), 0);
    EXPECT_EQ(Active().history.StatesLimit(), 3u) << "a new document takes the option";
}

// A History state that cannot be added for want of memory leaves the content, the dirty flag and
// the History as they were: the edit fails with the editor's out-of-memory code.
TEST_F(HostDocumentEventsTest, AStateAddedOutOfMemoryLeavesTheDocumentAndItsHistoryAsTheyWere)
{
    ASSERT_EQ(NewDocument(40, 30, 72), 0);
    // Cleared by hand, so that a failed edit which still sets the flag is noticed.
    Active().dirty = false;
    auto const before = Active().content;
    // The IDs are compared and not just the number of states, which would miss a state dropped and
    // another one added.
    std::vector<uint32_t> ids;
    for (Host::CHistory::State const& state : Active().history.States())
        ids.push_back(state.id);
    std::size_t const current = Active().history.CurrentIndex();
    heard.clear();

    // Makes the next addition to the History fail, once: the same flip goes through when it is
    // played again below.
    engine.Faults().Fail("History.Add", kPIMemoryFull);
    CDescriptor flip;
    flip.Put('null', Reference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst')));
    flip.Put('Axis', CValue::Enumerated('Ornt', 'Vrtc'));
    EXPECT_EQ(Play('Flip', flip), kPIMemoryFull);
    EXPECT_EQ(Host::CDocumentEvents::LastError(), "out of memory");
    // Compares the pointers: the document must hold the very same content object, not an equal
    // copy.
    EXPECT_EQ(Active().content, before);
    EXPECT_FALSE(Active().dirty);
    std::vector<uint32_t> after;
    for (Host::CHistory::State const& state : Active().history.States())
        after.push_back(state.id);
    EXPECT_EQ(after, ids);
    EXPECT_EQ(Active().history.CurrentIndex(), current);
    EXPECT_TRUE(heard.empty()) << "no one hears of an edit that was not made";

    // The next try, with memory, makes the edit and its state.
    ASSERT_EQ(Play('Flip', flip), 0);
    EXPECT_NE(Active().content, before);
    EXPECT_EQ(Active().history.States().size(), ids.size() + 1);
    EXPECT_EQ(Active().history.Current()->content, Active().content);
}

// A flip of a layer is none of the canvas: the editor does not flip the whole image for it, so no
// one hears of a canvas flip.
TEST_F(HostDocumentEventsTest, AFlipOfALayerLeavesTheCanvasAlone)
{
    ASSERT_EQ(NewDocument(10, 6, 72), 0);
    auto const before = Active().content;
    heard.clear();
    CDescriptor flip;
    flip.Put('null', Reference(CReference::Part::Enumerated('Lyr ', 'Ordn', 'Trgt')));
    flip.Put('Axis', CValue::Enumerated('Ornt', 'Hrzn'));
    EXPECT_EQ(Play('Flip', flip), kPIServiceNotProvided);
    EXPECT_EQ(Active().content, before);
    EXPECT_TRUE(heard.empty());
    // Putting the key again replaces the layer as the target. The axis is the same, so the target
    // alone decides between refusal and flip.
    flip.Put('null', Reference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst')));
    EXPECT_EQ(Play('Flip', flip), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].shape, "flip canvas");
}

// The executors send the specific forms the product's parsers tell apart by their values.
TEST_F(HostDocumentEventsTest, PurgesAndWholeSelectionsAreSentInTheirOwnShapes)
{
    // The selection saved here becomes channel 4, after the three of RGB; the load selection case
    // below refers to it by that index.
    ASSERT_EQ(NewDocument(20, 10, 72), 0);
    ASSERT_EQ(SelectRectangle(1, 1, 5, 5), 0);
    CDescriptor saveSelection;
    saveSelection.Put('null', SelectionTarget());
    ASSERT_EQ(Play('Dplc', saveSelection), 0);
    auto selection = [](CValue to) {
        CDescriptor set;
        set.Put('null', SelectionTarget());
        set.Put('T   ', std::move(to));
        return set;
    };
    auto purge = [](PIFourCC what) {
        CDescriptor descriptor;
        descriptor.Put('null', CValue::Enumerated('PrgI', what));
        return descriptor;
    };
    // Played in this order on one document: the selection is loaded after the deselect, and the
    // purges come last.
    struct Case
    {
        PIFourCC event;
        CDescriptor played;
        char const* shape;
    } const cases[] = {
        {'setd', selection(CValue::Enumerated('Ordn', 'Al  ')), "select all"},
        {'setd', selection(CValue::Enumerated('Ordn', 'None')), "deselect"},
        {'setd', selection(Reference(CReference::Part::Index('Chnl', 4))), "load selection"},
        {'Prge', purge('Hsty'), "purge histories"},
        {'Prge', purge('Al  '), "purge all"},
    };
    for (Case const& test : cases)
    {
        heard.clear();
        ASSERT_EQ(Play(test.event, test.played), 0) << test.shape;
        ASSERT_EQ(heard.size(), 1u) << test.shape;
        CNotificationShapes::Shape const* const shape = CNotificationShapes::Find(test.shape);
        ASSERT_NE(shape, nullptr);
        // The played descriptor must itself fit the named shape, and the notification must repeat
        // it unchanged; together they tie the event sent to the shape heard.
        EXPECT_TRUE(CNotificationShapes::Matches(*shape, test.event, test.played, engine.StringIds())) << test.shape;
        EXPECT_EQ(heard[0].descriptor, test.played.ToText()) << test.shape;
    }
}

} // namespace

TEST_F(HostDocumentEventsTest, ClosingANamedDocumentClosesThatOneAndTheNotificationDoesNotNameIt)
{
    ASSERT_EQ(NewDocument(100, 100, 72), 0);
    int32_t const first = engine.Documents().Active()->id;
    ASSERT_EQ(NewDocument(100, 100, 72), 0);
    int32_t const second = engine.Documents().Active()->id;
    heard.clear();
    CDescriptor close;
    // Names the document that is not active, so an editor that simply closed the active one would
    // fail the checks below.
    close.Put('null', Reference(CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(first))));
    ASSERT_EQ(Play('Cls ', close), 0);
    EXPECT_EQ(engine.Documents().Find(first), nullptr);
    ASSERT_NE(engine.Documents().Find(second), nullptr);
    EXPECT_EQ(engine.Documents().Active()->id, second);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front().shape, "close");
    // The descriptor has no 'null' key, so a listener cannot learn from it which document was
    // closed.
    EXPECT_EQ(heard.front().descriptor.find("null"), std::string::npos) << heard.front().descriptor;
}

// File > Save: a save that names no file takes the user's scripted answer to the editor's save
// dialog; only a save that went ahead clears the document's dirty flag.
TEST_F(HostDocumentEventsTest, ASaveWithoutAFileTakesTheScriptedAnswerAndClearsTheDirtyFlagOnlyWhenItSaved)
{
    ASSERT_EQ(NewDocument(20, 10, 72), 0);
    std::string const path = QDir(folder.path()).filePath("kept.tif").toStdString();
    // Gives the document a file and a format first; the saves without a name below write to that
    // file.
    ASSERT_EQ(SaveAs(path, 'TIFF'), 0);
    EXPECT_FALSE(Active().dirty);
    // Asks for the property as a plug-in would, so the tests check both the stored flag and the
    // answer. A missing property counts as not dirty.
    auto const isDirty = [&] {
        CDescriptor const properties = GetOf(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'), 'IsDr');
        CValue const* value = properties.Find('IsDr');
        return value != nullptr && value->GetBoolean();
    };

    struct Case
    {
        char const* name;
        // Empty means that nothing is queued for this case.
        std::optional<PIResult> answer;
        PIResult expected;
        bool dirtyAfter;
    };
    // A refusal comes back unchanged, whichever code it is. The last case shows that each answer
    // serves one save: with nothing queued the save goes ahead.
    Case const cases[] = {
        {"cancelled", kPIUserCanceled, kPIUserCanceled, true},
        {"failed", -108, -108, true},
        {"saved", 0, kPINoError, false},
        {"no answer queued", std::nullopt, kPINoError, false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A selection is a change to the document, so this sets the dirty flag again after a case
        // that saved.
        ASSERT_EQ(SelectRectangle(1, 1, 5, 5), 0);
        ASSERT_TRUE(Active().dirty);
        ASSERT_TRUE(isDirty());
        // Removed before each save, so the file's existence afterwards shows whether this save
        // wrote it.
        QFile::remove(QString::fromStdString(path));
        if (c.answer)
            engine.Documents().QueueSaveAnswer(*c.answer);
        EXPECT_EQ(engine.Play('save', nullptr, kPIDialogSilent), c.expected);
        EXPECT_EQ(Active().dirty, c.dirtyAfter);
        EXPECT_EQ(isDirty(), c.dirtyAfter);
        EXPECT_EQ(QFile::exists(QString::fromStdString(path)), !c.dirtyAfter) << "a refused save writes nothing";
    }

    // A save that names its file is no File > Save: a queued answer waits for the next one.
    engine.Documents().QueueSaveAnswer(kPIUserCanceled);
    // Succeeds in spite of the queued cancellation, which the save without a file then receives.
    EXPECT_EQ(SaveAs(QDir(folder.path()).filePath("named.tif").toStdString(), 'TIFF'), 0);
    EXPECT_EQ(engine.Play('save', nullptr, kPIDialogSilent), kPIUserCanceled);
}
