/*
 * Checks that an editor event code and its descriptor are turned into the right four-character
 * product code. A table holds the answers for a georeferenced document, and PlainAnswer derives
 * from it the answers for a plain one. Parse sends the example descriptor of a named shape through
 * CEventsTypeParser; the later tests hand small descriptors to that parser, or straight to a
 * narrower one, to pin a single rule. Most comparisons go through CodeText, so that a failure
 * shows readable characters.
 */
#include "EventsFixture.h"

#include "Core/Events/CApplicationEventsTypeParser.h"
#include "Core/Events/CEventsTypeParser.h"
#include "Core/Events/CHistoryPaletteEventsTypeParser.h"
#include "Core/Events/DocumentEvents/CDocumentEventsTypeParser.h"
#include "Host/Documents/CNotificationShapes.h"
#include "Host/Engine/CReference.h"

#include <map>
#include <set>

namespace
{

using namespace ORV::Core::Events;
using Host::CDescriptor;
using Host::CNotificationShapes;
using Host::CReference;
using Host::CValue;

// The two answers differ where an optional key decides the event: 'flip canvas' is FlCn with every
// key but Unkn with the required ones alone.
struct Expected
{
    char const* allKeys;
    char const* requiredOnly;
};

// What each notification the editor sends means to the product while the current document is
// georeferenced, with every key of the shape and with the required ones only.
std::map<std::string, Expected> const& GeoreferencedAnswers()
{
    // Rows are looked up by shape name, so the names must match CNotificationShapes letter for
    // letter. Unkn is an expected answer like the others: a parser that starts to recognise such a
    // shape needs its row changed here.
    static std::map<std::string, Expected> const table = {
        {"open", {"OpnD", "OpnD"}},
        {"new document", {"NewD", "NewD"}},
        {"new document from history state", {"NDCS", "NDCS"}},
        {"new snapshot", {"NSns", "NSns"}},
        {"new channel", {"Unkn", "NwCh"}}, // with 'null' a layer: a layer mask
        {"duplicate document", {"DImg", "DImg"}},
        {"save selection to channel", {"Unkn", "Unkn"}},
        {"select document", {"SltD", "SltD"}},
        {"select history state", {"SHst", "SHst"}},
        {"select snapshot", {"SHst", "SHst"}}, // the current entry is not a snapshot
        {"select channel", {"Unkn", "Unkn"}},
        {"select menu item", {"Unkn", "Unkn"}},
        {"close", {"ClsD", "ClsD"}},
        {"save", {"SavD", "SavD"}},
        {"save a copy", {"SCpy", "SCpy"}},
        {"save as", {"SAsD", "SAsD"}},
        {"image size", {"SzIm", "SzIm"}},
        {"canvas size", {"SzCn", "SzCn"}},
        {"crop to selection", {"CrSl", "CrSl"}},
        {"crop to rectangle", {"CrNP", "CrNP"}},
        {"trim", {"Trim", "Trim"}},
        {"reveal all", {"RvlA", "RvlA"}},
        {"rotate canvas", {"RtCn", "RtCn"}},
        {"flip canvas", {"FlCn", "Unkn"}},
        {"mode change", {"PxDp", "Unkn"}},
        {"set selection", {"Unkn", "Unkn"}}, // 'T   ' a class: none of the selection forms
        {"inverse selection", {"InSl", "InSl"}},
        {"delete channel", {"DlCh", "DlCh"}},
        {"delete history state", {"DlHS", "DlHS"}},
        {"delete snapshot", {"Unkn", "Unkn"}},
        {"clear selected pixels", {"Unkn", "Unkn"}},
        {"purge", {"Unkn", "Unkn"}},
        {"history options", {"Unkn", "Unkn"}},
        {"select layer", {"Unkn", "Unkn"}},
        {"select background layer", {"Unkn", "Unkn"}},
        {"new layer", {"Unkn", "Unkn"}},
        {"new group", {"Unkn", "Unkn"}},
        {"delete layer", {"Unkn", "Unkn"}},
        {"delete background layer", {"Unkn", "Unkn"}},
        {"show", {"Unkn", "Unkn"}},
        {"hide", {"Unkn", "Unkn"}},
        {"set layer", {"Unkn", "Unkn"}},
        {"duplicate layer", {"Unkn", "Unkn"}},
        {"move layer", {"MvLr", "MvLr"}},
        {"transform layer", {"TSRS", "TrRS"}},
        {"merge layers", {"Unkn", "Unkn"}},
        {"flatten image", {"Unkn", "Unkn"}},
        {"rasterize layer", {"Unkn", "Unkn"}},
        {"fill", {"Unkn", "Unkn"}},
        {"apply image", {"Unkn", "Unkn"}},
        {"set target channels", {"Unkn", "Unkn"}},
        {"play action", {"AcPl", "AcPl"}},
        {"batch", {"BTCH", "BTCH"}},
        {"import anti-aliased PICT", {"IAAP", "IAAP"}},
        {"import PICT resource", {"IPCR", "IPCR"}},
        {"split channels", {"SpCh", "SpCh"}},
        {"clear history", {"ClHs", "ClHs"}},
        {"purge histories", {"PrgH", "PrgH"}},
        {"purge all", {"PrgA", "PrgA"}},
        {"revert", {"RvrD", "RvrD"}},
        {"new document from selection", {"DSel", "DSel"}},
        {"new document from channel", {"DFrC", "DFrC"}},
        {"new document from calculations", {"DCal", "DCal"}},
        {"select all", {"SASl", "SASl"}},
        {"deselect", {"RsSl", "RsSl"}},
        {"load selection", {"LNSl", "LNSl"}},
        {"add channel to selection", {"LASl", "LASl"}},
        {"subtract channel from selection", {"LSSl", "LSSl"}},
        {"intersect channel with selection", {"LISl", "LISl"}},
        {"grow selection", {"GrSl", "GrSl"}},
        {"similar selection", {"SiSl", "SiSl"}},
        {"feather selection", {"FzSl", "FzSl"}},
        {"expand selection", {"ExSl", "ExSl"}},
        {"contract selection", {"CoSl", "CoSl"}},
        {"border selection", {"BrSl", "BrSl"}},
        {"smooth selection", {"SmSl", "SmSl"}},
        {"move selection", {"MvSl", "MvSl"}},
        {"transform selection", {"TSRS", "TrRS"}},
        {"flip layer", {"TrFl", "TrFl"}},
        {"rotate layer", {"TrRS", "TrRS"}},
        {"pixel aspect ratio", {"PxAR", "PxAR"}},
        {"fit image", {"FtIm", "FtIm"}},
        {"conditional mode change", {"MdCh", "MdCh"}},
        {"notify", {"Ntfy", "Ntfy"}},
        {"edit in image ready", {"EdIR", "EdIR"}},
        {"contact sheet", {"CSII", "CSII"}},
        {"crop and straighten photos", {"CrSP", "CrSP"}},
        {"picture package", {"PCPg", "PCPg"}},
        {"script", {"ScPl", "ScPl"}},
        {"edit smart object contents", {"SOEC", "SOEC"}},
    };
    return table;
}

// Packs four characters into one number, the first in the highest byte, as the reverse of
// CodeText: "OpnD" becomes 0x4F706E44. The text must hold at least four characters.
uint32_t Code(char const* text)
{
    // Going through unsigned char keeps a character above 0x7F from being sign-extended over its
    // neighbours.
    return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) | (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16)
         | (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) | static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// Without a georeference an edit needs no processing and a History palette change only refreshes
// the palette; application events and colour or conditional mode changes pass unchanged.
uint32_t PlainAnswer(uint32_t georeferenced)
{
    static std::set<uint32_t> const application = {eOpenDocumentEvent, eNewDocumentEvent, eDocumentFromImageEvent, eSelectDocumentsEvent,
        eCloseDocumentEvent, eSaveDocumentEvent, eSaveACopyEvent, eSaveAsDocumentEvent, eActionPlayEvent, eBatchEvent, eImportAntiAliasedPICTEvent,
        eImportPICTResourceEvent, eSplitChannelsEvent, eDocumentFromSelectionEvent, eDocumentFromChannelEvent, eDocumentFromCalculations,
        eDocumentFromLayerEvent, eNotifyEvent, eEditImageReadyEvent, eContractSheetIIEvent, eCropStraightenPhotosEvent, ePicturePackageEvent,
        eScriptPlayEvent, eSmartObjectsEditContents, eColorModeEvent, eConditionalModeChangeEvent};
    // For a plain document 'delete history state' is therefore expected as FDCh instead of DlHS.
    static std::set<uint32_t> const history = {eDeleteHistoryStateEvent, eClearHistory, ePurgeHistoriesEvent, ePurgeAllEvent,
        eSelectHistoryStateEvent, eSelectSnapshotEvent};
    if (application.count(georeferenced) != 0)
        return georeferenced;
    // Whatever is in neither set ends as Unpr, Unkn included: a shape that is unknown with a
    // georeference needs no processing without one.
    return history.count(georeferenced) != 0 ? eFrontDocumentChangedEvent : eUnproceccedEvent;
}

class EventTypeParserTest : public EventsFixture
{
protected:
    // Resolves the event code and the example descriptor against the same string-id table of the
    // engine, so that their ids agree. The fixture owns the handle and frees it in TearDown.
    uint32_t Parse(char const* shapeName, bool requiredOnly)
    {
        CNotificationShapes::Shape const* const shape = CNotificationShapes::Find(shapeName);
        EXPECT_NE(shape, nullptr) << shapeName;
        PIFourCC const event = CNotificationShapes::Code(shape->event, engine.StringIds());
        return CEventsTypeParser::GetEventID(event, Handle(CNotificationShapes::Example(*shape, engine.StringIds(), requiredOnly)));
    }

    CReference Reference(CReference::Part part)
    {
        CReference reference;
        reference.Append(part);
        return reference;
    }
};

// Parses every shape four times: with all keys and with the required ones, for a georeferenced and
// for a plain document. A shape added to CNotificationShapes fails here until it has a row in the
// table.
TEST_F(EventTypeParserTest, EveryNotificationShapeGivesItsProductCode)
{
    auto const& table = GeoreferencedAnswers();
    for (bool georeferenced : {true, false})
    {
        // Drops the product document of the previous round, so that the plain one is alone in the
        // product's list in the second round.
        ORV::Core::CDocumentList::Destroy();
        OpenDocument(georeferenced);
        for (CNotificationShapes::Shape const& shape : CNotificationShapes::All())
        {
            auto const expected = table.find(shape.name);
            ASSERT_NE(expected, table.end()) << "no expectation for " << shape.name;
            for (bool requiredOnly : {false, true})
            {
                uint32_t const code = Code(requiredOnly ? expected->second.requiredOnly : expected->second.allKeys);
                uint32_t const want = georeferenced ? code : PlainAnswer(code);
                EXPECT_EQ(CodeText(Parse(shape.name, requiredOnly)), CodeText(want))
                    << shape.name << (requiredOnly ? " (required keys)" : " (all keys)") << (georeferenced ? ", georeferenced" : ", plain");
            }
        }
    }
}

// No document is opened first, and the parser answers as for a plain one: CrNP becomes Unpr, DlHS
// becomes FDCh and OpnD stays.
TEST_F(EventTypeParserTest, WithoutAnyProductDocumentEditsNeedNoProcessing)
{
    EXPECT_EQ(CodeText(Parse("crop to rectangle", false)), "Unpr");
    EXPECT_EQ(CodeText(Parse("delete history state", false)), "FDCh");
    EXPECT_EQ(CodeText(Parse("open", false)), "OpnD");
    // Without a document even an unrecognised event code needs no processing; once a georeferenced
    // document is current, the same code is reported as Unkn.
    EXPECT_EQ(CodeText(CEventsTypeParser::GetEventID('Zzzz', Handle({}))), "Unpr");
    OpenDocument(true);
    EXPECT_EQ(CodeText(CEventsTypeParser::GetEventID('Zzzz', Handle({}))), "Unkn");
}

// A lone 'Cpy ' key is too little for a copy and yet rules out a plain save, hence Unkn. A
// descriptor without keys is the plain save.
TEST_F(EventTypeParserTest, SaveIsToldApartByItsKeys)
{
    CDescriptor one;
    one.Put('Cpy ', CValue::Boolean(true));
    EXPECT_EQ(CodeText(CApplicationEventsTypeParser::GetApplicationEventID('save', Handle(one))), "Unkn");
    EXPECT_EQ(CodeText(CApplicationEventsTypeParser::GetApplicationEventID('save', Handle({}))), "SavD");
}

// One trailing blank is enough to miss. The second Put replaces the value under the same key, so
// the blank is the only difference between the two calls.
TEST_F(EventTypeParserTest, ImportComparesTheFormatExactly)
{
    CDescriptor import;
    import.Put('Usng', CValue::Text("Anti-aliased PICT "));
    EXPECT_EQ(CodeText(CApplicationEventsTypeParser::GetApplicationEventID('Impr', Handle(import))), "Unkn");
    import.Put('Usng', CValue::Text("Anti-aliased PICT"));
    EXPECT_EQ(CodeText(CApplicationEventsTypeParser::GetApplicationEventID('Impr', Handle(import))), "IAAP");
}

// All keys get the same value, so only the key set can make the answers differ. 'Wdth' with 'Hght'
// gives TrSS, 'Angl' alone TrRS and the mix of 'Wdth' and 'Angl' TSRS, while 'Zzzz' beside 'Wdth'
// turns the answer into TrSl.
TEST_F(EventTypeParserTest, TransformKeySetsChooseTheTransform)
{
    OpenDocument(true);
    struct Case
    {
        std::vector<PIFourCC> keys;
        char const* answer;
    } const cases[] = {
        {{'Ofst', 'Pstn', 'null', 'FTcs'}, "TrRS"}, // passes both the scale and the rotate test
        {{'Wdth', 'Hght'}, "TrSS"},
        {{'Angl'}, "TrRS"},
        {{'Wdth', 'Angl'}, "TSRS"},
        {{'Wdth', 'Zzzz'}, "TrSl"},
    };
    for (Case const& test : cases)
    {
        CDescriptor descriptor;
        for (PIFourCC key : test.keys)
            descriptor.Put(key, CValue::Integer(1));
        EXPECT_EQ(CodeText(CEventsTypeParser::GetEventID('Trnf', Handle(descriptor))), test.answer) << test.answer;
    }
}

// With the same two sizes in place, the class of the object under 'T   ' decides: 'Rctn' gives
// CrNP, 'Pnt ' gives CrPr. Sizes of zero do not matter, and a crop without keys is the crop to the
// selection.
TEST_F(EventTypeParserTest, CropRectangleClassDecidesPerspective)
{
    OpenDocument(true);
    CDescriptor crop;
    crop.Put('Wdth', CValue::UnitFloat('#Pxl', 0));
    crop.Put('Hght', CValue::UnitFloat('#Pxl', 0));
    crop.Put('T   ', CValue::Object('Rctn', CDescriptor{}));
    EXPECT_EQ(CodeText(CEventsTypeParser::GetEventID('Crop', Handle(crop))), "CrNP");
    crop.Put('T   ', CValue::Object('Pnt ', CDescriptor{}));
    EXPECT_EQ(CodeText(CEventsTypeParser::GetEventID('Crop', Handle(crop))), "CrPr");
    EXPECT_EQ(CodeText(CEventsTypeParser::GetEventID('Crop', Handle({}))), "CrSl");
}

// 'Dpth' wins over 'T   ' when both are present. Adding it is the only change between the ClMd and
// the PxDp answer.
TEST_F(EventTypeParserTest, ModeChangeWithBothKeysIsADepthChange)
{
    CDescriptor mode;
    mode.Put('T   ', CValue::Class('Grys'));
    EXPECT_EQ(CodeText(CDocumentEventsTypeParser::GetDocumentEventID('CnvM', Handle(mode))), "ClMd");
    mode.Put('Dpth', CValue::Integer(16));
    EXPECT_EQ(CodeText(CDocumentEventsTypeParser::GetDocumentEventID('CnvM', Handle(mode))), "PxDp");
}

// The document parser is asked directly and needs no open document. A layer class under 'null'
// overrules the 'Chnl' object under 'Nw  ', which is also why the table expects Unkn for 'new
// channel' with all keys.
TEST_F(EventTypeParserTest, NewChannelFromALayerIsNoNewChannel)
{
    CDescriptor make;
    make.Put('Nw  ', CValue::Object('Chnl', CDescriptor{}));
    EXPECT_EQ(CodeText(CDocumentEventsTypeParser::GetDocumentEventID('Mk  ', Handle(make))), "NwCh");
    make.Put('null', CValue::Reference(Reference(CReference::Part::Class('Lyr '))));
    EXPECT_EQ(CodeText(CDocumentEventsTypeParser::GetDocumentEventID('Mk  ', Handle(make))), "Unkn");
}

// Both parsers handle select events, so each has to cope with a descriptor that lacks the target;
// an exception from either would fail the test.
TEST_F(EventTypeParserTest, SelectWithoutTargetIsUnknownWithoutError)
{
    EXPECT_EQ(CodeText(CApplicationEventsTypeParser::GetApplicationEventID('slct', Handle({}))), "Unkn");
    EXPECT_EQ(CodeText(CHistoryPaletteEventsTypeParser::GetHistoryPaletteEventID('slct', Handle({}))), "Unkn");
}

// When 'Usng' holds a reference, the parser must not give up at the object test but look at what
// is referred to: property 'fsel' of 'Chnl' gives DSel.
TEST_F(EventTypeParserTest, MakeWhoseUsingIsNoObjectGoesOnToTheReferenceTests)
{
    CDescriptor make;
    make.Put('Usng', CValue::Reference(Reference(CReference::Part::Property('Chnl', 'fsel'))));
    EXPECT_EQ(CodeText(CApplicationEventsTypeParser::GetApplicationEventID('Mk  ', Handle(make))), "DSel");
    // Removed so that DFrL can come only from the class reference under 'null'.
    make.Erase('Usng');
    make.Put('null', CValue::Reference(Reference(CReference::Part::Class('Dcmn'))));
    EXPECT_EQ(CodeText(CApplicationEventsTypeParser::GetApplicationEventID('Mk  ', Handle(make))), "DFrL");
}

// The row at index kPSEventIDCount lies just past the counted ones and has a null name as end
// mark, so it must stay last. Adding an event code means raising the 89 here.
TEST_F(EventTypeParserTest, DescriptionsComeFromTheCodeTable)
{
    EXPECT_EQ(CEventsTypeParser::GetPSEventDescription(ePurgeAllEvent).ToString(), "ePurgeAllEvent");
    EXPECT_EQ(CEventsTypeParser::GetPSEventDescription(static_cast<EPSEventID>(ORV::Core::Events::FourCharCode("UnEK"))).ToString(), "");
    EXPECT_EQ(kPSEventIDCount, 89);
    EXPECT_EQ(PSEventIDDescriptionArray[kPSEventIDCount].name, nullptr);
    std::set<uint32_t> codes;
    // insert reports false for a value already in the set, so two rows sharing a code fail with
    // the name of the second.
    for (int row = 0; row < kPSEventIDCount; ++row)
        EXPECT_TRUE(codes.insert(PSEventIDDescriptionArray[row].value).second) << PSEventIDDescriptionArray[row].name;
}

} // namespace
