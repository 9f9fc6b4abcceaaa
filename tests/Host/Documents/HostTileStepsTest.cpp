// The editor's History rules that the tiling's steps rely on: per tile it deselects, selects the
// tile's rectangle, crops, duplicates under the tile's name, saves and closes the duplicate, and
// then deletes the source's two newest states to get the source back as it was.

#include "HostEngineFixture.h"

#include "Host/Documents/CHostDocuments.h"
#include "Platform/Photoshop/PICodes.h"

#include <QTemporaryDir>

#include <string>

namespace
{

using Host::CDescriptor;
using Host::CReference;
using Host::CValue;

// Wraps a one-part reference as a value, the form in which the steps below name their target under
// 'null'.
CValue Reference(CReference::Part part)
{
    CReference reference;
    reference.Append(part);
    return CValue::Reference(reference);
}

// Each test starts with a 100 by 80 pixel RGB document made by playing 'Mk  '. The helpers play
// one step each and return its result, so a test can stop at the step that failed.
class HostTileStepsTest : public HostEngineFixture
{
protected:
    void SetUp() override
    {
        CDescriptor document;
        document.Put('Wdth', CValue::UnitFloat('#Pxl', 100));
        document.Put('Hght', CValue::UnitFloat('#Pxl', 80));
        document.Put('Rslt', CValue::UnitFloat('#Rsl', 72));
        document.Put('Md  ', CValue::Class('RGBM'));
        CDescriptor made;
        made.Put('Nw  ', CValue::Object('Dcmn', document));
        ASSERT_EQ(Play('Mk  ', made), 0);
        // The new document is the active one now. Its id is kept because a duplicate takes over
        // that place later.
        source = engine.Documents().Active()->id;
    }

    PIResult Play(PIFourCC event, CDescriptor const& descriptor) { return engine.Play(event, &descriptor, kPIDialogSilent); }

    // Dereferences what Find returns, so the id must belong to an open document. After a close,
    // ask Find itself.
    Host::CHostDocument& Document(int32_t id) { return *engine.Documents().Find(id); }
    std::size_t States(int32_t id) { return Document(id).history.States().size(); }

    // Sets the same 'fsel' property as SelectRectangle, to the enumerated 'None' instead of a
    // rectangle.
    PIResult Deselect()
    {
        CDescriptor deselect;
        deselect.Put('null', Reference(CReference::Part::Property('Chnl', 'fsel')));
        deselect.Put('T   ', CValue::Enumerated('Ordn', 'None'));
        return Play('setd', deselect);
    }

    // Right and bottom exclusive, as the editor takes them.
    PIResult SelectRectangle(double left, double top, double right, double bottom)
    {
        CDescriptor rectangle;
        rectangle.Put('Left', CValue::UnitFloat('#Pxl', left));
        rectangle.Put('Top ', CValue::UnitFloat('#Pxl', top));
        rectangle.Put('Rght', CValue::UnitFloat('#Pxl', right));
        rectangle.Put('Btom', CValue::UnitFloat('#Pxl', bottom));
        CDescriptor select;
        select.Put('null', Reference(CReference::Part::Property('Chnl', 'fsel')));
        select.Put('T   ', CValue::Object('Rctn', rectangle));
        select.Put('Fthr', CValue::UnitFloat('#Pxl', 0));
        return Play('setd', select);
    }

    // The descriptor is empty: the crop takes its bounds from the selection, so SelectRectangle
    // has to come first.
    PIResult Crop() { return Play('Crop', CDescriptor{}); }

    // Names the front document, not an id, so the source must be in front when this is played.
    PIResult DuplicateFront(std::string const& name)
    {
        CDescriptor duplicate;
        duplicate.Put('null', Reference(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Frst')));
        duplicate.Put('Nm  ', CValue::Text(name));
        return Play('Dplc', duplicate);
    }

    // Names no document either: the active one is saved. The path given here is that of the file
    // itself.
    PIResult SaveAsTiff(std::string const& path)
    {
        CDescriptor tiff;
        tiff.Put('BytO', CValue::Enumerated('Pltf', 'IBMP'));
        CDescriptor save;
        save.Put('As  ', CValue::Object('TIFF', tiff));
        save.Put('LZWC', CValue::Boolean(true));
        save.Put('In  ', CValue::Alias(path));
        return Play('save', save);
    }

    // Selects by id, so it works whichever document is active at the time.
    PIResult MakeCurrent(int32_t id)
    {
        CDescriptor select;
        select.Put('null', Reference(CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(id))));
        return Play('slct', select);
    }

    // Works on the active document and adds no state of its own, so two calls in a row take away
    // two states.
    PIResult DeleteCurrentState()
    {
        CDescriptor remove;
        remove.Put('null', Reference(CReference::Part::Property('HstS', 'CrnH')));
        return Play('Dlt ', remove);
    }

    int32_t source = 0;
    QTemporaryDir folder;
};

// The tiling may start with a deselection without knowing whether there is a selection; its count
// of states to delete depends on this rule.
TEST_F(HostTileStepsTest, ADeselectionIsAStateOnlyWhenSomethingWasSelected)
{
    std::size_t const start = States(source);
    ASSERT_EQ(Deselect(), 0);
    EXPECT_EQ(States(source), start);
    ASSERT_EQ(SelectRectangle(10, 10, 50, 40), 0);
    EXPECT_EQ(States(source), start + 1);
    ASSERT_EQ(Deselect(), 0);
    EXPECT_EQ(States(source), start + 2);
    EXPECT_EQ(Document(source).history.States().back().name, "Deselect");
    ASSERT_EQ(Deselect(), 0);
    EXPECT_EQ(States(source), start + 2);
}

// These two steps make up the two states that the tiling deletes after a tile.
TEST_F(HostTileStepsTest, ARectangleAndACropAddOneStateEach)
{
    std::size_t const start = States(source);
    ASSERT_EQ(SelectRectangle(10, 20, 60, 70), 0);
    EXPECT_EQ(States(source), start + 1);
    // The same rectangle made again is a state of its own.
    ASSERT_EQ(SelectRectangle(10, 20, 60, 70), 0);
    EXPECT_EQ(States(source), start + 2);
    ASSERT_EQ(Crop(), 0);
    EXPECT_EQ(States(source), start + 3);
    // Both edges are exclusive at the right and bottom: 60 - 10 and 70 - 20 give 50 without adding
    // one.
    EXPECT_EQ(Document(source).width, 50);
    EXPECT_EQ(Document(source).height, 50);
}

// One tile's steps, run twice: the source ends with its own size, pixels and History.
TEST_F(HostTileStepsTest, DuplicatingSavingAndClosingLeaveTheSourcesHistoryAlone)
{
    // Taken before the first tile and compared after each one, so a change that builds up from
    // tile to tile would show as well.
    auto const original = Document(source).content;
    std::size_t const start = States(source);
    for (int tile = 1; tile <= 2; ++tile)
    {
        std::string const name = "city_" + std::to_string(tile);
        // Nothing is selected at this point in either pass, since the previous pass deleted its
        // selection state. The deselection therefore adds no state, and the count after the crop
        // is start + 2, not start + 3.
        ASSERT_EQ(Deselect(), 0);
        // Tile 1 runs from x 10 to 40 and tile 2 from 20 to 50, both 30 wide.
        ASSERT_EQ(SelectRectangle(tile * 10, 0, tile * 10 + 30, 40), 0);
        ASSERT_EQ(Crop(), 0);
        std::size_t const afterCrop = States(source);
        EXPECT_EQ(afterCrop, start + 2);

        ASSERT_EQ(DuplicateFront(name), 0);
        // The duplicate has become the active document, which is why the save and the close below
        // reach it without naming it.
        int32_t const duplicate = engine.Documents().Active()->id;
        ASSERT_NE(duplicate, source);
        EXPECT_EQ(Document(duplicate).title, name);
        EXPECT_EQ(Document(duplicate).width, 30);
        ASSERT_EQ(SaveAsTiff(folder.filePath(QString::fromStdString(name) + ".tif").toStdString()), 0);
        ASSERT_EQ(Play('Cls ', CDescriptor{}), 0);
        EXPECT_EQ(engine.Documents().Find(duplicate), nullptr);
        // Duplicating, saving and closing have added nothing to the source, so its two newest
        // states are still the crop and the selection.
        EXPECT_EQ(States(source), afterCrop);

        // The deletions name no document, so the source is made current before them.
        ASSERT_EQ(MakeCurrent(source), 0);
        // The first deletion takes back the crop, the second the selection.
        ASSERT_EQ(DeleteCurrentState(), 0);
        ASSERT_EQ(DeleteCurrentState(), 0);
        EXPECT_EQ(States(source), start);
        EXPECT_EQ(Document(source).width, 100);
        EXPECT_EQ(Document(source).height, 80);
        EXPECT_TRUE(*Document(source).content == *original);
    }
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("city_1.tif")));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("city_2.tif")));
}

TEST_F(HostTileStepsTest, TheFrontDocumentIsDuplicatedUnderAUtf8Name)
{
    // The literal is split after \x9f because a hex escape takes in all hex digits that follow,
    // and the "e" of the next part is one.
    std::string const name = "Stra\xc3\x9f" "enkarte_\xce\xa9_\xe2\x80\x93_1"; // Straßenkarte_Ω_–_1
    std::size_t const start = States(source);
    ASSERT_EQ(DuplicateFront(name), 0);
    int32_t const duplicate = engine.Documents().Active()->id;
    EXPECT_NE(duplicate, source);
    EXPECT_EQ(Document(duplicate).title, name);
    EXPECT_EQ(States(source), start);

    // The title reads back byte for byte.
    CReference title;
    // The property comes first and the document that holds it second; a reference runs from the
    // inner part outwards.
    title.Append(CReference::Part::Property('Prpr', 'Ttl '));
    title.Append(CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(duplicate)));
    CDescriptor answer;
    ASSERT_EQ(engine.Get(title, answer), 0);
    ASSERT_NE(answer.Find('Ttl '), nullptr);
    EXPECT_EQ(answer.Find('Ttl ')->GetText(), name);

    // Saving into a folder names the file after that title.
    CDescriptor save;
    save.Put('As  ', CValue::Object('TIFF', CDescriptor{}));
    // 'In  ' is a folder this time, so the file's name has to come from the title, with .tif
    // added.
    save.Put('In  ', CValue::Alias(folder.path().toStdString()));
    ASSERT_EQ(Play('save', save), 0);
    EXPECT_TRUE(QFileInfo::exists(folder.path() + "/" + QString::fromUtf8(name.c_str()) + ".tif"));
}

TEST_F(HostTileStepsTest, DeletingTheCurrentStateReturnsToThePreviousOne)
{
    ASSERT_EQ(SelectRectangle(0, 0, 40, 40), 0);
    // The content with the rectangle selected, to compare against once the crop is gone.
    auto const selected = Document(source).content;
    std::size_t const withSelection = States(source);
    ASSERT_EQ(Crop(), 0);
    ASSERT_EQ(DeleteCurrentState(), 0);
    EXPECT_EQ(States(source), withSelection);
    EXPECT_EQ(Document(source).width, 100);
    EXPECT_TRUE(*Document(source).content == *selected);
    // The current state is the newest one again: CurrentIndex equals Count, so no undone state is
    // left behind it.
    EXPECT_EQ(Document(source).history.CurrentIndex(), Document(source).history.Count());

    // Stepped back, the current state goes with the states after it.
    ASSERT_EQ(Crop(), 0);
    // The History holds withSelection + 1 states here. Stepping back makes the selection the
    // current one; deleting it takes the crop after it too, which leaves withSelection - 1.
    CDescriptor back;
    back.Put('null', Reference(CReference::Part::Enumerated('HstS', 'Ordn', 'Prvs')));
    ASSERT_EQ(Play('slct', back), 0);
    ASSERT_EQ(DeleteCurrentState(), 0);
    EXPECT_EQ(States(source), withSelection - 1);
    EXPECT_EQ(Document(source).width, 100);
}

} // namespace
