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

constexpr PIFourCC kAny = 0;

using Key = CNotificationShapes::Key;

Key Required(char const* key, PIFourCC type, char const* detail = nullptr)
{
    return Key{key, type, detail, true};
}

Key Optional(char const* key, PIFourCC type, char const* detail = nullptr)
{
    return Key{key, type, detail, false};
}

std::vector<CNotificationShapes::Shape> MakeTable()
{
    PIFourCC const reference = kPITypeObjectReference;
    PIFourCC const unitFloat = kPITypeUnitFloat;
    PIFourCC const boolean = kPITypeBoolean;
    PIFourCC const enumerated = kPITypeEnumerated;
    PIFourCC const object = kPITypeObject;
    PIFourCC const text = kPITypeText;
    return {
        {"Opn ", "open", {Required("null", kPITypeAlias)}},
        {"Mk  ", "new document", {Required("Nw  ", object, "Dcmn")}},
        {"Mk  ", "new document from history state", {Required("null", reference, "Dcmn"), Required("Usng", reference, "HstS"), Optional("Nm  ", text)}},
        {"Mk  ", "new snapshot", {Required("null", reference, "SnpS"), Required("From", reference, "HstS"), Optional("Nm  ", text)}},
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
        {"Rtte", "rotate canvas", {Required("null", reference, "Dcmn"), Required("Angl", unitFloat, "#Ang")}},
        {"Flip", "flip canvas", {Optional("null", reference, "Dcmn"), Required("Axis", enumerated, "Ornt")}},
        {"CnvM", "mode change", {Optional("T   ", kAny), Optional("Dpth", kPITypeInteger), Optional("With", object, "hdrOptions")}},
        {"setd", "set selection", {Required("null", reference, "Chnl"), Required("T   ", kAny), Optional("Fthr", unitFloat, "#Pxl")}},
        {"Invs", "inverse selection", {}},
        {"Dlt ", "delete channel", {Required("null", reference, "Chnl")}},
        {"Dlt ", "delete history state", {Required("null", reference, "HstS")}},
        {"Dlt ", "delete snapshot", {Required("null", reference, "SnpS")}},
        {"Dlt ", "clear selected pixels", {}},
        {"Prge", "purge", {Required("null", enumerated, "PrgI")}},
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
        {"move", "move layer", {Required("null", reference, "Lyr "), Required("T   ", kAny), Optional("Adjs", boolean)}},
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
    };
}

bool IsFourCharacters(char const* text)
{
    return std::strlen(text) == 4;
}

// The class, unit or enumeration type a value carries, compared with the shape's detail.
PIFourCC DetailOf(CValue const& value)
{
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
        return value.GetReference().IsEmpty() ? 0 : value.GetReference().First().desiredClass;
    default:
        return 0;
    }
}

bool SameType(PIFourCC expected, PIFourCC actual)
{
    if (expected == kAny || expected == actual)
        return true;
    // Objects are read through both object calls.
    return expected == kPITypeObject && actual == kPITypeGlobalObject;
}

} // namespace

std::vector<CNotificationShapes::Shape> const& CNotificationShapes::All()
{
    static std::vector<Shape> const table = MakeTable();
    return table;
}

CNotificationShapes::Shape const* CNotificationShapes::Find(std::string const& name)
{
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
    if (!IsFourCharacters(text))
        return ids.Add(text);
    return (static_cast<PIFourCC>(static_cast<unsigned char>(text[0])) << 24) | (static_cast<PIFourCC>(static_cast<unsigned char>(text[1])) << 16)
         | (static_cast<PIFourCC>(static_cast<unsigned char>(text[2])) << 8) | static_cast<PIFourCC>(static_cast<unsigned char>(text[3]));
}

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
        if (!SameType(key.type, value->Type()))
            return false;
        if (key.detail != nullptr && DetailOf(*value) != Code(key.detail, ids))
            return false;
    }
    for (std::size_t at = 0; at < descriptor.Count(); ++at)
    {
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
    for (Shape const& shape : All())
        if (Matches(shape, event, descriptor, ids))
            return shape.name;
    return std::string();
}

CDescriptor CNotificationShapes::Example(Shape const& shape, CStringIdTable& ids, bool requiredOnly)
{
    CDescriptor example;
    for (Key const& key : shape.keys)
    {
        if (requiredOnly && !key.required)
            continue;
        PIFourCC const detail = key.detail != nullptr ? Code(key.detail, ids) : 0;
        CValue value;
        switch (key.type)
        {
        case kPITypeAlias:
            value = CValue::Alias("/tmp/example.tif");
            break;
        case kPITypeObjectReference:
        {
            CReference reference;
            reference.Append(CReference::Part::Enumerated(detail != 0 ? detail : PIFourCC(kPIClassDocument), kPIEnumOrdinal, kPIEnumTarget));
            value = CValue::Reference(reference);
            break;
        }
        case kPITypeObject:
            value = CValue::Object(detail != 0 ? detail : 'Objc', CDescriptor{});
            break;
        case kPITypeUnitFloat:
            value = CValue::UnitFloat(detail != 0 ? detail : PIFourCC(kPIUnitPixels), 10.0);
            break;
        case kPITypeEnumerated:
            value = CValue::Enumerated(detail, 'Vl  ');
            break;
        case kPITypeBoolean:
            value = CValue::Boolean(true);
            break;
        case kPITypeInteger:
            value = CValue::Integer(8);
            break;
        case kPITypeText:
            value = CValue::Text("Example");
            break;
        case kPITypeValueList:
            value = CValue::List(CList{});
            break;
        default:
            value = CValue::Class('TIFF');
            break;
        }
        example.Put(Code(key.key, ids), value);
    }
    return example;
}

} // namespace Host
