/*
 * Plays document commands through CDocumentDesc against the fixture's engine and checks three
 * things: the exact text of the descriptors sent, the state the engine's documents have
 * afterwards, and the errors that come back as exceptions. Tests usually open a blank document
 * first and call StartLog after it, so the log holds only the plays under test. Each log entry
 * gives the event, its descriptor and, behind the arrow, the result code. Saved files are real
 * ones in a temporary folder that goes away with the fixture.
 */
#include "HostDocumentsFixture.h"

#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"

#include <gdal.h>
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

using namespace Common::Photoshop;
using Common::CString;
using ::testing::ElementsAre;

class DocumentDescTest : public HostDocumentsFixture
{
protected:
    QTemporaryDir folder;
    // Only builds a name inside the temporary folder; nothing is created, so it serves for missing
    // files as well.
    std::string Path(char const* name) const { return QDir(folder.path()).filePath(name).toStdString(); }
};

TEST_F(DocumentDescTest, SaveAsTifPlaysTheTiffDescriptorAndWritesARealTiff)
{
    OpenBlank(64, 32, 150, Host::kModeRGB, "map");
    std::string const path = Path("map.tif");
    StartLog();
    CDocumentDesc::SaveAsTif(CString(path.c_str()));
    EXPECT_THAT(Log(), ElementsAre("'save' {'As  ': 'Objc' 'TIFF' {'BytO': 'enum' 'Pltf' 'IBMP'}, 'LZWC': 'bool' true, 'In  ': 'alis' \"" + path + "\"} -> 0"));
    EXPECT_EQ(engine.Handles().Count(), 0u); // the alias went after the play

    int32_t const id = CDocumentDesc::GetCurrentDocumentID();
    EXPECT_EQ(CDocumentDesc::GetDocumentPathByID(id).toStdString(), path);
    EXPECT_EQ(CDocumentDesc::GetDocumentFormatByID(id).toStdString(), "TIFF");
    EXPECT_EQ(CDocumentDesc::GetDocumentTitleByID(id).toStdString(), "map.tif");
    EXPECT_FALSE(CDocumentDesc::GetDocumentDirtyStatus(id));

    RezIvur::BGDALDriverGuard const guard;
    // The file is read back with GDAL and not through the engine, so the check does not rest on
    // the engine's own account of what it wrote.
    GDALDatasetH const dataset = GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    ASSERT_NE(dataset, nullptr);
    EXPECT_STREQ(GDALGetDriverShortName(GDALGetDatasetDriver(dataset)), "GTiff");
    EXPECT_EQ(GDALGetRasterXSize(dataset), 64);
    // Three bands for an RGB document: no alpha band is added.
    EXPECT_EQ(GDALGetRasterCount(dataset), 3);
    // The counterpart of the 'LZWC' flag in the descriptor above.
    EXPECT_STREQ(GDALGetMetadataItem(dataset, "COMPRESSION", "IMAGE_STRUCTURE"), "LZW");
    GDALClose(dataset);
}

TEST_F(DocumentDescTest, SaveAsTifIntoAMissingFolderThrowsTheEditorsCode)
{
    OpenBlank(8, 8, 72);
    std::string const path = Path("no such folder/map.tif");
    try
    {
        CDocumentDesc::SaveAsTif(CString(path.c_str()));
        FAIL() << "no exception";
    }
    catch (CPSException const& error)
    {
        // The error arises while the descriptor is being filled, so the code comes from that step
        // and not from a save.
        EXPECT_TRUE(engine.Plays().empty());
        // No alias for a folder that is not there: the editor refuses the empty alias before any play.
        EXPECT_EQ(error.GetErrorCode(), -1715);
    }
    // The failing path must not leave an alias handle behind either.
    EXPECT_EQ(engine.Handles().Count(), 0u);
}

TEST_F(DocumentDescTest, CreateNewDocumentSendsDistancesAt72PerInch)
{
    StartLog();
    CDocumentDesc::CreateNewDocument(CDocumentGeometry(2480, 3508, 300), CDocumentColorInfo(8, 'RGBC'));
    // Pixels are sent as distances at 72 per inch: 2480 * 72 / 300 = 595.2 and 3508 * 72 / 300 =
    // 841.92. The resolution travels along, so the editor can work back to pixels.
    EXPECT_THAT(Log(), ElementsAre("'Mk  ' {'Nw  ': 'Objc' 'Dcmn' {'Wdth': 'UntF' '#Rlt' 595.2, 'Hght': 'UntF' '#Rlt' 841.92, 'Rslt': 'UntF' '#Rsl' 300, " + Id("pixelScaleFactor")
                                   + ": 'doub' 1, 'Md  ': 'type' 'RGBC', 'Dpth': 'long' 8, 'Fl  ': 'enum' 'Fl  ' 'Wht ', " + Id("profile") + ": 'TEXT' \"Dot Gain 15%\"}} -> 0"));
    int32_t const id = CDocumentDesc::GetCurrentDocumentID();
    // The way back: 595.2 * 300 / 72 gives 2480 again, so the round trip loses no pixel.
    EXPECT_EQ(CDocumentDesc::GetDocumentGeometryByID(id), CDocumentGeometry(2480, 3508, 300));
    EXPECT_EQ(CDocumentDesc::GetDocumentColorModeByID(id), int32_t('RGBC'));
    EXPECT_EQ(CDocumentDesc::GetDocumentColorDepthByID(id), 8);
    EXPECT_EQ(CDocumentDesc::GetDocumentNumberLayersByID(id), 0);
    // A document that was never saved has an empty path and an empty format; neither lookup
    // throws.
    EXPECT_EQ(CDocumentDesc::GetDocumentPathByID(id).toStdString(), "");
    EXPECT_EQ(CDocumentDesc::GetDocumentFormatByID(id).toStdString(), "");
}

TEST_F(DocumentDescTest, OpenDocumentPlaysTheAliasAndOpensTheFile)
{
    OpenBlank(20, 10, 72, Host::kModeGray, "grey");
    std::string const path = Path("grey.png");
    Host::CDescriptor save;
    save.Put('As  ', Host::CValue::Class('PNGF'));
    save.Put('In  ', Host::CValue::Alias(path));
    // The file is made by playing the save directly, since CDocumentDesc is used here only for the
    // opening.
    ASSERT_EQ(engine.Play('save', &save, 2), 0);
    // With no document left open, what is found after OpenDocument must have come from the file.
    CDocumentDesc::CloseDocument();
    EXPECT_EQ(CDocumentDesc::GetDocumentsCount(), 0);

    StartLog();
    CDocumentDesc::OpenDocument(CString(path.c_str()));
    EXPECT_THAT(Log(), ElementsAre("'Opn ' {'null': 'alis' \"" + path + "\"} -> 0"));
    int32_t const id = CDocumentDesc::GetCurrentDocumentID();
    EXPECT_EQ(CDocumentDesc::FindDocumentIDByPath(CString(path.c_str()), 1), id);
    EXPECT_EQ(CDocumentDesc::GetDocumentColorModeByID(id), int32_t('Gryc'));
    EXPECT_EQ(CDocumentDesc::GetDocumentFormatByID(id).toStdString(), "PNG");
    EXPECT_THROW(CDocumentDesc::OpenDocument(CString(Path("missing.png").c_str())), CPSException);
}

TEST_F(DocumentDescTest, CountsIDsAndIndexes)
{
    // No document: the current ID is 0 without asking for 'DocI', and nothing is played.
    StartLog();
    // Zero stands for no document, so callers can test for it without catching an exception.
    EXPECT_EQ(CDocumentDesc::GetCurrentDocumentID(), 0);
    CUtilsDesc::RestoreKeyEventsSupport();
    EXPECT_EQ(engine.Plays().size(), 0u);

    int32_t const first = OpenBlank(10, 10, 72, Host::kModeRGB, "a");
    int32_t const second = OpenBlank(10, 10, 72, Host::kModeRGB, "b");
    EXPECT_EQ(CDocumentDesc::GetDocumentsCount(), 2);
    EXPECT_EQ(CDocumentDesc::GetCurrentDocumentID(), second);
    // Indexes count from 1 in the order of opening: the first document has index 1 and the second,
    // now current, has 2.
    EXPECT_EQ(CDocumentDesc::FindCurrentDocumentIndex(), 2);
    EXPECT_EQ(CDocumentDesc::GetDocumentIDByIndex(1), first);
    EXPECT_EQ(CDocumentDesc::FindDocumentIndexByID(first), 1);
    EXPECT_TRUE(CDocumentDesc::IsThereDocumentID(first));
    EXPECT_FALSE(CDocumentDesc::IsThereDocumentID(first + 100));
    // The 7 is there to show that the list is replaced and not appended to.
    std::vector<int32_t> ids{7};
    CDocumentDesc::GetDocumentIDList(ids);
    EXPECT_THAT(ids, ElementsAre(first, second));

    CDocumentDesc::SetDocumentCurrent(first);
    EXPECT_EQ(CDocumentDesc::GetCurrentDocumentID(), first);
    StartLog();
    // Selects the current document once more by its ID. Without a document it plays nothing, as
    // checked at the start.
    CUtilsDesc::RestoreKeyEventsSupport();
    EXPECT_THAT(Log(), ElementsAre("'slct' {'null': 'obj ' ['Dcmn' 'Idnt' " + std::to_string(first) + "]} -> 0"));
    // With two documents open, this ID belongs to neither. The yes-or-no query above returns false
    // for it, while selecting it or reading its title throws.
    EXPECT_THROW(CDocumentDesc::SetDocumentCurrent(first + 100), CPSException);
    EXPECT_THROW(CDocumentDesc::GetDocumentTitleByID(first + 100), CPSException);
}

TEST_F(DocumentDescTest, FindDocumentIDByPathComparesCleanPathsFromTheStartIndex)
{
    int32_t const unsaved = OpenBlank(4, 4, 72, Host::kModeRGB, "unsaved");
    int32_t const saved = OpenBlank(4, 4, 72, Host::kModeRGB, "saved");
    std::string const path = Path("saved.tif");
    CDocumentDesc::SaveAsTif(CString(path.c_str()));
    std::string const untidy = folder.path().toStdString() + "//./saved.tif";

    EXPECT_EQ(CDocumentDesc::FindDocumentIDByPath(CString(path.c_str()), 1), saved);
    EXPECT_EQ(CDocumentDesc::FindDocumentIDByPath(CString(untidy.c_str()), 1), saved);
    // The search begins at the given index. With two documents open, 3 lies past the last one, so
    // even a path that is open gives 0.
    EXPECT_EQ(CDocumentDesc::FindDocumentIDByPath(CString(path.c_str()), 3), 0);
    EXPECT_EQ(CDocumentDesc::FindDocumentIDByPath(CString(Path("other.tif").c_str()), 1), 0);
    // A document never saved matches only an empty path; the names here are case-sensitive.
    EXPECT_EQ(CDocumentDesc::FindDocumentIDByPath(CString(), 1), unsaved);
    EXPECT_EQ(CDocumentDesc::FindDocumentIDByPath(CString(Path("SAVED.tif").c_str()), 1), 0);
}

TEST_F(DocumentDescTest, LongTitlesAreCutTo254Characters)
{
    OpenBlank(4, 4, 72, Host::kModeRGB, std::string(300, 'T'));
    EXPECT_EQ(CDocumentDesc::GetDocumentTitleByID(CDocumentDesc::GetCurrentDocumentID()).toStdString(), std::string(254, 'T'));
}

TEST_F(DocumentDescTest, FormatTableLookupsTakeTheFirstRow)
{
    char description[CDocumentDesc::kDescriptionSize];
    char extension[CDocumentDesc::kExtensionSize];
    // kNoFormatClass is not refused: the lookup by class finds the Pixar row for it.
    EXPECT_STREQ(CDocumentDesc::FormatClassToFormat(CDocumentDesc::kNoFormatClass, description, extension), "pxr");
    EXPECT_STREQ(description, "Pixar");
    EXPECT_STREQ(CDocumentDesc::FormatClassToFormat(1342, description, extension), "jpf");
    EXPECT_STREQ(description, "Jpeg 2000");
    EXPECT_THROW(CDocumentDesc::FormatClassToFormat('Nope', description, extension), Common::CExceptionNotImplemented);
    // A failed lookup empties both buffers, so "Jpeg 2000" from the call before cannot be taken
    // for its result.
    EXPECT_STREQ(description, "");
    EXPECT_STREQ(extension, "");

    uint32_t code = 0;
    // "Unknown" is a description that the table contains, with its own code and extension, unlike
    // "GIF" below, which is refused.
    EXPECT_STREQ(CDocumentDesc::FormatDescriptionToFormat("Unknown", code, extension), "???");
    EXPECT_EQ(code, uint32_t('EPSG'));
    EXPECT_STREQ(CDocumentDesc::FormatDescriptionToFormat("Jpeg 2000", code, extension), "jpf");
    EXPECT_EQ(code, 1342u);
    EXPECT_STREQ(CDocumentDesc::FormatDescriptionToFormat("Large Document Format", code, extension), "psb");
    EXPECT_THROW(CDocumentDesc::FormatDescriptionToFormat("GIF", code, extension), Common::CExceptionNotImplemented);
    // The code is reset on failure too; otherwise it would still hold the value found for the
    // large document format.
    EXPECT_EQ(code, CDocumentDesc::kNoFormatClass);
}

TEST_F(DocumentDescTest, GeometryOfAFractionalHostSizeRoundsHalfUp)
{
    // Answers document queries in the engine's place, so ID 7 needs no open document and the size
    // can be one that is not a whole number of pixels.
    engine.RegisterAnswerer('Dcmn', [](Host::CReference const&, Host::CDescriptor& properties) {
        properties.Put('Rslt', Host::CValue::UnitFloat('#Rsl', 300.0));
        // 1000.5 pixels at 300 per inch are 240.12 units of 1/72 inch. Converted back they give
        // 1000.5, which rounds up to 1001, while the height comes back as exactly 800.
        properties.Put('Wdth', Host::CValue::UnitFloat('#Rlt', 1000.5 * 72.0 / 300.0));
        properties.Put('Hght', Host::CValue::UnitFloat('#Rlt', 800.0 * 72.0 / 300.0));
        return 0;
    });
    EXPECT_EQ(CDocumentDesc::GetDocumentGeometryByID(7), CDocumentGeometry(1001, 800, 300));
}

TEST_F(DocumentDescTest, ResolutionInAnotherUnitIsRefused)
{
    OpenBlank(4, 4, 240);
    EXPECT_DOUBLE_EQ(CDocumentDesc::GetCurrentDocumentResolution(), 240.0);
    CPIActionDesc other(true);
    // The same number as the resolution above, so that the unit alone can be the cause of the
    // refusal.
    other.PutUnitFloat('Rslt', '#Pxl', 240.0);
    EXPECT_THROW(CDocumentDesc::GetDocumentResolution(other), Common::CExceptionNotImplemented);
}

TEST_F(DocumentDescTest, ConversionsPlayTheirDescriptors)
{
    OpenBlank(4, 4, 72);
    StartLog();
    CDocumentDesc::ConvertToGrayscale();
    CDocumentDesc::ConvertToBitmap(144);
    CDocumentDesc::ConvertToRGB();
    EXPECT_THROW(CDocumentDesc::Grayscale16ToGrayscale8(), CPSException);
    CDocumentDesc::ScaleImageResolution(36);
    CDocumentDesc::RevealAll();
    EXPECT_THROW(CDocumentDesc::Save(), CPSException);
    // A play that fails is logged with its code before the exception leaves the call, so the two
    // throwing calls have their lines here as well.
    EXPECT_THAT(Log(), ElementsAre("'CnvM' {'T   ': 'Objc' 'Grys' {'Rt  ': 'long' 1}} -> 0",
                                   "'CnvM' {'T   ': 'Objc' 'BtmM' {'Rslt': 'UntF' '#Rsl' 144, 'Mthd': 'enum' 'Mthd' 'Thrh'}} -> 0",
                                   // Bitmaps become grey first in the editor, not RGB.
                                   "'CnvM' {'T   ': 'type' 'RGBM'} -> 0",
                                   // The document is 8-bit already.
                                   "'CnvM' {'Dpth': 'long' 8} -> -25920",
                                   "'ImgS' {'Rslt': 'UntF' '#Rsl' 36, 'Intr': 'enum' 'Intp' 'Bcbc'} -> 0",
                                   "'RvlA' {} -> 0",
                                   // Never saved: the editor has no file to save to.
                                   "'save' {} -> -25923"));
    EXPECT_EQ(Active().width, 2); // 4 at 72, 8 at 144 (bitmap), then 2 at 36 ppi (same print size)
    EXPECT_EQ(Active().mode, Host::kModeRGB);
}

} // namespace
