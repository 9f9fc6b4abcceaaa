// Values a careless or hostile script plays at the editor: positions and sizes past what its
// arithmetic can hold, sizes past its limits, allocations that fail, names that would lead a save
// out of its folder. Each is refused and leaves the document exactly as it was.

#include "Host/Engine/CDescriptorCodec.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Documents/CLayerEvents.h"
#include "Host/Pixels/CPixelRect.h"
#include "Host/Engine/CPlayContext.h"
#include "Platform/Photoshop/PICodes.h"

#include "HostTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CHostLayer;
using Host::CPixelRect;
using Host::CReference;
using Host::CValue;

// The answer expected for values that are out of range. The out-of-memory test expects another
// code, so ExpectRefused takes the code as a parameter.
constexpr PIResult kRefused = kPIInvalidEventParameters;

// Builds the value with no range check, so 1e300 or an infinity reaches the editor as it was
// written.
CValue Pixels(double value)
{
    return CValue::UnitFloat(kPIUnitPixels, value);
}

CValue Percent(double value)
{
    return CValue::UnitFloat(kPIUnitPercent, value);
}

// The keys are four-character codes, so 'Top ' needs its trailing blank to be the same key. Edges
// are stored as given: nothing here orders them or cuts them to the canvas.
CValue Rectangle(double left, double top, double right, double bottom)
{
    CDescriptor rectangle;
    rectangle.Put('Left', Pixels(left));
    rectangle.Put('Top ', Pixels(top));
    rectangle.Put('Rght', Pixels(right));
    rectangle.Put('Btom', Pixels(bottom));
    return CValue::Object('Rctn', rectangle);
}

// Names the layer by its role as target and not by index or ID, so an event acts on the layer that
// is the target when it is played. After a second AddLayer the same descriptor therefore moves the
// new layer.
CValue TargetLayer()
{
    CReference reference;
    reference.Append(CReference::Part::Enumerated('Lyr ', kPIEnumOrdinal, kPIEnumTarget));
    return CValue::Reference(reference);
}

CDescriptor Crop(double left, double top, double right, double bottom)
{
    CDescriptor descriptor;
    descriptor.Put('T   ', Rectangle(left, top, right, bottom));
    return descriptor;
}

// The reference under 'null' says what is set, the selection, and 'T   ' says what it is set to.
CDescriptor Select(double left, double top, double right, double bottom)
{
    CReference selection;
    selection.Append(CReference::Part::Property('Chnl', 'fsel'));
    CDescriptor descriptor;
    descriptor.Put('null', CValue::Reference(selection));
    descriptor.Put('T   ', Rectangle(left, top, right, bottom));
    return descriptor;
}

// 'Rltv' is put only for a relative size, so an absolute one goes out without the key. When
// relative, the numbers are added to the present size: Pixels(-1e300) asks for 40 - 1e300 pixels.
CDescriptor Sized(CValue width, CValue height, bool relative = false)
{
    CDescriptor descriptor;
    descriptor.Put('Wdth', std::move(width));
    descriptor.Put('Hght', std::move(height));
    if (relative)
        descriptor.Put('Rltv', CValue::Boolean(true));
    return descriptor;
}

// The distances are added to where the layer stands, so moves add up: a layer at 5 moved by 1e9 is
// at 1000000005.
CDescriptor MoveLayer(double dx, double dy)
{
    CDescriptor offset;
    offset.Put('Hrzn', Pixels(dx));
    offset.Put('Vrtc', Pixels(dy));
    CDescriptor descriptor;
    descriptor.Put('null', TargetLayer());
    descriptor.Put('T   ', CValue::Object('Ofst', offset));
    return descriptor;
}

// A free transform of the target layer; `change` adds its scale, angle, offset or pivot.
CDescriptor Transform(std::function<void(CDescriptor&)> const& change)
{
    CDescriptor descriptor;
    descriptor.Put('null', TargetLayer());
    change(descriptor);
    return descriptor;
}

// The same pair of keys serves as a shift under 'Ofst' and as a pivot under 'Pstn'. The caller
// picks the meaning by the key and the class it wraps the pair in.
CDescriptor Offset(double dx, double dy)
{
    CDescriptor offset;
    offset.Put('Hrzn', Pixels(dx));
    offset.Put('Vrtc', Pixels(dy));
    return offset;
}

// An RGB document of 40 x 20 pixels with a grey layer over part of it.
class HostHostileValuesTest : public ::testing::Test
{
protected:
    // The ID has to be stored before the layer is added, because Document() finds the record
    // through it. The layer is 10 pixels wide and 7 high with its top left at (5, 5), and the
    // numbers in the tests below start from there.
    void SetUp() override
    {
        Host::CHostDocument record;
        record.title = "Hostile";
        documentId = Host::CDocumentEvents::OpenDocument(engine, record, Host::CDocumentContent::Blank(40, 20, 72.0, Host::kModeRGB, 8),
                                                         "New");
        Host::CLayerEvents::AddLayer(Document(), CHostLayer{}, 0, CPixelRect{5, 5, 15, 12}, 0.5);
    }

    // Looks the document up anew on each call and needs it to be open, as the result of Find is
    // dereferenced directly.
    Host::CHostDocument& Document() { return *engine.Documents().Find(documentId); }
    std::shared_ptr<Host::CDocumentContent const> Content() { return Host::CDocumentEvents::ContentOf(Document()); }
    std::size_t States() { return Document().history.States().size(); }
    // The reference points into the document's present content. Read it at once and call Layer()
    // again after a Play, since an event that succeeds may replace that content.
    CHostLayer const& Layer() { return *Content()->layers.At(1); }

    PIResult Play(PIFourCC event, CDescriptor const& descriptor) { return engine.Play(event, &descriptor, kPIDialogSilent); }

    // Plays the event and expects the refusal, with the document's content and History untouched.
    void ExpectRefused(PIFourCC event, CDescriptor const& descriptor, PIResult code, std::string const& what)
    {
        // Holding the old content keeps its address from being reused, so equal pointers below
        // prove that the content was not replaced, not even by an equal copy. The size is checked
        // against 40 x 20, so this helper fits only while the canvas still has its first size.
        std::shared_ptr<Host::CDocumentContent const> const before = Content();
        std::size_t const states = States();
        EXPECT_EQ(Play(event, descriptor), code) << what;
        EXPECT_EQ(Content(), before) << what << ": the content was replaced";
        EXPECT_EQ(States(), states) << what << ": a History state was added";
        EXPECT_EQ(Document().width, 40) << what;
        EXPECT_EQ(Document().height, 20) << what;
    }

    Host::CHostEditor engine;
    int32_t documentId = 0;
};

TEST_F(HostHostileValuesTest, ValuesPastTheEditorsArithmeticOrLimitsAreRefused)
{
    // One event to be refused; `what` is the text shown when its row fails.
    struct Case
    {
        char const* what;
        PIFourCC event;
        CDescriptor descriptor;
    };
    // The rows fail at different points. Edges of -2e9 and 2e9 each fit a 32-bit integer, but the
    // width between them, 4e9, does not. 1e300 fits only a double, and 1e300 * 1e300 is infinite.
    // A canvas of 2e9 fits an integer and is still larger than the editor keeps.
    std::vector<Case> const cases = {
        {"a crop from -2e9 to 2e9 pixels", 'Crop', Crop(-2e9, -2e9, 2e9, 2e9)},
        {"a crop with one edge at -1e300", 'Crop', Crop(-1e300, 0, 10, 10)},
        {"a crop resampled to 1e300 pixels", 'Crop',
         [] {
             // The rectangle itself is a valid 10 x 10 crop; only the size to resample to is out
             // of range, so checking the edges alone would let this row through.
             CDescriptor d = Crop(0, 0, 10, 10);
             d.Put('Wdth', Pixels(1e300));
             return d;
         }()},
        {"a selection of plus or minus 1e300 pixels", 'setd', Select(-1e300, -1e300, 1e300, 1e300)},
        {"a selection with one infinite edge", 'setd', Select(0, 0, 1e300 * 1e300, 10)},
        {"a canvas 1e300 pixels larger", 'CnvS', Sized(Pixels(1e300), Pixels(0), true)},
        {"a canvas 1e300 pixels smaller", 'CnvS', Sized(Pixels(-1e300), Pixels(0), true)},
        {"a canvas of 2e9 pixels", 'CnvS', Sized(Pixels(2e9), Pixels(20))},
        {"an image of 1e308 %", 'ImgS', Sized(Percent(1e308), Percent(100))},
        {"an image of 1e6 % (past the size limit)", 'ImgS', Sized(Percent(1e6), Percent(1e6))},
        {"a layer moved by 2e9 pixels", 'move', MoveLayer(2e9, 0)},
        {"a layer moved by -1e300 pixels", 'move', MoveLayer(0, -1e300)},
        {"a layer transform of 1e6 % (204 GB of planes)", 'Trnf', Transform([](CDescriptor& d) {
             // A factor of 10000 turns the 10 x 7 layer into 100000 x 70000 pixels. Both fit an
             // integer, so it is the limit on a layer's size that has to stop them.
             d.Put('Wdth', Percent(1e6));
             d.Put('Hght', Percent(1e6));
         })},
        {"a layer transform of 1e308 %", 'Trnf', Transform([](CDescriptor& d) {
             // The percentage is still a finite double, so a test for infinity alone would not
             // catch it.
             d.Put('Wdth', Percent(1e308));
             d.Put('Hght', Percent(1e308));
         })},
        {"a layer transform 1e300 pixels along", 'Trnf', Transform([](CDescriptor& d) { d.Put('Ofst', CValue::Object('Ofst', Offset(1e300, 0))); })},
        {"a layer turned about a pivot 1e300 pixels away", 'Trnf', Transform([](CDescriptor& d) {
             d.Put('Angl', CValue::UnitFloat(kPIUnitAngle, 30));
             d.Put('Pstn', CValue::Object('Pnt ', Offset(1e300, 0)));
         })},
        {"a layer turned 90 degrees about a pivot 1e9 pixels away (its centre lands past reach)", 'Trnf', Transform([](CDescriptor& d) {
             // The pivot is within reach, but the turn is not: an arm of (-1e9, 1e9) becomes
             // (-1e9, -1e9) or (1e9, 1e9), and either way the centre moves by 2e9 along one axis.
             // The result has to be checked as well as the input.
             d.Put('Angl', CValue::UnitFloat(kPIUnitAngle, 90));
             d.Put('Pstn', CValue::Object('Pnt ', Offset(1e9, -1e9)));
         })},
    };
    // The rows share one document, which works because each refusal leaves it as the next row
    // expects it.
    for (Case const& c : cases)
        ExpectRefused(c.event, c.descriptor, kRefused, c.what);
}

TEST_F(HostHostileValuesTest, LayersMoveUpToTheLimitOfReachAndNoFurther)
{
    // Two moves of 2e9 would overflow a 32-bit position; moves of 1e9 reach the limit once.
    ExpectRefused('move', MoveLayer(2e9, 0), kRefused, "the first move of 2e9");
    // Both coordinates start at 5, which gives the 1000000005 checked next.
    ASSERT_EQ(Play('move', MoveLayer(1e9, 1e9)), 0);
    EXPECT_EQ(Layer().left, 1000000005);
    EXPECT_EQ(Layer().top, 1000000005);
    // This would put the layer at 2000000005, which a 32-bit integer still holds. The refusal
    // comes from the limit of reach and not from an overflow.
    ExpectRefused('move', MoveLayer(1e9, 0), kRefused, "a second move of 1e9");
    EXPECT_EQ(Layer().left, 1000000005);
    // Its right edge comes to 3 pixels short of the limit.
    ASSERT_EQ(Play('move', MoveLayer(73741805, 73741805)), 0);
    // The left edge is at 1000000005 + 73741805 = 1073741810, and with the width of 10 the right
    // edge is at 1073741820.
    EXPECT_EQ(Layer().Extent().right, CPixelRect::kMaxCoordinate - 3);
    ExpectRefused('move', MoveLayer(4, 0), kRefused, "a move of 4 pixels past the limit");

    // Nor does the canvas carry it past reach: not when the canvas turns (its centre would come to
    // 1.5e9 pixels away), grows to the left, is cropped away from it or doubles.
    CDescriptor turn;
    turn.Put('Angl', CValue::UnitFloat(kPIUnitAngle, 45));
    ExpectRefused('Rtte', turn, kRefused, "a canvas turn of 45 degrees");
    // Anchored at the bottom right, the old pixels shift by 100 - 40 = 60 to the right and 100 -
    // 20 = 80 down. The layer shifts with them, and it has only 3 pixels left.
    CDescriptor grow = Sized(Pixels(100), Pixels(100));
    grow.Put('Hrzn', CValue::Enumerated('HrzL', 'Rght'));
    grow.Put('Vrtc', CValue::Enumerated('VrtL', 'Bttm'));
    ExpectRefused('CnvS', grow, kRefused, "a canvas grown to the left");
    // The crop is only 10 pixels wide, but its left edge becomes the new origin, which pushes the
    // layer another 1e8 pixels to the right.
    ExpectRefused('Crop', Crop(-1e8, 0, -1e8 + 10, 10), kRefused, "a crop 1e8 pixels to the left");
    // Positions scale with the image: the left edge would come to 2147483620, which just fits 32
    // bits but is far past the limit.
    ExpectRefused('ImgS', Sized(Percent(200), Percent(200)), kRefused, "an image of twice the size");

    // Back within reach, all of them work again.
    ASSERT_EQ(Play('move', MoveLayer(-1073741805, -1073741805)), 0);
    // The layer is back at 5. This turn succeeds and changes the canvas, so no ExpectRefused may
    // follow it.
    EXPECT_EQ(Play('Rtte', turn), 0);
}

TEST_F(HostHostileValuesTest, LayersFarApartAreNotGrownToCoverBoth)
{
    // A second layer, moved 1e9 pixels away from the canvas and from the first layer.
    Host::CLayerEvents::AddLayer(Document(), CHostLayer{}, 0, CPixelRect{0, 0, 10, 10}, 0.2);
    // The move acts on the layer just added, which is now the target; the first one stays over the
    // canvas.
    ASSERT_EQ(Play('move', MoveLayer(1e9, 0)), 0);

    // The next three events each need one area that covers the far layer and something near the
    // canvas, about 1e9 pixels wide. Both places are valid alone, so the joint area has to be
    // checked before planes are allocated for it.
    CDescriptor fill;
    fill.Put('Usng', CValue::Enumerated('FlCn', 'FrgC'));
    ExpectRefused('Fl  ', fill, kRefused, "a fill of the canvas into the far layer");
    CReference channel;
    channel.Append(CReference::Part::Index('Chnl', 1));
    CDescriptor with;
    with.Put('T   ', CValue::Reference(channel));
    CDescriptor apply;
    apply.Put('With', CValue::Object('Clcl', with));
    ExpectRefused('AppI', apply, kRefused, "a channel applied to the far layer");
    ExpectRefused('MrgL', CDescriptor{}, kRefused, "the far layer merged down into the near one");

    // Brought back, it takes the fill and the channel, and merges.
    ASSERT_EQ(Play('move', MoveLayer(-1e9, 0)), 0);
    EXPECT_EQ(Play('Fl  ', fill), 0);
    EXPECT_EQ(Play('AppI', apply), 0);
    EXPECT_EQ(Play('MrgL', CDescriptor{}), 0);
    // The count was two before the merge: the layer from SetUp and the one added here.
    EXPECT_EQ(Content()->layers.Count(), 1);
}

TEST_F(HostHostileValuesTest, TransformsWithinTheLimitsStillWork)
{
    // Percentages apply to the size the layer has now, so the steps build on each other: 10 pixels
    // at 200 % are 20, and 20 at 150000 % are 30000. A height of almost nothing is raised to 1 and
    // not refused.
    ASSERT_EQ(Play('Trnf', Transform([](CDescriptor& d) {
                  d.Put('Wdth', Percent(200));
                  d.Put('Hght', Percent(1e-300)); // shrinks to the one pixel a layer keeps
              })),
              0);
    EXPECT_EQ(Layer().Bounds().Width(), 20);
    EXPECT_EQ(Layer().Bounds().Height(), 1);
    // 3000 times 10 pixels is the widest a layer may be; one per cent more is too wide.
    ASSERT_EQ(Play('Trnf', Transform([](CDescriptor& d) { d.Put('Wdth', Percent(150000)); })), 0);
    EXPECT_EQ(Layer().Bounds().Width(), 30000);
    ExpectRefused('Trnf', Transform([](CDescriptor& d) { d.Put('Wdth', Percent(101)); }), kRefused, "a layer of 30300 pixels");
}

TEST_F(HostHostileValuesTest, AnExecutorThatRunsOutOfMemoryLeavesTheDocumentAsItWas)
{
    // `fail` throws from inside the executor, after part of the work is done.
    struct Case
    {
        char const* what;
        std::function<void()> fail;
    };
    std::vector<Case> const cases = {
        {"a failed allocation", [] { throw std::bad_alloc(); }},
        {"a container asked for more than it can hold", [] {
             // Asking for more than max_size() throws std::length_error and not std::bad_alloc, so
             // the two rows check that both exceptions end in the same code.
             std::vector<char> huge;
             huge.resize(huge.max_size() + std::size_t{1});
         }},
    };
    for (Case const& c : cases)
    {
        // An executor that works on a copy of the content, as the editor's do, and fails in the middle.
        engine.RegisterExecutor('Oom ', [this, &c](Host::CPlayContext&) -> PIResult {
            // The work is done on a copy that the exception destroys, so the document's own
            // content is never half changed. The return below is not reached; it only gives the
            // lambda a result.
            Host::CDocumentContent copy = *Content();
            copy.Crop(CPixelRect{0, 0, 5, 5});
            c.fail();
            return kPINoError;
        });
        // The last error is shared and outlives an event. Without this, the message from the first
        // row could pass for that of the second.
        Host::CDocumentEvents::ClearLastError();
        ExpectRefused('Oom ', CDescriptor{}, kPIMemoryFull, c.what);
        EXPECT_EQ(Host::CDocumentEvents::LastError(), "out of memory") << c.what;
        // The playing state has to end even when the executor leaves by an exception.
        EXPECT_FALSE(engine.IsPlaying());
        // The editor goes on.
        EXPECT_EQ(Play('move', MoveLayer(1, 1)), 0) << c.what;
    }
}

TEST_F(HostHostileValuesTest, DocumentNamesStayInsideTheFolderTheyAreSavedTo)
{
    struct Case
    {
        std::string title;
        std::string file; // what the save into the folder writes
    };
    // Each separator or NUL becomes one underscore while dots stay, and the ending follows the
    // format saved, so name.png is written as .tif. Titles that are empty or only dots become
    // Untitled, but "/" has turned into "_" and is kept. The NUL row passes its length because a
    // plain literal would end at the NUL.
    std::vector<Case> const cases = {
        {"../../escaped.tif", ".._.._escaped.tif"},
        {"sub/dir/name.png", "sub_dir_name.tif"},
        {"back\\slash", "back_slash.tif"},
        {std::string("nul\0x", 5), "nul_x.tif"},
        {"..", "Untitled.tif"},
        {"...", "Untitled.tif"},
        {".", "Untitled.tif"},
        {"", "Untitled.tif"},
        {"/", "_.tif"},
    };
    for (Case const& c : cases)
    {
        // The target lies two folders down, so a title that climbed by "../../" would still land
        // inside `top`, where the walk below finds it.
        HostTempFolder top;
        std::string const folder = top.File("a/b");
        std::filesystem::create_directories(folder);
        Document().title = c.title;
        // One document is saved in every round, so the path is emptied before each save.
        Document().path.clear();
        CDescriptor save;
        save.Put('As  ', CValue::Object('TIFF', CDescriptor{}));
        save.Put('In  ', CValue::Alias(folder));
        ASSERT_EQ(Play('save', save), 0) << c.file;
        std::vector<std::string> written;
        for (auto const& entry : std::filesystem::recursive_directory_iterator(top.Path()))
            if (entry.is_regular_file())
                written.push_back(std::filesystem::relative(entry.path(), top.Path()).string());
        // Comparing the whole list also shows that nothing else was written anywhere under `top`.
        EXPECT_EQ(written, std::vector<std::string>{"a/b/" + c.file}) << c.file;
    }
}

TEST(HostDescriptorKeysTest, ManyKeysKeepTheirOrderThroughPutsErasesAndTheFlattenedForm)
{
    // Enough keys to be indexed; every third key put twice keeps its first place.
    CDescriptor descriptor;
    // The keys are simply the numbers from 1 to 1000, so the key at position `at` has to be at +
    // 1.
    constexpr PIFourCC kCount = 1000;
    for (PIFourCC key = 1; key <= kCount; ++key)
        descriptor.Put(key, CValue::Integer(static_cast<int32_t>(key)));
    for (PIFourCC key = 3; key <= kCount; key += 3)
        descriptor.Put(key, CValue::Integer(-static_cast<int32_t>(key)));
    ASSERT_EQ(descriptor.Count(), kCount);
    for (std::size_t at = 0; at < kCount; ++at)
        ASSERT_EQ(descriptor.KeyAt(at), at + 1);
    // 999 is a multiple of 3, so it carries the value of the second put.
    EXPECT_EQ(descriptor.Find(999)->GetInteger(), -999);
    EXPECT_EQ(descriptor.Find(kCount + 1), nullptr);

    // Erasing moves the later keys up, and they are still found.
    EXPECT_TRUE(descriptor.Erase(10));
    EXPECT_FALSE(descriptor.Erase(10));
    EXPECT_EQ(descriptor.KeyAt(9), PIFourCC{11});
    EXPECT_EQ(descriptor.Find(11)->GetInteger(), 11);
    EXPECT_FALSE(descriptor.Has(10));
    // A key put again after being erased is new and goes to the end, unlike a key put twice.
    descriptor.Put(10, CValue::Integer(10));
    EXPECT_EQ(descriptor.KeyAt(kCount - 1), PIFourCC{10});

    // Down below the indexed size and up again.
    for (PIFourCC key = 20; key <= kCount; ++key)
        descriptor.Erase(key);
    // What is left is 1 to 9, 11 to 19 and, last, 10.
    ASSERT_EQ(descriptor.Count(), 19u);
    EXPECT_EQ(descriptor.Find(19)->GetInteger(), 19);
    EXPECT_EQ(descriptor.Find(10)->GetInteger(), 10);
    EXPECT_EQ(descriptor.Find(500), nullptr);

    // The flattened form is read back from an order that differs from the numeric one, as 10
    // stands behind 19.
    std::vector<char> const flat = Host::CDescriptorCodec::Flatten(descriptor);
    std::optional<CDescriptor> const back = Host::CDescriptorCodec::Unflatten(flat.data(), flat.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, descriptor);
    // Clearing has to empty the lookup as well as the list, or Find(1) would still find an entry.
    descriptor.Clear();
    EXPECT_EQ(descriptor.Count(), 0u);
    EXPECT_EQ(descriptor.Find(1), nullptr);
}

} // namespace
