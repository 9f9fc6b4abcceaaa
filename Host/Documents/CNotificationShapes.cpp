/*
 * Describes the events that notifiers receive as a table of shapes, each an event with the keys
 * its descriptor may hold, and uses that table in two directions. Classify walks it in order and
 * names the first shape that Matches accepts, while Example builds a sample descriptor from a
 * shape, which Find can look up by name. Events, keys and classes are written as text in the table
 * and turned into codes by Code at each use, through the caller's string ID table. The same ID
 * table should therefore serve both the descriptor and the lookup.
 */
#include "Host/Documents/CNotificationShapes.h"

#include "Host/Engine/CList.h"
#include "Host/Engine/CReference.h"
#include "Platform/Photoshop/PICodes.h"

#include <cstring>
#include <optional>

namespace Host
{

namespace
{

// As a key's type this lets a value of any type through SameType; Example has to choose a type
// itself and falls to its default case.
constexpr PIFourCC kAny = 0;

using Key = CNotificationShapes::Key;

// The detail is the class, unit or enumeration type the value must carry; null leaves it
// unchecked. The form only steers Example and is never compared by Matches, so two shapes that
// differ in form alone look the same to Classify.
Key Required(char const* key, PIFourCC type, char const* detail = nullptr, char const* form = nullptr)
{
    return Key{key, type, detail, true, form};
}

// An optional key may be missing, but when it is there its type and detail must fit just as for a
// required one.
Key Optional(char const* key, PIFourCC type, char const* detail = nullptr, char const* form = nullptr)
{
    return Key{key, type, detail, false, form};
}

// Each row gives the event, the name that Classify returns and the keys. A new row must list every
// key the event can carry, optional ones included, because a single unlisted key makes Matches
// refuse the descriptor. The names also serve as lookup keys for Find, which returns the first row
// of that name, so they have to stay unique.
std::vector<CNotificationShapes::Shape> MakeTable()
{
    PIFourCC const reference = kPITypeObjectReference;
    PIFourCC const unitFloat = kPITypeUnitFloat;
    PIFourCC const boolean = kPITypeBoolean;
    PIFourCC const enumerated = kPITypeEnumerated;
    PIFourCC const object = kPITypeObject;
    PIFourCC const text = kPITypeText;
    // The order of rows matters where two of them accept the same descriptor, since the first one
    // wins. Rows with different key sets stay apart by themselves: a save with 'As  ', 'In  ' and
    // 'Cpy ' is "save a copy", the same without 'Cpy ' is "save as", and an empty one is "save". A
    // row with an empty key list accepts an empty descriptor only.
    return {
        {"Opn ", "open", {Required("null", kPITypeAlias)}},
        {"Mk  ", "new document", {Required("Nw  ", object, "Dcmn")}},
        {"Mk  ", "new document from history state",
         {Required("null", reference, "Dcmn", "class"), Required("Usng", reference, "HstS", "prop:CrnH"), Optional("Nm  ", text)}},
        {"Mk  ", "new snapshot", {Required("null", reference, "SnpS", "class"), Required("From", reference, "HstS", "prop:CrnH"), Optional("Nm  ", text)}},
        {"Mk  ", "new channel", {Required("Nw  ", object, "Chnl"), Optional("null", reference, "Lyr ")}},
        {"Dplc", "duplicate document", {Required("null", reference, "Dcmn"), Optional("Nm  ", text)}},
        {"Dplc", "save selection to channel", {Required("null", reference, "Chnl"), Optional("Nm  ", text)}},
        {"slct", "select document", {Required("null", reference, "Dcmn")}},
        {"slct", "select history state", {Required("null", reference, "HstS")}},
        {"slct", "select snapshot", {Required("null", reference, "SnpS")}},
        {"slct", "select channel", {Required("null", reference, "Chnl")}},
        {"slct", "select menu item", {Required("null", reference, "Mn  ")}},
        {"Cls ", "close", {Optional("Svng", enumerated, "YsN "), Optional("In  ", kPITypeAlias), Optional("As  ", kAny)}},
        {"save", "save", {}},
        {"save", "save a copy", {Required("As  ", kAny), Required("In  ", kPITypeAlias), Required("Cpy ", boolean), Optional("LZWC", boolean)}},
        {"save", "save as", {Required("As  ", kAny), Required("In  ", kPITypeAlias), Optional("LZWC", boolean)}},
        {"ImgS", "image size",
         {Optional("Wdth", unitFloat), Optional("Hght", unitFloat), Optional("Rslt", unitFloat, "#Rsl"), Optional("CnsP", boolean),
          Optional("Intr", enumerated, "Intp")}},
        {"CnvS", "canvas size",
         {Optional("Wdth", unitFloat), Optional("Hght", unitFloat), Optional("Rltv", boolean), Optional("Hrzn", enumerated, "HrzL"),
          Optional("Vrtc", enumerated, "VrtL")}},
        {"Crop", "crop to selection", {}},
        {"Crop", "crop to rectangle",
         {Required("T   ", object, "Rctn"), Optional("Angl", unitFloat, "#Ang"), Optional("Wdth", unitFloat), Optional("Hght", unitFloat),
          Optional("Rslt", unitFloat, "#Rsl")}},
        {"trim", "trim",
         {Optional("trimBasedOn", enumerated, "trimBasedOn"), Optional("Top ", boolean), Optional("Btom", boolean), Optional("Left", boolean),
          Optional("Rght", boolean)}},
        {"RvlA", "reveal all", {}},
        {"Rtte", "rotate canvas", {Required("null", reference, "Dcmn", "enum:Frst"), Required("Angl", unitFloat, "#Ang")}},
        {"Flip", "flip canvas", {Optional("null", reference, "Dcmn", "enum:Frst"), Required("Axis", enumerated, "Ornt")}},
        {"CnvM", "mode change", {Optional("T   ", kAny), Optional("Dpth", kPITypeInteger), Optional("With", object, "hdrOptions")}},
        {"setd", "set selection", {Required("null", reference, "Chnl", "prop:fsel"), Required("T   ", kAny), Optional("Fthr", unitFloat, "#Pxl")}},
        {"Invs", "inverse selection", {}},
        {"Dlt ", "delete channel", {Required("null", reference, "Chnl")}},
        {"Dlt ", "delete history state", {Required("null", reference, "HstS")}},
        {"Dlt ", "delete snapshot", {Required("null", reference, "SnpS")}},
        {"Dlt ", "clear selected pixels", {}},
        {"Prge", "purge", {Required("null", enumerated, "PrgI")}},
        {"setd", "history options", {Required("null", reference, "Prpr", "prop:HstP"), Required("T   ", object, "HstP")}},
        {"slct", "select layer",
         {Required("null", reference, "Lyr "), Optional("selectionModifier", enumerated, "selectionModifierType"), Optional("MkVs", boolean)}},
        {"slct", "select background layer",
         {Required("null", reference, "BckL"), Optional("selectionModifier", enumerated, "selectionModifierType"), Optional("MkVs", boolean)}},
        {"Mk  ", "new layer", {Required("null", reference, "Lyr "), Optional("Usng", object, "Lyr ")}},
        {"Mk  ", "new group", {Required("null", reference, "layerSection"), Optional("Usng", object, "layerSection")}},
        {"Dlt ", "delete layer", {Required("null", reference, "Lyr ")}},
        {"Dlt ", "delete background layer", {Required("null", reference, "BckL")}},
        {"Shw ", "show", {Required("null", kAny)}},
        {"Hd  ", "hide", {Required("null", kAny)}},
        {"setd", "set layer", {Required("null", reference, "Lyr "), Required("T   ", object, "Lyr ")}},
        {"Dplc", "duplicate layer", {Required("null", reference, "Lyr "), Optional("T   ", reference, "Dcmn"), Optional("Nm  ", text)}},
        {"move", "move layer", {Required("null", reference, "Lyr ", "enum:Trgt"), Required("T   ", kAny), Optional("Adjs", boolean)}},
        {"Trnf", "transform layer",
         {Required("null", reference, "Lyr "), Optional("FTcs", enumerated, "QCSt"), Optional("Pstn", object, "Pnt "), Optional("Ofst", object, "Ofst"),
          Optional("Wdth", unitFloat, "#Prc"), Optional("Hght", unitFloat, "#Prc"), Optional("Angl", unitFloat, "#Ang")}},
        {"MrgL", "merge layers", {}},
        {"FltI", "flatten image", {}},
        {"rasterizeLayer", "rasterize layer", {Required("null", reference, "Lyr ")}},
        {"Fl  ", "fill",
         {Required("Usng", enumerated, "FlCn"), Optional("Clr ", object), Optional("Opct", unitFloat, "#Prc"), Optional("Md  ", enumerated, "BlnM")}},
        {"AppI", "apply image", {Required("With", object, "Clcl")}},
        // The host layer sets the target channels by playing the layer's whole fetched descriptor.
        {"setd", "set target channels",
         {Required("targetChannels", kPITypeValueList), Optional("Nm  ", text), Optional("LyrI", kPITypeInteger), Optional("ItmI", kPITypeInteger),
          Optional("Vsbl", boolean), Optional("Bckg", boolean), Optional("Opct", unitFloat, "#Prc"), Optional("Md  ", enumerated, "BlnM"),
          Optional("layerSection", enumerated, "layerSectionType"), Optional("layerLocking", object, "layerLocking"), Optional("bounds", object),
          Optional("Txt ", object), Optional("Adjs", kPITypeValueList), Optional("videoLayer", object), Optional("layer3D", object),
          Optional("Lefx", object), Optional("lfxv", boolean)}},
        // Shapes the product's parsers tell apart by their values. The executors send the purges of
        // the histories or of everything, select all, deselect and loading a channel as the
        // selection (each also matches a broader shape above, which Classify names first), and the
        // launch's 'Ntfy'; the others stand for commands the editor's model does not perform and
        // reach the notifiers through the notify step of a script.
        {"Ply ", "play action", {Required("null", reference, "Actn")}},
        {"Btch", "batch", {Optional("T   ", kPITypeAlias)}},
        {"Impr", "import anti-aliased PICT", {Required("Usng", text, nullptr, "Anti-aliased PICT")}},
        {"Impr", "import PICT resource", {Required("Usng", text, nullptr, "PICT Resource")}},
        {"SplC", "split channels", {}},
        {"Cler", "clear history", {}},
        {"Prge", "purge histories", {Required("null", enumerated, "PrgI", "Hsty")}},
        {"Prge", "purge all", {Required("null", enumerated, "PrgI", "Al  ")}},
        {"Rvrt", "revert", {}},
        {"Mk  ", "new document from selection", {Required("Usng", reference, "Chnl", "prop:fsel")}},
        {"Mk  ", "new document from channel", {Required("Usng", reference, "Chnl", "enum:Trgt")}},
        {"Mk  ", "new document from calculations", {Required("Usng", object, "Clcl")}},
        {"setd", "select all", {Required("null", reference, "Chnl", "prop:fsel"), Required("T   ", enumerated, "Ordn", "Al  ")}},
        {"setd", "deselect", {Required("null", reference, "Chnl", "prop:fsel"), Required("T   ", enumerated, "Ordn", "None")}},
        {"setd", "load selection", {Required("null", reference, "Chnl", "prop:fsel"), Required("T   ", reference, "Chnl", "name")}},
        {"Add ", "add channel to selection", {Required("null", reference, "Chnl", "name"), Required("T   ", reference, "Chnl", "prop:fsel")}},
        {"Sbtr", "subtract channel from selection", {Required("null", reference, "Chnl", "name"), Required("From", reference, "Chnl", "prop:fsel")}},
        {"Intr", "intersect channel with selection", {Required("null", reference, "Chnl", "name"), Required("With", reference, "Chnl", "prop:fsel")}},
        {"Grow", "grow selection", {Required("null", reference, "Chnl", "prop:fsel"), Optional("Tlrn", kPITypeInteger)}},
        {"Smlr", "similar selection", {Required("null", reference, "Chnl", "prop:fsel"), Optional("Tlrn", kPITypeInteger)}},
        {"Fthr", "feather selection", {Optional("Rds ", unitFloat, "#Pxl")}},
        {"Expn", "expand selection", {Optional("By  ", unitFloat, "#Pxl")}},
        {"Cntc", "contract selection", {Optional("By  ", unitFloat, "#Pxl")}},
        {"Brdr", "border selection", {Optional("Wdth", unitFloat, "#Pxl")}},
        {"Smth", "smooth selection", {Optional("Rds ", unitFloat, "#Pxl")}},
        {"move", "move selection", {Required("null", reference, "Chnl", "prop:fsel"), Required("T   ", object, "Ofst")}},
        {"Trnf", "transform selection",
         {Required("null", reference, "Chnl", "prop:fsel"), Optional("FTcs", enumerated, "QCSt"), Optional("Ofst", object, "Ofst"),
          Optional("Wdth", unitFloat, "#Prc"), Optional("Hght", unitFloat, "#Prc"), Optional("Angl", unitFloat, "#Ang")}},
        {"Flip", "flip layer", {Required("null", reference, "Lyr ", "enum:Trgt"), Required("Axis", enumerated, "Ornt")}},
        {"Rtte", "rotate layer", {Required("null", reference, "Lyr ", "enum:Trgt"), Required("Angl", unitFloat, "#Ang")}},
        {"setd", "pixel aspect ratio", {Required("null", reference, "Dcmn", "prop:pixelScaleFactor"), Required("T   ", object, "pixelScaleFactor")}},
        {"3caa3434-cb67-11d1-bc43-0060b0a13dc4", "fit image", {Optional("Wdth", unitFloat, "#Pxl"), Optional("Hght", unitFloat, "#Pxl")}},
        {"8cba8cd6-cb66-11d1-bc43-0060b0a13dc4", "conditional mode change", {Optional("T   ", kAny)}},
        {"Ntfy", "notify", {Required("What", enumerated, "Ntfy", "FrId")}},
        {"editInImageReady", "edit in image ready", {}},
        {"0B71D221-F8CE-11d2-B21B-0008C75B322C", "contact sheet", {}},
        {"CropPhotosAuto0001", "crop and straighten photos", {}},
        {"4C1ABF40-DD82-11d2-B20F-0008C75B322C", "picture package", {}},
        {"AdobeScriptAutomation Scripts", "script", {Optional("jsCt", text)}},
        {"placedLayerEditContents", "edit smart object contents", {}},
    };
}

bool HasPrefix(char const* text, char const* prefix)
{
    // A text shorter than the prefix fails at its terminator, so nothing is read past its end.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsFourCharacters(char const* text)
{
    // Trailing spaces count, so a code such as "Lyr " must be written with its padding to be taken
    // as four characters.
    return std::strlen(text) == 4;
}

// The class, unit or enumeration type a value carries, compared with the shape's detail.
PIFourCC DetailOf(CValue const& value)
{
    // Values of the remaining types, such as texts, numbers and lists, carry no such code and give
    // 0. A key of one of these types should therefore have no detail in the table.
    switch (value.Type())
    {
    case kPITypeObject:
    case kPITypeGlobalObject:
    case kPITypeClass:
    case kPITypeGlobalClass:
        return value.GetClass();
    case kPITypeUnitFloat:
        return value.GetUnit();
    case kPITypeEnumerated:
        return value.GetEnumType();
    case kPITypeObjectReference:
        // Only the class of the first part is looked at; further parts of the reference do not
        // affect the match. An empty reference has no first part to ask and gives 0.
        return value.GetReference().IsEmpty() ? 0 : value.GetReference().First().desiredClass;
    default:
        return 0;
    }
}

bool SameType(PIFourCC expected, PIFourCC actual)
{
    // The order of the arguments matters: the wildcard and the widening below apply to the
    // expected type only.
    if (expected == kAny || expected == actual)
        return true;
    // Objects are read through both object calls.
    return expected == kPITypeObject && actual == kPITypeGlobalObject;
}

// The first part of an example reference in the key's form.
CReference ExampleReference(PIFourCC cls, char const* form, CStringIdTable& ids)
{
    // Without a form the reference means the current target of the class. "enum:Frst" names the
    // ordinal Frst, "prop:fsel" the property fsel, and "class" the bare class; any other form,
    // such as "name", gives a reference by name. Both prefixes are five characters long, which is
    // why the code is read from form + 5.
    CReference reference;
    if (form == nullptr)
        reference.Append(CReference::Part::Enumerated(cls, kPIEnumOrdinal, kPIEnumTarget));
    else if (HasPrefix(form, "enum:"))
        reference.Append(CReference::Part::Enumerated(cls, kPIEnumOrdinal, CNotificationShapes::Code(form + 5, ids)));
    else if (HasPrefix(form, "prop:"))
        reference.Append(CReference::Part::Property(cls, CNotificationShapes::Code(form + 5, ids)));
    else if (std::strcmp(form, "class") == 0)
        reference.Append(CReference::Part::Class(cls));
    else
        reference.Append(CReference::Part::Name(cls, "Example"));
    return reference;
}

} // namespace

std::vector<CNotificationShapes::Shape> const& CNotificationShapes::All()
{
    // Built on the first call and kept until the program ends, so the pointers that Find returns
    // stay valid and can be held by callers.
    static std::vector<Shape> const table = MakeTable();
    return table;
}

CNotificationShapes::Shape const* CNotificationShapes::Find(std::string const& name)
{
    // The comparison is exact, including case and spaces.
    for (Shape const& shape : All())
        if (name == shape.name)
            return &shape;
    return nullptr;
}

PIFourCC CNotificationShapes::Code(char const* text, CStringIdTable& ids)
{
    // A string ID the editor knows wins over four characters: "trim" is a string ID.
    if (std::optional<PIFourCC> const known = ids.TypeId(text))
        return *known;
    // A text that is neither known nor four characters long is registered, so a mere lookup can
    // add entries to the ID table. This is how events named by long strings get a code to compare.
    if (!IsFourCharacters(text))
        return ids.Add(text);
    // The first character goes into the highest byte: "Lyr " becomes 0x4C797220. The step through
    // unsigned char keeps a character above 127 from spreading its sign bit over the bytes before
    // it.
    return (static_cast<PIFourCC>(static_cast<unsigned char>(text[0])) << 24) | (static_cast<PIFourCC>(static_cast<unsigned char>(text[1])) << 16)
         | (static_cast<PIFourCC>(static_cast<unsigned char>(text[2])) << 8) | static_cast<PIFourCC>(static_cast<unsigned char>(text[3]));
}

// A descriptor fits when the event is the same, every required key is there, every listed key that
// is present has the right type and detail, and no other key occurs. The first loop goes from the
// shape to the descriptor, the second from the descriptor to the shape; both are needed, as the
// first cannot notice extra keys.
bool CNotificationShapes::Matches(Shape const& shape, PIFourCC event, CDescriptor const& descriptor, CStringIdTable& ids)
{
    if (Code(shape.event, ids) != event)
        return false;
    for (Key const& key : shape.keys)
    {
        CValue const* value = descriptor.Find(Code(key.key, ids));
        if (value == nullptr)
        {
            if (key.required)
                return false;
            continue;
        }
        // The type is checked before the detail so that DetailOf reads a value of the expected
        // kind. For a key of any type it is DetailOf that sorts out the kinds.
        if (!SameType(key.type, value->Type()))
            return false;
        // For instance, 'Rslt' in "image size" must be in the unit '#Rsl', while 'Wdth' has no
        // detail there and may come in any unit.
        if (key.detail != nullptr && DetailOf(*value) != Code(key.detail, ids))
            return false;
    }
    for (std::size_t at = 0; at < descriptor.Count(); ++at)
    {
        // One unlisted key is enough to refuse the shape: 'Crop' with a 'T   ' key is not "crop to
        // selection", whose list is empty, and goes on to "crop to rectangle".
        bool listed = false;
        for (Key const& key : shape.keys)
            listed = listed || Code(key.key, ids) == descriptor.KeyAt(at);
        if (!listed)
            return false;
    }
    return true;
}

std::string CNotificationShapes::Classify(PIFourCC event, CDescriptor const& descriptor, CStringIdTable& ids)
{
    // The first fit is returned even when a later row describes the event more closely. A deselect
    // satisfies "set selection", where 'T   ' may be anything, and is named so; "deselect" itself
    // can still be reached through Find.
    for (Shape const& shape : All())
        if (Matches(shape, event, descriptor, ids))
            return shape.name;
    // An empty name means that no shape fits; it is an ordinary result, not an error.
    return std::string();
}

// Values are picked from the key's type and detail, the two things Matches looks at, and refined
// by the form where there is one. With requiredOnly the optional keys are left out, which gives
// the smallest descriptor of the shape.
CDescriptor CNotificationShapes::Example(Shape const& shape, CStringIdTable& ids, bool requiredOnly)
{
    CDescriptor example;
    for (Key const& key : shape.keys)
    {
        if (requiredOnly && !key.required)
            continue;
        // 0 marks a key without detail; the cases below then put in a default class or unit where
        // one is needed.
        PIFourCC const detail = key.detail != nullptr ? Code(key.detail, ids) : 0;
        CValue value;
        switch (key.type)
        {
        case kPITypeAlias:
            value = CValue::Alias("/tmp/example.tif");
            break;
        case kPITypeObjectReference:
            value = CValue::Reference(ExampleReference(detail != 0 ? detail : PIFourCC(kPIClassDocument), key.form, ids));
            break;
        case kPITypeObject:
            // The object gets its class but no contents, since the table does not describe what is
            // inside an object. Code that reads the inner keys will not find them in an example.
            value = CValue::Object(detail != 0 ? detail : 'Objc', CDescriptor{});
            break;
        case kPITypeUnitFloat:
            // The number is the same for every unit, so an angle comes out as 10 in '#Ang' and a
            // width without detail as 10 pixels.
            value = CValue::UnitFloat(detail != 0 ? detail : PIFourCC(kPIUnitPixels), 10.0);
            break;
        case kPITypeEnumerated:
            // For an enumeration the form is the value itself: "purge histories" gives Hsty of the
            // type PrgI. Without a form a placeholder value is used, which still matches because
            // only the enumeration type is compared.
            value = CValue::Enumerated(detail, key.form != nullptr ? Code(key.form, ids) : PIFourCC('Vl  '));
            break;
        case kPITypeBoolean:
            value = CValue::Boolean(true);
            break;
        case kPITypeInteger:
            value = CValue::Integer(8);
            break;
        case kPITypeText:
            // For a text the form is taken literally and not turned into a code, as with "PICT
            // Resource".
            value = CValue::Text(key.form != nullptr ? key.form : "Example");
            break;
        case kPITypeValueList:
            value = CValue::List(CList{});
            break;
        // Reached by keys of any type, such as 'As  ' in the save shapes; a class is as good as
        // any other value for Matches.
        default:
            value = CValue::Class('TIFF');
            break;
        }
        example.Put(Code(key.key, ids), value);
    }
    return example;
}

} // namespace Host
