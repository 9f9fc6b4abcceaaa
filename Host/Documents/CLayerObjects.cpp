/*
 * Answers queries about layers: a reference is turned into a document, then into a stack index,
 * and the layer at that index is written out as descriptor properties. Register hooks Answer into
 * the engine for both layer classes; Answer runs DocumentOf, Resolve and Describe in that order
 * and stops at the first that finds nothing. Index 0 stands for the background throughout, 1 and
 * up for ordinary layers, and CLayerStack::kNone for no match. Nothing here changes the document.
 */
#include "Host/Documents/CLayerObjects.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Documents/CLayerStack.h"
#include "Platform/Photoshop/PICodes.h"

namespace Host
{

namespace
{

constexpr PIFourCC kLayer = 'Lyr ';
constexpr PIFourCC kBackgroundClass = 'BckL';
constexpr PIFourCC kBackgroundKey = 'Bckg';

CDescriptor Rectangle(CPixelRect const& r)
{
    CDescriptor rectangle;
    rectangle.Put('Top ', CValue::UnitFloat(kPIUnitPixels, r.top));
    rectangle.Put('Left', CValue::UnitFloat(kPIUnitPixels, r.left));
    rectangle.Put('Btom', CValue::UnitFloat(kPIUnitPixels, r.bottom));
    rectangle.Put('Rght', CValue::UnitFloat(kPIUnitPixels, r.right));
    return rectangle;
}

CDescriptor Locking(CHostLayer::Locks const& locks, CStringIdTable& ids)
{
    CDescriptor locking;
    locking.Put(ids.Add("protectTransparency"), CValue::Boolean(locks.transparency));
    locking.Put(ids.Add("protectComposite"), CValue::Boolean(locks.composite));
    locking.Put(ids.Add("protectPosition"), CValue::Boolean(locks.position));
    locking.Put(ids.Add("protectAll"), CValue::Boolean(locks.all));
    return locking;
}

// Group markers get their own names; the default covers every other kind, so a new kind is
// reported as content until it gets a case here.
char const* SectionOf(CHostLayer::EKind kind)
{
    switch (kind)
    {
    case CHostLayer::EKind::eGroupStart:
        return "layerSectionStart";
    case CHostLayer::EKind::eGroupEnd:
        return "layerSectionEnd";
    default:
        return "layerSectionContent";
    }
}

// The channels the layer's edits go to: every colour channel while the composite is selected.
CList TargetChannels(CDocumentContent const& content)
{
    // Channel 0 means the composite and widens to the range 1..colour; another value gives a range
    // of one. With three colour planes, 0 lists channels 1, 2, 3, while 2 lists just channel 2.
    CList channels;
    int32_t const colour = CDocumentContent::ColourPlanes(content.mode);
    int32_t const first = content.selectedChannel == 0 ? 1 : content.selectedChannel;
    int32_t const last = content.selectedChannel == 0 ? colour : content.selectedChannel;
    for (int32_t index = first; index <= last; ++index)
    {
        CReference channel;
        channel.Append(CReference::Part::Index('Chnl', static_cast<uint32_t>(index)));
        channels.Append(CValue::Reference(channel));
    }
    return channels;
}

// The presence of a key tells the reader which kind the layer is, so kinds without a case add
// nothing. Apart from text, the values are empty placeholders.
void DescribeKind(CHostLayer const& layer, CStringIdTable& ids, CDescriptor& properties)
{
    switch (layer.kind)
    {
    case CHostLayer::EKind::eText:
    {
        CDescriptor text;
        // The layer's name doubles as its text here.
        text.Put('Txt ', CValue::Text(layer.name));
        properties.Put('Txt ', CValue::Object('TxLr', text));
        break;
    }
    case CHostLayer::EKind::eAdjustment:
        properties.Put('Adjs', CValue::List(CList{}));
        break;
    case CHostLayer::EKind::eVideo:
        properties.Put(ids.Add("videoLayer"), CValue::Object(ids.Add("videoLayer"), CDescriptor{}));
        break;
    case CHostLayer::EKind::e3D:
        properties.Put(ids.Add("layer3D"), CValue::Object(ids.Add("layer3D"), CDescriptor{}));
        break;
    default:
        break;
    }
}

} // namespace

// One answerer serves both classes, since Resolve tells them apart from the reference. The lambda
// holds the engine by reference, so the engine must outlive it.
void CLayerObjects::Register(CHostEngine& engine)
{
    auto const answer = [&engine](CReference const& object, CDescriptor& properties)
    { return Answer(engine, object, properties); };
    engine.RegisterAnswerer(kLayer, answer);
    engine.RegisterAnswerer(kBackgroundClass, answer);
}

// Gives an index that is valid for this content only; a change to the stack can make it stale.
int32_t CLayerObjects::Resolve(CDocumentContent const& content, CReference::Part const& part)
{
    CLayerStack const& layers = content.layers;
    // Has to come before the class test below, which would turn away the background class. The
    // result is 0 just when the document has a background.
    if (part.form == kPIFormProperty && part.property == kBackgroundKey &&
        (part.desiredClass == kBackgroundClass || part.desiredClass == kLayer))
        return layers.HasBackground() ? 0 : CLayerStack::kNone;
    if (part.desiredClass != kLayer)
        return CLayerStack::kNone;
    switch (part.form)
    {
    case kPIFormIndex:
    {
        int32_t const index = static_cast<int32_t>(part.index);
        // The unsigned bound rejects values that would turn negative in the cast: 0x80000000 fails
        // here instead of reaching the stack as a negative index.
        return part.index <= 0x7FFFFFFFu && layers.IsValidIndex(index) ? index : CLayerStack::kNone;
    }
    case kPIFormIdentifier:
        return part.identifier <= 0x7FFFFFFFu ? layers.IndexOfID(static_cast<int32_t>(part.identifier))
                                              : CLayerStack::kNone;
    case kPIFormName:
        // Names need not be unique: the background wins over a layer of the same name, and among
        // layers the lowest index wins.
        if (layers.HasBackground() && part.name == layers.BackgroundName())
            return 0;
        for (int32_t index = 1; index <= layers.Count(); ++index)
            if (layers.At(index)->name == part.name)
                return index;
        return CLayerStack::kNone;
    case kPIFormEnumerated:
        // The target is the one ordinal understood; any other enumerated value resolves to
        // nothing.
        return part.enumType == kPIEnumOrdinal && part.enumValue == kPIEnumTarget ? layers.TargetIndex()
                                                                                  : CLayerStack::kNone;
    default:
        return CLayerStack::kNone;
    }
}

// Reads the part that encloses the layer in the reference. Active() gives a const document, so the
// active one is looked up again by its ID to get a pointer the caller may change.
CHostDocument* CLayerObjects::DocumentOf(CHostEngine& engine, CReference const& object)
{
    CHostDocuments& documents = engine.Documents();
    CReference const container = object.Container();
    CHostDocument const* active = documents.Active();
    // A layer named without an enclosing document belongs to the active one; null when no document
    // is active.
    if (container.IsEmpty() || container.First().desiredClass != kPIClassDocument)
        return active != nullptr ? documents.Find(active->id) : nullptr;
    CReference::Part const& part = container.First();
    switch (part.form)
    {
    case kPIFormIdentifier:
        return documents.Find(static_cast<int32_t>(part.identifier));
    case kPIFormIndex:
    {
        std::vector<int32_t> const ids = documents.IDs();
        // Reference indices start at 1 and the vector at 0, so index 1 picks ids[0]. The lower
        // bound keeps index 0 from wrapping around in the subtraction.
        return part.index >= 1 && part.index <= ids.size() ? documents.Find(ids[part.index - 1]) : nullptr;
    }
    case kPIFormEnumerated:
        return part.enumType == kPIEnumOrdinal && part.enumValue == kPIEnumTarget && active != nullptr
                   ? documents.Find(active->id)
                   : nullptr;
    default:
        return nullptr;
    }
}

// The index must come from Resolve on the same content and not be kNone, as the layer is
// dereferenced unchecked.
void CLayerObjects::Describe(CDocumentContent const& content, int32_t index, CStringIdTable& ids,
                             CDescriptor& properties)
{
    CLayerStack const& layers = content.layers;
    // The background's name, ID and visibility come from the stack itself rather than from a
    // CHostLayer, so it is described apart and returns early with fixed opacity and blend mode.
    if (index == 0)
    {
        properties.Put('Nm  ', CValue::Text(layers.BackgroundName()));
        properties.Put('LyrI', CValue::Integer(layers.BackgroundID()));
        properties.Put('ItmI', CValue::Integer(layers.ItemIndex(0)));
        properties.Put('Vsbl', CValue::Boolean(layers.BackgroundVisible()));
        properties.Put(kBackgroundKey, CValue::Boolean(true));
        properties.Put('Opct', CValue::UnitFloat(kPIUnitPercent, 100.0));
        properties.Put('Md  ', CValue::Enumerated('BlnM', 'Nrml'));
        properties.Put(ids.Add("layerSection"),
                       CValue::Enumerated(ids.Add("layerSectionType"), ids.Add("layerSectionContent")));
        // The background keeps its transparency and its place.
        CHostLayer::Locks locks;
        locks.transparency = true;
        locks.position = true;
        properties.Put(ids.Add("layerLocking"), CValue::Object(ids.Add("layerLocking"), Locking(locks, ids)));
        // The background spans the whole document, so its bounds are those of the content.
        properties.Put(ids.Add("bounds"), CValue::Object('Rctn', Rectangle(content.Bounds())));
        properties.Put(ids.Add("targetChannels"), CValue::List(TargetChannels(content)));
        return;
    }
    CHostLayer const& layer = *layers.At(index);
    properties.Put('Nm  ', CValue::Text(layer.name));
    properties.Put('LyrI', CValue::Integer(layer.id));
    properties.Put('ItmI', CValue::Integer(layers.ItemIndex(index)));
    properties.Put('Vsbl', CValue::Boolean(layer.visible));
    properties.Put(kBackgroundKey, CValue::Boolean(false));
    properties.Put('Opct', CValue::UnitFloat(kPIUnitPercent, layer.opacity));
    // A group's start marker reports 'PssT'; its end marker and all other kinds report 'Nrml'.
    properties.Put(
        'Md  ', CValue::Enumerated('BlnM', layer.kind == CHostLayer::EKind::eGroupStart ? 'PssT' : 'Nrml'));
    properties.Put(ids.Add("layerSection"),
                   CValue::Enumerated(ids.Add("layerSectionType"), ids.Add(SectionOf(layer.kind))));
    properties.Put(ids.Add("layerLocking"),
                   CValue::Object(ids.Add("layerLocking"), Locking(layer.locks, ids)));
    properties.Put(ids.Add("bounds"), CValue::Object('Rctn', Rectangle(layer.Bounds())));
    // Derived from the document's channel selection, so the list is the same whichever layer is
    // asked about.
    properties.Put(ids.Add("targetChannels"), CValue::List(TargetChannels(content)));
    DescribeKind(layer, ids, properties);
    // Both keys are left out for a layer without effects, so a reader must test for them before
    // reading the visibility.
    if (layer.hasEffects)
    {
        properties.Put('Lefx', CValue::Object('Lefx', CDescriptor{}));
        properties.Put('lfxv', CValue::Boolean(layer.effectsVisible));
    }
}

void CLayerObjects::DescribeDocument(CDocumentContent const& content, CDescriptor& properties)
{
    properties.Put('NmbL', CValue::Integer(content.layers.Count()));
}

// On failure the properties are left untouched, since Describe runs after both lookups succeed.
PIResult CLayerObjects::Answer(CHostEngine& engine, CReference const& object, CDescriptor& properties)
{
    CHostDocument* document = DocumentOf(engine, object);
    if (document == nullptr)
        return kPIReferenceNotFound;
    // The shared pointer keeps this content alive while the index found in it is used.
    std::shared_ptr<CDocumentContent const> const content = CDocumentEvents::ContentOf(*document);
    int32_t const index = Resolve(*content, object.First());
    if (index == CLayerStack::kNone)
        return kPIReferenceNotFound;
    Describe(*content, index, engine.StringIds(), properties);
    return kPINoError;
}

} // namespace Host
