/*
 * Checks how CEventFactory turns a host event ID, a descriptor and a product event code into an
 * event object. Tests build a descriptor from four-character keys, let the factory read it
 * together with the open documents, and inspect the class and fields of the result. A null result
 * means that there is nothing to report, while a CException means that the input could not be
 * read, and the tests keep the two apart. The later tests cover mosaic and GCP events, which carry
 * their own copy of an offset or georeference. Static state such as the document list and the
 * offset source lasts beyond a call, so tests reset it where it matters.
 */
#include "EventsFixture.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Core/Events/CApplicationEventsDataParser.h"
#include "Core/Events/CBatchEvent.h"
#include "Core/Events/CDocumentClosedEvent.h"
#include "Core/Events/CDocumentSavedACopyEvent.h"
#include "Core/Events/CEventFactory.h"
#include "Core/Events/CEventsTypeParser.h"
#include "Core/Events/CGCPEvent.h"
#include "Core/Events/CGeoEventHandler.h"
#include "Core/Events/CMainPaletteEventHandler.h"
#include "Core/Events/CMosaicEvent.h"
#include "Core/Events/DocumentEvents/CCropNonPerspectiveEvent.h"
#include "Core/Events/DocumentEvents/CMoveLayerEvent.h"
#include "Core/Events/DocumentEvents/CTrimEvent.h"
#include "Host/Engine/CReference.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <QFile>
#include <QTemporaryDir>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

namespace
{

using namespace ORV::Core::Events;
using Common::Events::CEvent;
using Host::CDescriptor;
using Host::CValue;

// The class of the event without its namespace; "none" for no event.
std::string ClassOf(CEvent const* event)
{
    // The null check has to come first, because typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    if (event == nullptr)
        return "none";
    int status = 0;
    // With null buffer arguments the function allocates the text with malloc, so the caller has to
    // release it with free. It returns null on failure, which free accepts.
    char* const name = abi::__cxa_demangle(typeid(*event).name(), nullptr, nullptr, &status);
    std::string text = name != nullptr ? name : "?";
    std::free(name);
    std::size_t const colon = text.rfind("::");
    // The name after the last "::" is kept, with 2 added to step over the colons:
    // "ORV::Core::Events::CIdleEvent" becomes "CIdleEvent".
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

class EventFactoryTest : public EventsFixture
{
protected:
    // The class the factory makes, or "throws" when it reports an error.
    std::string Make(unsigned long hostEventID, _ADsc* descriptor, EPSEventID code)
    {
        // Only CException is turned into text. Any other exception escapes and fails the test, so
        // a different kind of error cannot pass as "throws".
        try
        {
            std::unique_ptr<CEvent> const event(CEventFactory::Create(hostEventID, descriptor, code));
            return ClassOf(event.get());
        }
        catch (Common::CException const&)
        {
            return "throws";
        }
    }

    std::unique_ptr<CEvent> Create(unsigned long hostEventID, CDescriptor descriptor)
    {
        // The code is fixed to eUnknownEvent, so the result comes from the host event ID and the
        // descriptor. Unlike Make, this lets exceptions through for EXPECT_THROW.
        return std::unique_ptr<CEvent>(CEventFactory::Create(hostEventID, Handle(std::move(descriptor)), eUnknownEvent));
    }

    // A save descriptor into the folder (or file) as the format class.
    CDescriptor SaveInto(std::string const& target, PIFourCC formatClass, bool withSaving)
    {
        CDescriptor descriptor;
        // The saving answer is optional so that a test can build a descriptor that has a target
        // and a format but never says that the document is to be saved.
        if (withSaving)
            descriptor.Put('Svng', CValue::Enumerated('YsN ', 'Ys  '));
        descriptor.Put('In  ', CValue::Alias(target));
        descriptor.Put('As  ', CValue::Object(formatClass, CDescriptor{}));
        return descriptor;
    }
};

// Every code with host event ID 0 and no descriptor: what the product's own producers may ask for
// is made; a code that needs a descriptor reports an error instead of reading nothing.
TEST_F(EventFactoryTest, EveryCodeWithoutAHostEvent)
{
    // A product document is open because some codes depend on one: eEditImageReadyEvent, for
    // example, gives no event without it.
    OpenDocument(true);
    std::map<std::string, std::string> const expected = {
        {"Unpr", "none"}, {"Unkn", "none"}, {"Ntfy", "throws"}, {"GCP ", "CGCPEvent"}, {"Msic", "CMosaicEvent"}, {"Rprj", "none"}, {"SpCS", "none"},
        {"SpRF", "none"}, {"FDCh", "CFrontDocumentChangedEvent"}, {"PTAB", "CPaletteTabEvent"}, {"Idle", "CIdleEvent"},
        {"AcPl", "CActionPlayedEvent"}, {"NewD", "CDocumentNewEvent"}, {"OpnD", "throws"}, {"EdIR", "CEditImageReadyEvent"},
        {"ClsD", "CDocumentClosedEvent"}, {"SavD", "CDocumentSavedEvent"}, {"SAsD", "CDocumentSavedAsEvent"}, {"SCpy", "throws"},
        {"IAAP", "CImportAntiAliasedPICTEvent"}, {"IPCR", "CImportPICTResourceEvent"}, {"BTCH", "throws"}, {"CSII", "CContractSheetIIEvent"},
        {"CrSP", "CCropStraightenPhotosEvent"}, {"PCPg", "CPicturePackageEvent"}, {"ScPl", "CScriptPlayedEvent"},
        {"DImg", "CDocumentFromImageEvent"}, {"DCal", "CDocumentFromCalculationsEvent"}, {"SOEC", "CDocumentFromSmartObject"},
        {"DSel", "CDocumentFromSelectionEvent"}, {"DFrL", "CDocumentFromLayerEvent"}, {"DFrC", "CDocumentFromChannelEvent"},
        {"SpCh", "CSplitChannelsEvent"}, {"SltD", "none"}, {"Tlng", "CTilingEvent"}, {"FtIm", "CFitImageEvent"}, {"RvrD", "CRevertEvent"},
        {"MdCh", "CConditionalModeChangeEvent"}, {"TrSl", "CTransformSelectionEvent"}, {"TSRS", "CTransformSelectionEvent"},
        {"TrSS", "CTransformSelectionEvent"}, {"TrRS", "CTransformSelectionEvent"}, {"TrFl", "CTransformSelectionEvent"},
        {"ClMd", "CChangeColorModeEvent"}, {"PxDp", "CChangePixelsDepthEvent"}, {"SzIm", "throws"}, {"SzCn", "throws"}, {"PxAR", "throws"},
        {"RtCn", "CRotateCanvasEvent"}, {"FlCn", "throws"}, {"CrSl", "CCropSelectionEvent"}, {"Trim", "throws"}, {"RvlA", "CRevealAllEvent"},
        {"SASl", "CSetSelectionEvent"}, {"InSl", "CSetSelectionEvent"}, {"CRSl", "CSetSelectionEvent"}, {"FzSl", "CSetSelectionEvent"},
        {"BrSl", "CSetSelectionEvent"}, {"SmSl", "CSetSelectionEvent"}, {"ExSl", "CSetSelectionEvent"}, {"CoSl", "CSetSelectionEvent"},
        {"GrSl", "CSetSelectionEvent"}, {"SiSl", "CSetSelectionEvent"}, {"LNSl", "CSetSelectionEvent"}, {"LASl", "CSetSelectionEvent"},
        {"LSSl", "CSetSelectionEvent"}, {"LISl", "CSetSelectionEvent"}, {"StSl", "CSetSelectionEvent"}, {"RsSl", "CResetSelectionEvent"},
        {"CrPr", "CCropPerspectiveEvent"}, {"CrNP", "throws"}, {"MvLr", "none"}, {"MvSl", "none"}, {"MCSl", "CCutMoveSelectionEvent"},
        {"NwLr", "none"}, {"StOp", "CUnprocessingEvent"}, {"FlOp", "CUnprocessingEvent"}, {"SAlL", "CSetSelectionEvent"},
        {"NwCh", "CChannelNewEvent"}, {"DlCh", "CChannelDeletedEvent"}, {"PToS", "CSetSelectionEvent"},
        {"NDCS", "CDocumentNewFromCurrentStateEvent"}, {"NSns", "CSnapshotNewEvent"}, {"DlHS", "CHistoryStateDeletedEvent"},
        {"ClHs", "CHistoriesClearEvent"}, {"SHst", "CHistoryStateSelectedEvent"}, {"SSns", "CSnapshotSelectedEvent"},
        {"PrgH", "CHistoriesPurgedEvent"}, {"PrgA", "CAllPurgedEvent"},
    };
    // The loop below finds codes that are missing from the map. Comparing the sizes also finds a
    // map entry whose code has left the table.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kPSEventIDCount));
    for (int row = 0; row < kPSEventIDCount; ++row)
    {
        EPSEventID const code = PSEventIDDescriptionArray[row].value;
        auto const want = expected.find(CodeText(code));
        // A fatal check, because the next line dereferences the iterator.
        ASSERT_NE(want, expected.end()) << CodeText(code);
        EXPECT_EQ(Make(0, nullptr, code), want->second) << CodeText(code);
    }
    // A code outside the table is not an error; it gives no event.
    EXPECT_EQ(Make(0, nullptr, static_cast<EPSEventID>(FourCharCode("Zzzz"))), "none");
}

TEST_F(EventFactoryTest, AHostEventIgnoresTheGivenCode)
{
    OpenDocument(true);
    // The idle code alone would give CIdleEvent, so this result shows that the host event ID takes
    // precedence.
    EXPECT_EQ(Make('Invs', Handle({}), eIdleEvent), "CSetSelectionEvent");
}

TEST_F(EventFactoryTest, ColourModeRefreshesThePaletteOfAPlainDocument)
{
    // Three situations are compared: no document, a plain one and a product one. The plain
    // document alone turns the colour mode code into a front document event.
    EXPECT_EQ(Make(0, nullptr, eColorModeEvent), "CChangeColorModeEvent");
    OpenDocument(false);
    EXPECT_EQ(Make(0, nullptr, eColorModeEvent), "CFrontDocumentChangedEvent");
    // Dropping the list forgets the plain document, so the last check sees the product document
    // alone.
    ORV::Core::CDocumentList::Destroy();
    OpenDocument(true);
    EXPECT_EQ(Make(0, nullptr, eColorModeEvent), "CChangeColorModeEvent");
}

TEST_F(EventFactoryTest, EditImageReadyNeedsAProductDocument)
{
    // No document is open here. With a product document the same call gives CEditImageReadyEvent,
    // as the table of codes above expects.
    EXPECT_EQ(Make(0, nullptr, eEditImageReadyEvent), "none");
}

TEST_F(EventFactoryTest, AnActionPlayedWithoutDocumentsNamesNone)
{
    std::unique_ptr<CEvent> const event(CEventFactory::Create(0, nullptr, eActionPlayEvent));
    // Fatal, because the static_cast on the next line is valid only for this class.
    ASSERT_EQ(ClassOf(event.get()), "CActionPlayedEvent");
    EXPECT_EQ(static_cast<CApplicationEvent const&>(*event).GetDocumentID(), 0);
}

TEST_F(EventFactoryTest, SelectingADocumentOnlyMarksItForIdleTime)
{
    OpenDocument(true);
    CDescriptor select;
    Host::CReference document;
    document.Append(Host::CReference::Part::Offset('Dcmn', -1));
    select.Put('null', CValue::Reference(document));
    // Selecting gives no event at once; the factory just sets a static flag that can be asked for
    // afterwards.
    EXPECT_EQ(ClassOf(Create('slct', select).get()), "none");
    EXPECT_TRUE(CEventFactory::IsDocumentSelectedPending());
}

TEST_F(EventFactoryTest, AnOpenedPathNoDocumentHasGivesNoEventAndNoError)
{
    CDescriptor open;
    open.Put('null', CValue::Alias("/nowhere/else.tif"));
    // Create does not catch exceptions, so an error for the unmatched path would fail the test
    // instead of looking like "none".
    EXPECT_EQ(ClassOf(Create('Opn ', open).get()), "none");
}

TEST_F(EventFactoryTest, UnreadableMovesGiveNoEventButAnUnreadableTrimIsAnError)
{
    OpenDocument(true);
    Host::CReference layer;
    layer.Append(Host::CReference::Part::Enumerated('Lyr ', 'Ordn', 'Trgt'));
    CDescriptor move;
    move.Put('null', CValue::Reference(layer));
    CDescriptor offset;
    // The percent value is the unreadable part, while the vertical offset in pixels is fine. One
    // unusable component is enough to drop the whole move.
    offset.Put('Hrzn', CValue::UnitFloat('#Prc', 5));
    offset.Put('Vrtc', CValue::UnitFloat('#Pxl', 5));
    move.Put('T   ', CValue::Object('Ofst', offset));
    EXPECT_EQ(ClassOf(Create('move', move).get()), "none");

    CDescriptor trim;
    trim.Put('Top ', CValue::Integer(1)); // not a boolean
    EXPECT_THROW(Create(Id("trim"), trim), Common::CException);
    // Putting the same key again replaces the integer, so the second attempt reads a proper
    // boolean.
    trim.Put('Top ', CValue::Boolean(true));
    trim.Put('Left', CValue::Boolean(true));
    std::unique_ptr<CEvent> const event = Create(Id("trim"), trim);
    auto const* trimmed = dynamic_cast<CTrimEvent const*>(event.get());
    ASSERT_NE(trimmed, nullptr);
    EXPECT_TRUE(trimmed->GetTrimTop());
    EXPECT_TRUE(trimmed->GetTrimLeft());
    // Sides that the descriptor does not mention count as not trimmed.
    EXPECT_FALSE(trimmed->GetTrimRight());
    EXPECT_FALSE(trimmed->GetTrimBottom());
}

// Closing with save into a folder: the closed document's file name, and the format's extension
// when the name does not end in it.
TEST_F(EventFactoryTest, ClosingWithSaveIntoAFolderComposesTheTarget)
{
    // One row gives the document's file and title, the format class asked for, and the expected
    // path below the target folder. A null path means that no target may come out. "map.psd" gains
    // ".tif" because it ends differently, while "map.tif" stays as it is for TIFF. In the fourth
    // row "a/../b" loses its slashes and becomes "a..b".
    struct Case
    {
        char const* file;
        char const* title;
        PIFourCC formatClass;
        char const* path;
        char const* format;
    } const cases[] = {
        {"/Users/a/in/map.psd", "map.psd", 'TIFF', "/map.psd.tif", "TIFF"},
        {"/Users/a/in/map.tif", "map.tif", 'TIFF', "/map.tif", "TIFF"},
        {"/Users/a/in/map.tif", "map.tif", 'JPEG', "/map.tif.jpg", "Unknown"},
        // Never saved: the title names the file, cleaned so it cannot leave the folder.
        {"", "a/../b", 'TIFF', "/a..b.tif", "TIFF"},
        {"", "..", 'TIFF', nullptr, ""},
    };
    QTemporaryDir const out;
    std::string const folder = out.path().toStdString();
    for (Case const& test : cases)
    {
        // Starts each row with an empty document list, so documents of earlier rows cannot be
        // taken for the closed one.
        ORV::Core::CDocumentList::Destroy();
        int32_t const id = OpenDocument(true, test.title, test.file);
        // The editor has already closed the document when the event is made, while the product's
        // list still holds it. The factory finds the closed document, its ID and its name through
        // that difference.
        engine.Documents().Close(id);
        CDescriptor close = SaveInto(folder, test.formatClass, true);
        std::unique_ptr<CEvent> const event = Create('Cls ', close);
        auto const* closed = dynamic_cast<CDocumentClosedEvent const*>(event.get());
        ASSERT_NE(closed, nullptr) << test.title;
        EXPECT_EQ(closed->GetDocumentID(), id);
        // The null path is tested before it is joined to the folder, since adding a null pointer
        // to a std::string is undefined.
        EXPECT_EQ(closed->GetPath().ToString(), test.path != nullptr ? folder + test.path : std::string()) << test.title;
        EXPECT_EQ(closed->GetFormat().ToString(), test.format) << test.title;
    }
}
TEST_F(EventFactoryTest, ClosingWithoutSavingOrWithoutProductDocumentNamesNoTarget)
{
    QTemporaryDir const out;
    int32_t const id = OpenDocument(true);
    engine.Documents().Close(id);
    // Two ways of not saving are tried: an empty descriptor, and one with folder and format but
    // without the saving answer. A target alone must not be reported as a saved file.
    for (bool saving : {false, true})
    {
        CDescriptor const close = saving ? SaveInto(out.path().toStdString(), 'TIFF', false) : CDescriptor{};
        std::unique_ptr<CEvent> const event = Create('Cls ', close);
        auto const* closed = dynamic_cast<CDocumentClosedEvent const*>(event.get());
        ASSERT_NE(closed, nullptr);
        EXPECT_EQ(closed->GetDocumentID(), id);
        EXPECT_TRUE(closed->GetPath().isEmpty());
        EXPECT_TRUE(closed->GetFormat().isEmpty());
    }
    // The editor closed a document the list does not hold: no name to save under, and no crash.
    ORV::Core::CDocumentList::Destroy();
    std::unique_ptr<CEvent> const event = Create('Cls ', SaveInto(out.path().toStdString(), 'TIFF', true));
    auto const* closed = dynamic_cast<CDocumentClosedEvent const*>(event.get());
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->GetDocumentID(), 0);
    EXPECT_TRUE(closed->GetPath().isEmpty());
    EXPECT_TRUE(closed->GetFormat().isEmpty());
    // The ID 0 and the empty texts go on to the list, which has to cope with the closing of a
    // document it does not know.
    ORV::Core::CDocumentList::Get()->OnDocumentClosed(closed->GetDocumentID(), closed->GetPath(), closed->GetFormat(), false);
}

TEST_F(EventFactoryTest, SavingACopyIntoAFolderNamesTheCopy)
{
    // Two folders are needed because the name of a copy depends on whether it lands beside the
    // document's own file.
    QTemporaryDir const own;
    QTemporaryDir const other;
    std::string const ownFolder = own.path().toStdString();
    // The editor names a document's file only while it exists.
    QFile file(own.filePath("map.tif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A TIFF copy into the document's own folder gets " copy" before the extension: "map.tif"
    // gives "map copy.tif". In another folder the name stays, and a JPEG gets its own extension,
    // "map.jpg", without the suffix. The title decides the name and not the file, so the last row
    // gives "a..b copy.tif" although the file is "map.tif".
    struct Case
    {
        std::string folder;
        char const* title;
        PIFourCC formatClass;
        std::string path;
    } const cases[] = {
        {ownFolder, "map.tif", 'TIFF', ownFolder + "/map copy.tif"},
        {other.path().toStdString(), "map.tif", 'TIFF', other.path().toStdString() + "/map.tif"},
        {ownFolder, "map.tif", 'JPEG', ownFolder + "/map.jpg"},
        {ownFolder, "map", 'TIFF', ownFolder + "/map copy.tif"},
        {ownFolder, "a/../b.tif", 'TIFF', ownFolder + "/a..b copy.tif"},
    };
    for (Case const& test : cases)
    {
        OpenDocument(true, test.title, ownFolder + "/map.tif");
        CDescriptor save = SaveInto(test.folder, test.formatClass, false);
        save.Put('Cpy ', CValue::Boolean(true));
        std::unique_ptr<CEvent> const event = Create('save', save);
        // The 'Cpy ' flag set above is what asks for a copy, so the result must be the
        // saved-a-copy event.
        auto const* copy = dynamic_cast<CDocumentSavedACopyEvent const*>(event.get());
        ASSERT_NE(copy, nullptr) << test.title;
        EXPECT_EQ(copy->GetPath().ToString(), test.path) << test.title;
        // Closing by the ID taken from the event leaves the next row with its own document alone,
        // although all rows use the same file.
        engine.Documents().Close(copy->GetDocumentID());
    }
    OpenDocument(true, "..", ownFolder + "/map.tif");
    CDescriptor save = SaveInto(ownFolder, 'TIFF', false);
    save.Put('Cpy ', CValue::Boolean(true));
    // Nothing usable is left of the title "..". Saving a copy reports that as an error, whereas
    // closing with save above just names no target.
    EXPECT_THROW(Create('save', save), Common::CException);
}

TEST_F(EventFactoryTest, AFormatGivenAsANumberIsNotImplemented)
{
    CDescriptor save;
    // An integer is a valid descriptor value, but here the format has to be given as an object or
    // a class.
    save.Put('As  ', CValue::Integer(3));
    Common::Photoshop::CPIActionDesc descriptor(Handle(save), false);
    char format[256];
    char extension[256];
    EXPECT_THROW(CEventFactory::GetFormatDescription(descriptor, format, extension), Common::CException);
    save.Put('As  ', CValue::Class('TIFF'));
    Common::Photoshop::CPIActionDesc byClass(Handle(save), false);
    // The caller provides both text buffers and the function fills them. The extension comes back
    // without its dot.
    CEventFactory::GetFormatDescription(byClass, format, extension);
    EXPECT_STREQ(format, "TIFF");
    EXPECT_STREQ(extension, "tif");
}

TEST_F(EventFactoryTest, ABatchWithoutDestinationHasAnEmptyPath)
{
    // An empty descriptor is different from none at all: with a null descriptor the batch code is
    // expected to throw in the table of codes above.
    std::unique_ptr<CEvent> const event = Create('Btch', CDescriptor{});
    auto const* batch = dynamic_cast<CBatchEvent const*>(event.get());
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->GetPath().isEmpty());
}

TEST_F(EventFactoryTest, NewDocumentParametersAreInPixels)
{
    CDescriptor document;
    document.Put('Rslt', CValue::UnitFloat('#Rsl', 300));
    // Points are 1/72 inch, so 720 points at a resolution of 300 give 720 / 72 * 300 = 3000
    // pixels, and the height of 72 points gives 300.
    document.Put('Wdth', CValue::UnitFloat('#Rlt', 720));
    document.Put('Hght', CValue::UnitFloat('#Rlt', 72));
    document.Put('Md  ', CValue::Enumerated('Md  ', 'RGBM'));
    document.Put('Dpth', CValue::Integer(8));
    CDescriptor make;
    make.Put('Nw  ', CValue::Object('Dcmn', document));
    NewDocumentEventParams params;
    GetNewDocumentEventParameters(Handle(make), params);
    EXPECT_DOUBLE_EQ(params.width, 3000.0);
    EXPECT_DOUBLE_EQ(params.height, 300.0);
    EXPECT_EQ(params.depth, 8);
    // The contents stay the same and only the class of the new object changes, so the error comes
    // from making something other than a document.
    make.Put('Nw  ', CValue::Object('Chnl', document));
    EXPECT_THROW(GetNewDocumentEventParameters(Handle(make), params), Common::CException);
}

// Crop rectangles in points follow the document's resolution; a resize or a unit that cannot be
// followed makes the crop unsupported without an error.
TEST_F(EventFactoryTest, CropRectanglesConvertToPixels)
{
    // The resolution of 144 makes one point two pixels, which is why a left edge of 36 points is
    // expected at pixel 72.
    OpenDocument(true, "map.tif", "/Users/a/in/map.tif", 144.0);
    // Builds a crop in which just the unit of the left edge and the target width vary. The other
    // edges are in pixels, and a width or height of 0 asks for no resize.
    auto const crop = [&](PIFourCC leftUnit, double width) {
        CDescriptor rectangle;
        rectangle.Put('Left', CValue::UnitFloat(leftUnit, 36));
        rectangle.Put('Top ', CValue::UnitFloat('#Pxl', 2));
        rectangle.Put('Rght', CValue::UnitFloat('#Pxl', 100));
        rectangle.Put('Btom', CValue::UnitFloat('#Pxl', 50.9));
        CDescriptor descriptor;
        descriptor.Put('T   ', CValue::Object('Rctn', rectangle));
        descriptor.Put('Wdth', CValue::UnitFloat('#Pxl', width));
        descriptor.Put('Hght', CValue::UnitFloat('#Pxl', 0));
        return Create('Crop', descriptor);
    };
    std::unique_ptr<CEvent> const points = crop('#Rlt', 0);
    auto const* event = dynamic_cast<CCropNonPerspectiveEvent const*>(points.get());
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->IsSupported());
    // The fraction of the bottom edge is dropped, so 50.9 becomes 50. The two points are the
    // corners themselves, and QRect counts both as inside.
    EXPECT_EQ(event->GetSourceRectangle(), QRect(QPoint(72, 2), QPoint(100, 50)));
    std::unique_ptr<CEvent> const percent = crop('#Prc', 0);
    // Casting to a reference throws std::bad_cast if the event has another class, so no separate
    // null check is needed.
    EXPECT_FALSE(dynamic_cast<CCropNonPerspectiveEvent const&>(*percent).IsSupported());
    // The edges are all in pixels here, so the target width of 100 is the sole reason for refusing
    // the crop.
    std::unique_ptr<CEvent> const resized = crop('#Pxl', 100);
    EXPECT_FALSE(dynamic_cast<CCropNonPerspectiveEvent const&>(*resized).IsSupported());

    CDescriptor bare;
    // A crop with an angle but no rectangle is still supported, and its source rectangle falls
    // back to two corners at the origin.
    bare.Put('Angl', CValue::UnitFloat('#Ang', 5));
    std::unique_ptr<CEvent> const empty = Create('Crop', bare);
    auto const& whole = dynamic_cast<CCropNonPerspectiveEvent const&>(*empty);
    EXPECT_TRUE(whole.IsSupported());
    EXPECT_DOUBLE_EQ(whole.GetAngle(), 5.0);
    EXPECT_EQ(whole.GetSourceRectangle(), QRect(QPoint(0, 0), QPoint(0, 0)));
    // QRect computes its width as right - left + 1, so equal corners give 1 and not 0. Code that
    // reads this rectangle cannot tell a missing one by an empty width.
    EXPECT_EQ(whole.GetSourceRectangle().width(), 1);
}

TEST_F(EventFactoryTest, MovesInPointsFollowTheResolution)
{
    OpenDocument(true, "map.tif", "/Users/a/in/map.tif", 144.0);
    Host::CReference layer;
    layer.Append(Host::CReference::Part::Enumerated('Lyr ', 'Ordn', 'Trgt'));
    CDescriptor offset;
    offset.Put('Hrzn', CValue::UnitFloat('#Rlt', 36));
    offset.Put('Vrtc', CValue::UnitFloat('#Pxl', -7.9));
    CDescriptor move;
    move.Put('null', CValue::Reference(layer));
    move.Put('T   ', CValue::Object('Ofst', offset));
    std::unique_ptr<CEvent> const event = Create('move', move);
    auto const* moved = dynamic_cast<CMoveLayerEvent const*>(event.get());
    ASSERT_NE(moved, nullptr);
    // 36 points at a resolution of 144 are 36 / 72 * 144 = 72 pixels.
    EXPECT_EQ(moved->GetDX(), 72);
    // The fraction is cut towards zero: -7.9 becomes -7, where rounding down would give -8.
    EXPECT_EQ(moved->GetDY(), -7);
}

// The offset the last mosaicking run left, as the mosaicking step reports it to the events.
Common::CVertex<double> g_lastMosaicOffset(0.0, 0.0);

class GeoEventsTest : public EventFactoryTest
{
protected:
    void SetUp() override
    {
        EventFactoryTest::SetUp();
        // The function reads the global variable at the time of each call, so a test changes the
        // reported offset by assigning to it, without installing the source again.
        CMosaicEvent::SetNWOffsetSource([] { return g_lastMosaicOffset; });
    }

    void TearDown() override
    {
        // The source is static and would otherwise stay installed for later tests. It is taken out
        // before the offset is reset and before the base fixture is torn down.
        CMosaicEvent::SetNWOffsetSource(nullptr);
        g_lastMosaicOffset = Common::CVertex<double>(0.0, 0.0);
        EventFactoryTest::TearDown();
    }
};

TEST_F(GeoEventsTest, AMosaicEventCopiesTheOffsetOfTheLastRun)
{
    // NaN and negative zero are the edge cases of "no offset". Since -0.0 equals 0.0, a pair of
    // zeros counts as none whatever the signs. NaN is unequal to zero, so a pair with one NaN
    // counts as an offset.
    double const nan = std::nan("");
    struct Case
    {
        double x, y;
        bool hasOffset;
    } const cases[] = {{0.0, 0.0, false}, {0.0, -3.0, true}, {-0.0, 0.0, false}, {-0.0, -0.0, false}, {2.5, 0.0, true}, {nan, 0.0, true}, {0.0, nan, true}};
    for (Case const& test : cases)
    {
        g_lastMosaicOffset = Common::CVertex<double>(test.x, test.y);
        std::unique_ptr<CEvent> const event(CEventFactory::Create(0, nullptr, eMosaicEvent));
        auto const* mosaic = dynamic_cast<CMosaicEvent const*>(event.get());
        ASSERT_NE(mosaic, nullptr);
        EXPECT_EQ(mosaic->HasNWOffset(), test.hasOffset) << test.x << ", " << test.y;
        // NaN has to be compared by kind, as it is unequal even to itself. For the same reason the
        // equality check below is left out for those rows.
        EXPECT_EQ(std::isnan(mosaic->GetNWOffset().GetX()), std::isnan(test.x));
        if (!std::isnan(test.x) && !std::isnan(test.y))
        {
            EXPECT_EQ(mosaic->GetNWOffset(), Common::CVertex<double>(test.x, test.y));
        }
    }
    // A later run does not change an event already made.
    g_lastMosaicOffset = Common::CVertex<double>(4.0, 5.0);
    CMosaicEvent const early;
    g_lastMosaicOffset = Common::CVertex<double>(0.0, 0.0);
    // The event was made while the offset was (4, 5), and it keeps that although the global
    // variable is zero again.
    EXPECT_TRUE(early.HasNWOffset());
    // Without a mosaicking step there is no offset.
    CMosaicEvent::SetNWOffsetSource(nullptr);
    // A null source is allowed and must not be called; the event then reports no offset.
    EXPECT_FALSE(CMosaicEvent().HasNWOffset());
}

// Lists the events it hears and also empties the georeference of a GCP event, which lets a test
// see from the event itself whether this handler was reached.
class GeoHeard : public CGeoEventHandler
{
public:
    // std::to_string writes a double with six decimals, so -3 appears as "-3.000000".
    void OnMosaic(CMosaicEvent const& event) override { heard.push_back("mosaic " + std::to_string(event.GetNWOffset().GetY())); }
    void OnGCP(CGCPEvent& event) override
    {
        // The state is written down before the georeference is replaced, so the entry tells what
        // the event carried on arrival.
        heard.push_back(std::string("GCP ") + (event.GetGeoreference().IsValid() ? "valid" : "none"));
        // The handler may change what the event holds.
        event.SetGeoreference(ORV::Core::Geo::CGeoreferenceInfo());
    }

    std::vector<std::string> heard;
};

// Keeps the inherited behaviour of the palette interface throughout. It serves as a handler that
// is not a geo handler.
class PaletteOnly : public CMainPaletteEventHandler
{
};

TEST_F(GeoEventsTest, AGCPEventHandsItsOwnCopyToGeoHandlersOnly)
{
    std::unique_ptr<CEvent> const made(CEventFactory::Create(0, nullptr, eGCPEvent));
    auto* const event = dynamic_cast<CGCPEvent*>(made.get());
    ASSERT_NE(event, nullptr);
    // The factory makes a GCP event without a georeference; whoever asks for the event fills it in
    // later.
    EXPECT_FALSE(event->GetGeoreference().IsValid());

    std::unique_ptr<RezIvur::BMathTransform> const transform(RezIvur::BMathTransform::CreateAffine(2.0, 0.0, 100.0, 0.0, -2.0, 500.0));
    ORV::Core::Geo::CGeoreferenceInfo accepted;
    accepted.SetMathTransform(*transform);
    event->SetGeoreference(accepted);
    // Clearing the caller's object after handing it over shows that the event holds a copy: it
    // must still be valid on the next line.
    accepted.Clear();
    ASSERT_TRUE(event->GetGeoreference().IsValid());
    // The transform gives x = 2 * 1 + 100 = 102 and y = -2 * 1 + 500 = 498.
    EXPECT_EQ(event->GetGeoreference().Page2World(Common::CVertex<double>(1.0, 1.0)), Common::CVertex<double>(102.0, 498.0));

    PaletteOnly palette;
    event->Dispatch(palette);
    // Still valid, so the palette did not receive the event. The geo handler below does receive it
    // and leaves the event empty.
    EXPECT_TRUE(event->GetGeoreference().IsValid());
    GeoHeard document;
    event->Dispatch(document);
    EXPECT_FALSE(event->GetGeoreference().IsValid());

    // The offset has to be set before the event is made, because the event reads it on
    // construction.
    g_lastMosaicOffset = Common::CVertex<double>(0.0, -3.0);
    CMosaicEvent mosaic;
    mosaic.Dispatch(palette);
    mosaic.Dispatch(document);
    // One entry for each event: the calls on the palette have added nothing to the list.
    EXPECT_EQ(document.heard, (std::vector<std::string>{"GCP valid", "mosaic -3.000000"}));
}

} // namespace
