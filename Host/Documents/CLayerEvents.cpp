/*
 * Carries out layer events on documents: selecting, making, deleting, showing, locking, moving,
 * transforming, merging, filling and duplicating. An executor finds its document from the
 * descriptor's reference or takes the active one, then hands a change to Edit, which runs it on a
 * copy of the content and commits the copy unless the change returns an error. An empty Outcome
 * passes the event to the executor registered before, so Register has to run after the executors
 * it falls back on. Index 0 is the background and 1 to Count() are the layers from bottom to top.
 * Indexes shift with inserts and removals, so code that needs a layer afterwards keeps its ID.
 */
#include "Host/Documents/CLayerEvents.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Documents/CLayerObjects.h"
#include "Host/Documents/CLayerPixels.h"
#include "Host/Pixels/CPixelUnits.h"
#include "Host/Documents/CSelectionEvents.h"
#include "Host/Documents/CPixelLimits.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Host
{

namespace
{

constexpr PIFourCC kLayer = 'Lyr ';
// Stands for "no such layer", both where an index is resolved and, in Reorder, where an anchor ID
// is missing.
constexpr int32_t kNone = CLayerStack::kNone;
// A layer that is locked, or a change the kind of layer does not allow.
constexpr PIResult kNotAllowed = kPIInvalidEventParameters;

using Outcome = std::optional<PIResult>;
using LayerExecutor = std::function<Outcome(CPlayContext&)>;

// A missing key, a value of another type and an empty reference all give null, so callers can use
// First() on the result without a further check. The pointer leads into the descriptor and must
// not outlive it.
CReference const* ReferenceOf(CDescriptor const& descriptor, PIFourCC key)
{
    CValue const* value = descriptor.Find(key);
    if (value == nullptr || value->Type() != kPITypeObjectReference || value->GetReference().IsEmpty())
        return nullptr;
    return &value->GetReference();
}

bool NamesLayer(CReference const& reference)
{
    // The property form counts only when it asks for the background property; a reference to some
    // other property of a layer gives false, and executors such as Set then leave the event to the
    // earlier executor. Other forms are judged by their class alone.
    CReference::Part const& part = reference.First();
    if (part.form == kPIFormProperty)
        return part.property == 'Bckg' && (part.desiredClass == 'BckL' || part.desiredClass == kLayer);
    return part.desiredClass == kLayer;
}

bool IsTargetPart(CReference::Part const& part)
{
    // The class is not looked at here; LayersActedOn tests it as well before it takes the whole
    // selection.
    return part.form == kPIFormEnumerated && part.enumType == kPIEnumOrdinal &&
           part.enumValue == kPIEnumTarget;
}

CHostDocument* ActiveDocument(CHostEngine& engine)
{
    // Active() gives read access only, so the document is looked up again by its ID to get a
    // pointer that can be edited.
    CHostDocument const* active = engine.Documents().Active();
    return active != nullptr ? engine.Documents().Find(active->id) : nullptr;
}

// Runs a change of a document's content: an empty state name leaves the History as it is.
template <typename Change> PIResult Edit(CHostDocument& document, Change change)
{
    // The change works on a copy, so it may fail halfway through a list of layers and the document
    // still keeps its former content.
    CDocumentContent content = *CDocumentEvents::ContentOf(document);
    std::string state;
    // Any result other than kPINoError ends here, before the commit, and the altered copy is
    // dropped.
    if (PIResult code = change(content, state))
        return code;
    // The content is replaced as a whole by a new shared constant object. Code that still holds
    // the pointer from ContentOf goes on reading the content as it was before the edit.
    CDocumentEvents::CommitEdit(document, std::make_shared<CDocumentContent const>(std::move(content)), state);
    return kPINoError;
}

// The layers a reference acts on: every selected layer for the target, else the one named.
std::vector<int32_t> LayersActedOn(CDocumentContent const& content, CReference const& reference)
{
    // Callers rely on ascending order: they take front() as the lowest layer and remove from the
    // back. They also test for an empty result, which stands for a reference that found nothing.
    if (IsTargetPart(reference.First()) && reference.First().desiredClass == kLayer)
        return content.layers.SelectedIndexes();
    int32_t const index = CLayerObjects::Resolve(content, reference.First());
    return index == kNone ? std::vector<int32_t>{} : std::vector<int32_t>{index};
}

bool IsPositionLocked(CHostLayer const& layer)
{
    // The lock on everything implies this one, so both flags have to be asked.
    return layer.locks.position || layer.locks.all;
}

bool IsPixelLocked(CHostLayer const& layer)
{
    // The transparency lock is not part of this test, since painting is still allowed under it;
    // Fill looks at that lock separately.
    return layer.locks.composite || layer.locks.all;
}

int32_t ColourPlanesOf(CDocumentContent const& content)
{
    // In a layer's own pixels the planes below this number hold colour and the plane at this
    // number holds the transparency. With three colour planes these are 0 to 2 and 3.
    return CDocumentContent::ColourPlanes(content.mode);
}

// ---- select ----

Outcome Select(CPlayContext& context)
{
    CReference const* named = ReferenceOf(context.Descriptor(), 'null');
    // A reference to something other than a layer may belong to the executor registered earlier,
    // so this is no error.
    if (named == nullptr || !NamesLayer(*named))
        return std::nullopt;
    CHostEngine& engine = context.Engine();
    CHostDocument* document = CLayerObjects::DocumentOf(engine, *named);
    if (document == nullptr)
        return kPIReferenceNotFound;
    // A missing modifier, or one of another type, stays 0 and leads to the plain selection in the
    // last branch below.
    PIFourCC modifier = 0;
    if (CValue const* value = context.Descriptor().Find(engine.StringIds().Add("selectionModifier"));
        value != nullptr && value->Type() == kPITypeEnumerated)
        modifier = value->GetEnumValue();
    CValue const* visible = context.Descriptor().Find('MkVs');
    bool const makeVisible = visible != nullptr && visible->Type() == kPITypeBoolean && visible->GetBoolean();
    PIFourCC const add = engine.StringIds().Add("addToSelection");
    PIFourCC const addRun = engine.StringIds().Add("addToSelectionContinuous");
    // The change leaves the state name empty, so selecting a layer adds nothing to the History,
    // even when it also makes the layer visible.
    return Edit(*document,
                [&](CDocumentContent& content, std::string&) -> PIResult
                {
                    // The index is resolved in the copy being edited, so it fits the stack that
                    // the next lines change.
                    int32_t const index = CLayerObjects::Resolve(content, named->First());
                    if (index == kNone)
                        return kPIReferenceNotFound;
                    if (modifier == add)
                        content.layers.AddToSelection(index);
                    else if (modifier == addRun)
                        content.layers.AddRangeToSelection(index);
                    else
                        content.layers.Select(index);
                    // A layer selected is targeted with its colour channels, not an alpha channel.
                    content.selectedChannel = 0;
                    // The background is not one of the stack's layer objects; the stack keeps its
                    // visibility itself, hence the separate call for index 0.
                    if (makeVisible && index == 0)
                        content.layers.SetBackgroundVisible(true);
                    else if (makeVisible)
                        content.layers.At(index)->visible = true;
                    return kPINoError;
                });
}

// ---- make ----

Outcome Make(CPlayContext& context)
{
    CReference const* named = ReferenceOf(context.Descriptor(), 'null');
    // Only a bare class asks for a new object; other reference forms, and classes other than layer
    // and group, go on to the earlier executor.
    if (named == nullptr || named->First().form != kPIFormClass)
        return std::nullopt;
    CHostEngine& engine = context.Engine();
    PIFourCC const cls = named->First().desiredClass;
    bool const group = cls == engine.StringIds().Add("layerSection");
    if (cls != kLayer && !group)
        return std::nullopt;
    // A bare class names no document, so the new layer goes into the active one.
    CHostDocument* document = ActiveDocument(engine);
    if (document == nullptr)
        return kPIReferenceNotFound;
    std::string name;
    // The name is optional. Without a 'Usng' object, or without text in it, the string stays empty
    // and the stack supplies a fresh name below.
    if (CValue const* using_ = context.Descriptor().Find('Usng'); using_ != nullptr && using_->IsObject())
        if (CValue const* given = using_->GetObject().Find('Nm  ');
            given != nullptr && given->Type() == kPITypeText)
            name = given->GetText();
    return Edit(*document,
                [&](CDocumentContent& content, std::string& state) -> PIResult
                {
                    CLayerStack& layers = content.layers;
                    // The new layer goes directly above the target: target 3 gives index 4. The
                    // max covers a stack without a target, which is treated like the background
                    // and gives index 1, the lowest place for a layer.
                    int32_t const above = std::max(layers.TargetIndex(), 0) + 1;
                    if (!group)
                    {
                        CHostLayer layer;
                        layer.name = name.empty() ? layers.NewLayerName() : name;
                        int32_t const id = layers.Insert(above, std::move(layer));
                        // Insert returns an ID while Select takes an index, so the ID is turned
                        // back into the place the layer now has.
                        layers.Select(layers.IndexOfID(id));
                        state = "New Layer";
                        return kPINoError;
                    }
                    // A group is a pair of entries in the stack, with its members between them.
                    // The end marker lies below the start: with target 3 the end goes to index 4
                    // and the start to 5, and a layer later inserted at 5 is inside the group.
                    CHostLayer end;
                    end.kind = CHostLayer::EKind::eGroupEnd;
                    end.name = CHostLayer::kGroupEndName;
                    end.visible = false;
                    layers.Insert(above, std::move(end));
                    CHostLayer start;
                    start.kind = CHostLayer::EKind::eGroupStart;
                    start.name = name.empty() ? layers.NewGroupName() : name;
                    int32_t const id = layers.Insert(above + 1, std::move(start));
                    // The start entry stands for the group, so it becomes the target and not the
                    // hidden end marker.
                    layers.Select(layers.IndexOfID(id));
                    state = "New Group";
                    return kPINoError;
                });
}

// ---- delete ----

PIResult DeleteLayers(CDocumentContent& content, std::vector<int32_t> const& indexes, std::string& state)
{
    CLayerStack& layers = content.layers;
    if (indexes.empty())
        return kPIReferenceNotFound;
    // The background is not part of Count() and is added by hand. With a background and two
    // layers, deleting two leaves one and is allowed; deleting all three gives 0 and is refused.
    int32_t const remaining =
        layers.Count() + (layers.HasBackground() ? 1 : 0) - static_cast<int32_t>(indexes.size());
    if (remaining < 1)
        return kNotAllowed; // a document keeps at least one layer
    int32_t const lowest = indexes.front();
    // Removal runs from the top down, so the indexes still to be handled keep their meaning. Going
    // upwards, removing layer 2 would turn layer 3 into layer 2 before its turn came.
    for (auto at = indexes.rbegin(); at != indexes.rend(); ++at)
    {
        if (*at == 0)
            layers.DropBackground();
        else
            layers.Remove(*at);
    }
    // The layer that came below the lowest deleted one becomes the target (the bottom one else).
    int32_t next = std::clamp(lowest - 1, layers.HasBackground() ? 0 : 1, std::max(layers.Count(), 1));
    if (lowest == 0)
        next = 1;
    // Deleting layers 3 and 5 selects layer 2. Deleting layer 1 selects the background if there is
    // one, else the layer that is now 1. The upper bound is held at 1 or more so that std::clamp
    // never gets a range turned round.
    layers.Select(next);
    state = "Delete Layer";
    return kPINoError;
}

// Serves two requests under one event: with a layer reference it deletes layers, and without a
// reference it clears the selected pixels of the target layer.
Outcome Delete(CPlayContext& context)
{
    CHostEngine& engine = context.Engine();
    CReference const* named = ReferenceOf(context.Descriptor(), 'null');
    if (named == nullptr)
    {
        // The selected pixels of the target layer; the background's go to the document's executor.
        CHostDocument* document = ActiveDocument(engine);
        // Clearing is asked for by a descriptor with no keys at all; anything else without a
        // usable reference is left to the earlier executor.
        if (document == nullptr || context.Descriptor().Count() != 0)
            return std::nullopt;
        std::shared_ptr<CDocumentContent const> const content = CDocumentEvents::ContentOf(*document);
        int32_t const target = content->layers.TargetIndex();
        // Covers both the background and a stack without a target.
        if (target < 1)
            return std::nullopt;
        return Edit(*document,
                    [&](CDocumentContent& c, std::string& state) -> PIResult
                    {
                        CHostLayer& layer = *c.layers.At(target);
                        if (!layer.HasPixels() || IsPixelLocked(layer))
                            return kNotAllowed;
                        // With nothing selected the event succeeds without effect, and the empty
                        // state name keeps it out of the History.
                        if (!c.HasSelection())
                            return kPINoError;
                        CLayerPixels::ClearLayer(c, layer);
                        state = "Clear";
                        return kPINoError;
                    });
    }
    if (!NamesLayer(*named))
        return std::nullopt;
    CHostDocument* document = CLayerObjects::DocumentOf(engine, *named);
    if (document == nullptr)
        return kPIReferenceNotFound;
    // The layers are looked up inside the change, in the same copy they are deleted from.
    return Edit(*document,
                [&](CDocumentContent& content, std::string& state) -> PIResult
                { return DeleteLayers(content, LayersActedOn(content, *named), state); });
}

// ---- show and hide ----

PIResult ShowHide(CPlayContext& context, bool show)
{
    CHostEngine& engine = context.Engine();
    // The key may hold one reference or a list of them. Failures here are returned as errors and
    // not as an empty Outcome, so this event does not reach an executor registered earlier.
    CValue const* list = context.Descriptor().Find('null');
    if (list == nullptr)
        return kPIInvalidEventParameters;
    std::vector<CReference> references;
    if (list->Type() == kPITypeValueList)
    {
        // Entries that are not references are passed over; the event fails only if none is left.
        for (std::size_t at = 0; at < list->GetList().Count(); ++at)
            if (list->GetList().At(at).Type() == kPITypeObjectReference)
                references.push_back(list->GetList().At(at).GetReference());
    }
    else if (list->Type() == kPITypeObjectReference)
        references.push_back(list->GetReference());
    if (references.empty())
        return kPIInvalidEventParameters;
    CHostDocument* document = ActiveDocument(engine);
    if (document == nullptr)
        return kPIReferenceNotFound;
    return Edit(*document,
                [&](CDocumentContent& content, std::string&) -> PIResult
                {
                    // An error for a later reference also undoes what was done for the earlier
                    // ones, as the whole copy is dropped. No state name is set, so showing and
                    // hiding stay out of the History.
                    for (CReference const& reference : references)
                    {
                        // A reference to a layer's effects has the effects as its first part and
                        // the layer as its container. The container then decides which layers are
                        // meant, and the flag changed is that of the effects.
                        bool const effects = reference.First().desiredClass == 'Lefx';
                        CReference const layerReference = effects ? reference.Container() : reference;
                        if (layerReference.IsEmpty() || !NamesLayer(layerReference))
                            return kPIReferenceNotFound;
                        std::vector<int32_t> const indexes = LayersActedOn(content, layerReference);
                        if (indexes.empty())
                            return kPIReferenceNotFound;
                        for (int32_t index : indexes)
                        {
                            if (index == 0)
                            {
                                // The background carries no effects, so there is nothing to show
                                // or hide.
                                if (effects)
                                    return kPIReferenceNotFound;
                                content.layers.SetBackgroundVisible(show);
                                continue;
                            }
                            CHostLayer& layer = *content.layers.At(index);
                            if (!effects)
                                layer.visible = show;
                            else if (!layer.hasEffects)
                                return kPIReferenceNotFound;
                            else
                                layer.effectsVisible = show;
                        }
                    }
                    return kPINoError;
                });
}

// ---- set ----

PIResult SetLayer(CDocumentContent& content, std::vector<int32_t> const& indexes, CDescriptor const& to,
                  CStringIdTable& ids, std::string& state)
{
    if (indexes.empty())
        return kPIReferenceNotFound;
    // Each of the three keys is optional and acts on its own; a key that is absent or of another
    // type leaves its property alone.
    CValue const* name = to.Find('Nm  ');
    CValue const* locking = to.Find(ids.Add("layerLocking"));
    CValue const* opacity = to.Find('Opct');
    for (int32_t index : indexes)
    {
        // One background among the selected layers refuses the change for all of them.
        if (index == 0)
            return kNotAllowed; // the background is made a layer first
        CHostLayer& layer = *content.layers.At(index);
        if (name != nullptr && name->Type() == kPITypeText)
        {
            layer.name = name->GetText();
            state = "Rename Layer";
        }
        if (locking != nullptr && locking->IsObject())
        {
            CDescriptor const& locks = locking->GetObject();
            // A flag whose key is missing or not a boolean keeps its value, so a descriptor can
            // change one lock and leave the other three.
            auto const read = [&](char const* key, bool& flag)
            {
                if (CValue const* value = locks.Find(ids.Add(key));
                    value != nullptr && value->Type() == kPITypeBoolean)
                    flag = value->GetBoolean();
            };
            read("protectTransparency", layer.locks.transparency);
            read("protectComposite", layer.locks.composite);
            read("protectPosition", layer.locks.position);
            read("protectAll", layer.locks.all);
            state = "Layer Properties";
        }
        if (opacity != nullptr && opacity->Type() == kPITypeUnitFloat)
        {
            // The value is stored as a percentage, and one outside the range is brought to its
            // nearest end: 130 becomes 100.
            layer.opacity = std::clamp(opacity->GetFloat(), 0.0, 100.0);
            state = "Layer Properties";
        }
    }
    // The last property handled names the state: a new name together with an opacity is recorded
    // as "Layer Properties". If none of the keys applied, the name is still empty and the History
    // stays as it is.
    return kPINoError;
}

PIResult BackgroundToLayer(CDocumentContent& content, CDescriptor const& to, std::string& state)
{
    if (!content.layers.HasBackground())
        return kPIReferenceNotFound;
    // The layer is built while the background is still in place, as its pixels and visibility are
    // read from there; the stack is converted last.
    CHostLayer layer = CLayerPixels::LayerOfBackground(content);
    layer.name = "Layer 0";
    if (CValue const* name = to.Find('Nm  '); name != nullptr && name->Type() == kPITypeText)
        layer.name = name->GetText();
    if (CValue const* opacity = to.Find('Opct'); opacity != nullptr && opacity->Type() == kPITypeUnitFloat)
        layer.opacity = std::clamp(opacity->GetFloat(), 0.0, 100.0);
    // Visibility is kept by the stack for a background and by the layer itself for a layer, so it
    // has to be carried across before the conversion.
    layer.visible = content.layers.BackgroundVisible();
    content.layers.BackgroundToLayer(std::move(layer));
    state = "Layer From Background";
    return kPINoError;
}

// 'setd' of a fetched layer descriptor holding "targetChannels": the channels edits go to (one
// channel, or every colour channel for the composite).
Outcome SetTargetChannels(CPlayContext& context, CValue const& list)
{
    CHostDocument* document = ActiveDocument(context.Engine());
    if (document == nullptr)
        return kPIReferenceNotFound;
    if (list.Type() != kPITypeValueList || list.GetList().Count() == 0)
        return kPIInvalidEventParameters;
    return Edit(*document,
                [&](CDocumentContent& content, std::string&) -> PIResult
                {
                    int32_t const colour = ColourPlanesOf(content);
                    // Channels are numbered from 1, the colour channels first and the extra
                    // channels after them. With three colour channels and two extra ones, 1 to 5
                    // are valid and 4 is the first extra channel.
                    int32_t const count = colour + static_cast<int32_t>(content.channels.size());
                    std::vector<int32_t> indexes;
                    for (std::size_t at = 0; at < list.GetList().Count(); ++at)
                    {
                        CValue const& value = list.GetList().At(at);
                        if (value.Type() != kPITypeObjectReference || value.GetReference().IsEmpty())
                            return kPIInvalidEventParameters;
                        CReference::Part const& part = value.GetReference().First();
                        // The lower bound is tested before the index is used, and the upper one as
                        // unsigned, so a huge index is refused here and does not turn negative in
                        // the cast below.
                        if (part.desiredClass != 'Chnl' || part.form != kPIFormIndex || part.index < 1 ||
                            part.index > static_cast<uint32_t>(count))
                            return kPIReferenceNotFound;
                        indexes.push_back(static_cast<int32_t>(part.index));
                    }
                    // Sorting and dropping duplicates makes the test below independent of how the
                    // list was written: 3, 1, 2, 2 becomes 1, 2, 3.
                    std::sort(indexes.begin(), indexes.end());
                    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
                    // The composite is exactly the run from 1 to the number of colour channels.
                    // With three of them 1, 2, 3 passes, while 1, 2, 4 has the right length but
                    // fails at its last entry. With a single colour channel, channel 1 alone is
                    // the composite.
                    bool composite = static_cast<int32_t>(indexes.size()) == colour;
                    for (std::size_t at = 0; composite && at < indexes.size(); ++at)
                        composite = indexes[at] == static_cast<int32_t>(at) + 1;
                    if (!composite && indexes.size() != 1)
                        return kPIServiceNotProvided; // several channels but not the composite: not kept
                    // 0 stands for the composite; any other value is the channel's number counted
                    // from 1.
                    content.selectedChannel = composite ? 0 : indexes.front();
                    return kPINoError;
                });
}

Outcome Set(CPlayContext& context)
{
    CReference const* named = ReferenceOf(context.Descriptor(), 'null');
    // The target channels are looked for only when there is no usable reference, so a reference
    // takes precedence over them.
    if (named == nullptr)
        if (CValue const* channels =
                context.Descriptor().Find(context.Engine().StringIds().Add("targetChannels")))
            return SetTargetChannels(context, *channels);
    if (named == nullptr || !NamesLayer(*named))
        return std::nullopt;
    CHostEngine& engine = context.Engine();
    CHostDocument* document = CLayerObjects::DocumentOf(engine, *named);
    if (document == nullptr)
        return kPIReferenceNotFound;
    CValue const* to = context.Descriptor().Find('T   ');
    if (to == nullptr || !to->IsObject())
        return kPIInvalidEventParameters;
    CReference::Part const& part = named->First();
    // NamesLayer let the property form through only for the background property, so this is the
    // request to turn the background into a layer. Other requests change the properties of
    // existing layers.
    if (part.form == kPIFormProperty && part.desiredClass == kLayer)
        return Edit(*document,
                    [&](CDocumentContent& content, std::string& state) -> PIResult
                    { return BackgroundToLayer(content, to->GetObject(), state); });
    return Edit(*document,
                [&](CDocumentContent& content, std::string& state) -> PIResult {
                    return SetLayer(content, LayersActedOn(content, *named), to->GetObject(),
                                    engine.StringIds(), state);
                });
}

// ---- move ----

PIResult Offset(CDocumentContent& content, std::vector<int32_t> const& indexes, CDescriptor const& offset,
                std::string& state)
{
    double dx = 0, dy = 0;
    int32_t moveX = 0, moveY = 0;
    // Both distances are converted to pixels with the document's resolution and size and then
    // rounded to whole pixels. A distance that cannot be converted or does not fit fails the event
    // before a layer is looked at.
    if (!CPixelUnits::KeyToPixels(offset, 'Hrzn', content.resolution, content.Width(), dx) ||
        !CPixelUnits::KeyToPixels(offset, 'Vrtc', content.resolution, content.Height(), dy) ||
        !CPixelLimits::Round(dx, moveX) || !CPixelLimits::Round(dy, moveY))
        return kPIInvalidEventParameters;
    if (indexes.empty())
        return kPIReferenceNotFound;
    // The background cannot be moved and is tested first, because the locks are read from a layer
    // object, and those begin at index 1.
    for (int32_t index : indexes)
        if (index == 0 || IsPositionLocked(*content.layers.At(index)))
            return kNotAllowed;
    // All layers are tested before the first one moves, so the result does not depend on their
    // order.
    for (int32_t index : indexes)
        if (!CPixelLimits::CanMove(*content.layers.At(index), moveX, moveY))
            return kPIInvalidEventParameters;
    for (int32_t index : indexes)
    {
        CHostLayer& layer = *content.layers.At(index);
        // Moving changes just the layer's origin; its pixels stay as they are.
        layer.left += moveX;
        layer.top += moveY;
    }
    state = "Move";
    return kPINoError;
}

// The layers go next to the layer now at the destination index, on the side they come from: just
// below it when they come from below (so that moving to a group's start puts them at the top inside
// that group), just above it when they come from above (so that moving to a group's end puts them at
// the bottom inside that group). Past the top layer they go to the top. Several layers move as one
// block in their own order and stay selected.
PIResult Reorder(CDocumentContent& content, std::vector<int32_t> const& indexes, CReference const& destination,
                 std::string& state)
{
    CLayerStack& layers = content.layers;
    if (indexes.empty())
        return kPIReferenceNotFound;
    // The indexes ascend, so a background among them would be at the front and this one test is
    // enough.
    if (indexes.front() < 1)
        return kNotAllowed;
    CReference::Part const& part = destination.First();
    if (part.desiredClass != kLayer || part.form != kPIFormIndex)
        return kPIInvalidEventParameters;
    // The index is unsigned in the reference. Capping it first keeps a very large one from turning
    // negative in the cast; it then counts as past the top.
    int32_t const to = static_cast<int32_t>(std::min<uint32_t>(part.index, 0x7FFFFFFFu));
    if (to < 1)
        return kNotAllowed; // nothing goes below the background
    // The destination is remembered by ID, because taking the moved layers out shifts the indexes.
    // Past the top there is no such layer and kNone stands in.
    int32_t const anchor = to <= layers.Count() ? layers.IDAt(to) : kNone;
    // A destination that is itself one of the moved layers leaves the order as it is. The event
    // succeeds, and the unset state name keeps it out of the History.
    for (int32_t index : indexes)
        if (layers.IDAt(index) == anchor)
            return kPINoError;
    // The side is read off the lowest of the moved layers, and has to be settled before the
    // removal changes the indexes.
    bool const fromAbove = indexes.front() > to;
    // The whole selection is noted by ID, since layers taken out and put back need to be selected
    // again at their new places.
    std::vector<int32_t> const selected = layers.SelectedIDs();
    std::vector<CHostLayer> moved;
    // Layers are taken out from the top down so that the lower indexes stay valid, and each goes
    // to the front of the list, which restores their order from bottom to top.
    for (auto at = indexes.rbegin(); at != indexes.rend(); ++at)
        moved.insert(moved.begin(), layers.Remove(*at));
    // With A, B, C, D from the bottom, moving A to index 3 leaves B, C, D, finds C at 2 and
    // inserts there: B, A, C, D. Moving D to index 2 finds B at 2 and inserts at 3: A, B, D, C.
    int32_t at = anchor == kNone ? layers.Count() + 1 : layers.IndexOfID(anchor) + (fromAbove ? 1 : 0);
    for (CHostLayer& layer : moved)
        layers.Insert(at++, std::move(layer));
    for (int32_t id : selected)
        layers.AddToSelection(layers.IndexOfID(id));
    state = "Layer Order";
    return kPINoError;
}

Outcome Move(CPlayContext& context)
{
    CReference const* named = ReferenceOf(context.Descriptor(), 'null');
    // Unlike Select or Set, this returns an error where no layer is named, so the event is not
    // passed on to an earlier executor.
    if (named == nullptr || !NamesLayer(*named))
        return kPIReferenceNotFound;
    CHostDocument* document = CLayerObjects::DocumentOf(context.Engine(), *named);
    if (document == nullptr)
        return kPIReferenceNotFound;
    CValue const* to = context.Descriptor().Find('T   ');
    if (to == nullptr)
        return kPIInvalidEventParameters;
    // An offset object shifts the layers on the canvas, while a reference in the same key changes
    // their place in the stack.
    if (to->IsObject() && to->GetClass() == 'Ofst')
        return Edit(*document,
                    [&](CDocumentContent& content, std::string& state) -> PIResult
                    { return Offset(content, LayersActedOn(content, *named), to->GetObject(), state); });
    if (to->Type() == kPITypeObjectReference && !to->GetReference().IsEmpty())
        return Edit(*document,
                    [&](CDocumentContent& content, std::string& state) -> PIResult
                    {
                        return Reorder(content, LayersActedOn(content, *named), to->GetReference(), state);
                    });
    return kPIInvalidEventParameters;
}

// ---- transform ----

PIResult Transform(CDocumentContent& content, CDescriptor const& descriptor,
                   std::vector<int32_t> const& indexes, std::string& state)
{
    if (indexes.empty())
        return kPIReferenceNotFound;
    // Every layer has to be movable and have pixels, or none is transformed; groups therefore
    // refuse the event.
    for (int32_t index : indexes)
        if (index == 0 || IsPositionLocked(*content.layers.At(index)) ||
            !content.layers.At(index)->HasPixels())
            return kNotAllowed;
    // These defaults mean no change, so a key that is missing leaves its step out.
    double scaleX = 100.0, scaleY = 100.0, angle = 0.0, dx = 0.0, dy = 0.0;
    // A width or height counts only when given in percent; in another unit it is passed over and
    // the scale stays at 100.
    if (CValue const* w = descriptor.Find('Wdth');
        w != nullptr && w->Type() == kPITypeUnitFloat && w->GetUnit() == kPIUnitPercent)
        scaleX = w->GetFloat();
    if (CValue const* h = descriptor.Find('Hght');
        h != nullptr && h->Type() == kPITypeUnitFloat && h->GetUnit() == kPIUnitPercent)
        scaleY = h->GetFloat();
    if (CValue const* a = descriptor.Find('Angl'); a != nullptr && a->Type() == kPITypeUnitFloat)
        angle = a->GetFloat();
    if (CValue const* offset = descriptor.Find('Ofst'); offset != nullptr && offset->IsObject())
        if (!CPixelUnits::KeyToPixels(offset->GetObject(), 'Hrzn', content.resolution, content.Width(), dx) ||
            !CPixelUnits::KeyToPixels(offset->GetObject(), 'Vrtc', content.resolution, content.Height(), dy))
            return kPIInvalidEventParameters;
    int32_t moveX = 0, moveY = 0;
    // The scales are tested in negated form because a value that is not a number fails every
    // comparison: it is refused here, where a test for <= 0.0 would let it through.
    if (!(scaleX > 0.0) || !(scaleY > 0.0) || !std::isfinite(angle) || !CPixelLimits::Round(dx, moveX) ||
        !CPixelLimits::Round(dy, moveY))
        return kPIInvalidEventParameters;
    // Stays empty when no position is given; each layer then turns about its own centre. With a
    // position, all layers turn about that one point and keep their arrangement.
    std::optional<std::pair<double, double>> pivot;
    if (CValue const* position = descriptor.Find('Pstn'); position != nullptr && position->IsObject())
    {
        double px = 0, py = 0;
        if (!CPixelUnits::KeyToPixels(position->GetObject(), 'Hrzn', content.resolution, content.Width(),
                                      px) ||
            !CPixelUnits::KeyToPixels(position->GetObject(), 'Vrtc', content.resolution, content.Height(),
                                      py))
            return kPIInvalidEventParameters;
        // The pivot is a point, so it is checked against the limits with a size of zero.
        if (!CPixelLimits::CanPlace(px, py, 0.0, 0.0))
            return kPIInvalidEventParameters;
        pivot = std::make_pair(px, py);
    }
    // The steps run in a fixed order: scale, turn, move. Each one starts from the bounds that the
    // step before it left.
    for (int32_t index : indexes)
    {
        CHostLayer& layer = *content.layers.At(index);
        CPixelRect const bounds = layer.Bounds();
        // A layer without any pixel area is skipped completely, its offset included.
        if (bounds.IsEmpty())
            continue;
        // The work is on a copy of the content: a step the limits refuse drops the whole change.
        if (scaleX != 100.0 || scaleY != 100.0)
        {
            int32_t width = 0, height = 0;
            if (!CPixelLimits::Round(bounds.Width() * scaleX / 100.0, width) ||
                !CPixelLimits::Round(bounds.Height() * scaleY / 100.0, height))
                return kPIInvalidEventParameters;
            // A very small scale can round to nothing: a layer 4 pixels wide at 10 percent gives
            // 0.4, which rounds to 0 and is raised to 1 so that something is left.
            width = std::max(1, width);
            height = std::max(1, height);
            // The new size is checked both by itself and placed around the centre of the old
            // bounds, before Scale allocates anything for it.
            if (!CDocumentContent::IsAcceptableSize(width, height) ||
                !CPixelLimits::CanPlace((bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0, width,
                                        height))
                return kPIInvalidEventParameters;
            CLayerPixels::Scale(layer, width, height);
        }
        if (angle != 0.0)
        {
            // The bounds are read again because scaling may have changed them; the default pivot
            // is the centre of the scaled layer.
            CPixelRect const now = layer.Bounds();
            auto const [px, py] =
                pivot.value_or(std::make_pair((now.left + now.right) / 2.0, (now.top + now.bottom) / 2.0));
            if (!CPixelLimits::CanTurn(now, angle, px, py))
                return kPIInvalidEventParameters;
            CLayerPixels::Rotate(layer, angle, px, py);
        }
        // The move is checked last, against the place and size the layer has after scaling and
        // turning.
        if (!CPixelLimits::CanMove(layer, moveX, moveY))
            return kPIInvalidEventParameters;
        layer.left += moveX;
        layer.top += moveY;
    }
    state = "Free Transform";
    return kPINoError;
}

Outcome TransformEvent(CPlayContext& context)
{
    CReference const* named = ReferenceOf(context.Descriptor(), 'null');
    if (named == nullptr || !NamesLayer(*named))
        return kPIReferenceNotFound;
    CHostDocument* document = CLayerObjects::DocumentOf(context.Engine(), *named);
    if (document == nullptr)
        return kPIReferenceNotFound;
    // The scale, angle and offset are keys of the event's own descriptor, so that is passed on as
    // a whole.
    return Edit(*document,
                [&](CDocumentContent& content, std::string& state) -> PIResult
                { return Transform(content, context.Descriptor(), LayersActedOn(content, *named), state); });
}

// ---- merge, flatten, rasterize ----

void MergeInto(CDocumentContent& content, std::vector<int32_t> const& from, int32_t into)
{
    int32_t const planes = ColourPlanesOf(content);
    // The layers are laid on in ascending order, so the upper ones cover the lower ones as they
    // did in the stack.
    for (int32_t index : from)
    {
        CHostLayer const layer = *content.layers.At(index);
        // The background's pixels are kept in the content itself and not in a layer, so merging
        // into index 0 draws onto the canvas planes.
        if (into == 0)
            CLayerPixels::CompositeOntoCanvas(layer, content.pixels, planes);
        else
            CLayerPixels::CompositeOnto(layer, *content.layers.At(into), planes);
    }
    // All merged layers go, from the top down so that the remaining indexes stay valid.
    for (auto at = from.rbegin(); at != from.rend(); ++at)
        content.layers.Remove(*at);
}

PIResult Merge(CDocumentContent& content, std::string& state)
{
    CLayerStack& layers = content.layers;
    // One selected layer means merging down, several mean merging them with each other; the two
    // cases differ only in how the source and destination are chosen.
    std::vector<int32_t> selected = layers.SelectedIndexes();
    if (selected.empty())
        return kPIReferenceNotFound;
    int32_t into = 0;
    std::vector<int32_t> from;
    if (selected.size() == 1)
    {
        // Merge down: into the layer below.
        int32_t const target = selected.front();
        into = target - 1;
        // Layer 1 merges into the background when there is one; without it index 0 is not valid
        // and the event is refused. A selected background is refused too, as nothing lies below
        // it.
        if (target < 1 || !layers.IsValidIndex(into))
            return kNotAllowed;
        from.push_back(target);
        state = "Merge Down";
    }
    else
    {
        // Into the lowest of the selected layers, which keeps its place; the others go.
        into = selected.front();
        from.assign(selected.begin() + 1, selected.end());
        state = "Merge Layers";
    }
    // The destination has to be able to take pixels, which rules out a group's start or end.
    if (into >= 1 && !layers.At(into)->HasPixels())
        return kNotAllowed;
    if (into >= 1)
    {
        // The layer merged into grows to cover the others, which may lie far from it.
        std::vector<CPixelRect> extents;
        // Hidden layers do not count towards the size the destination must reach, though MergeInto
        // removes them with the rest.
        for (int32_t index : from)
            if (layers.At(index)->visible)
                extents.push_back(layers.At(index)->Extent());
        if (!CPixelLimits::CanExtend(*layers.At(into), extents))
            return kPIInvalidEventParameters;
    }
    // The ID is taken before the merge, so the result can be found and selected after the other
    // layers are gone.
    int32_t const intoID = layers.IDAt(into);
    MergeInto(content, from, into);
    layers.Select(layers.IndexOfID(intoID));
    return kPINoError;
}

PIResult Flatten(CDocumentContent& content, std::string& state)
{
    // The picture has to be composed while the layers still exist; the stack is reduced to a
    // background afterwards.
    content.pixels = CLayerEvents::Composite(content);
    // The composed picture covers the canvas, with white where nothing was, so no transparency is
    // left to record.
    content.transparency = false;
    content.layers.FlattenToBackground();
    state = "Flatten Image";
    return kPINoError;
}

PIResult Rasterize(CDocumentContent& content, CReference const& named, std::string& state)
{
    std::vector<int32_t> const indexes = LayersActedOn(content, named);
    if (indexes.empty())
        return kPIReferenceNotFound;
    for (int32_t index : indexes)
    {
        // The background consists of pixels already and is passed over without an error.
        if (index == 0)
            continue;
        CHostLayer& layer = *content.layers.At(index);
        // Only the kind changes: the pixels the layer already holds become its content, and it is
        // no longer treated as text, video or 3D.
        if (layer.kind == CHostLayer::EKind::eText || layer.kind == CHostLayer::EKind::eVideo ||
            layer.kind == CHostLayer::EKind::e3D)
        {
            layer.kind = CHostLayer::EKind::eRaster;
            state = "Rasterize Layer";
        }
        else if (layer.kind != CHostLayer::EKind::eRaster)
            return kNotAllowed;
    }
    return kPINoError;
}

// ---- fill ----

PIResult Fill(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    CValue const* using_ = descriptor.Find('Usng');
    if (using_ == nullptr || using_->Type() != kPITypeEnumerated)
        return kPIInvalidEventParameters;
    // The level runs from 0.0 for black to 1.0 for white, the opposite direction to the ink
    // percentage read further down.
    double level = 1.0;
    switch (using_->GetEnumValue())
    {
    case 'BckC': // the background colour is white
    case 'Wht ':
        level = 1.0;
        break;
    case 'FrgC': // the foreground colour is black
    case 'Blck':
        level = 0.0;
        break;
    case 'Gry ':
        level = 0.5;
        break;
    case 'Clr ':
    {
        // The same code serves as the enumerated value and as the key of the colour object. Only a
        // gray component is accepted; with 25 percent ink the level becomes 0.75.
        CValue const* colour = descriptor.Find('Clr ');
        CValue const* gray =
            colour != nullptr && colour->IsObject() ? colour->GetObject().Find('Gry ') : nullptr;
        if (gray == nullptr || (gray->Type() != kPITypeFloat && gray->Type() != kPITypeUnitFloat))
            return kPIInvalidEventParameters;
        // Gray is given as ink, 0 white to 100 black.
        level = 1.0 - std::clamp(gray->GetFloat(), 0.0, 100.0) / 100.0;
        break;
    }
    default:
        return kPIServiceNotProvided;
    }
    double opacity = 1.0;
    if (CValue const* o = descriptor.Find('Opct'); o != nullptr && o->Type() == kPITypeUnitFloat)
        opacity = std::clamp(o->GetFloat(), 0.0, 100.0) / 100.0;
    // One gray level is turned into a value for each colour plane of the document's mode.
    std::vector<double> const colour = CLayerPixels::GrayColour(content, level);
    int32_t const target = content.layers.TargetIndex();
    if (target == kNone)
        return kPIReferenceNotFound;
    // The background has no transparency plane and no locks of its own, so it is filled by a
    // separate method without the tests below.
    if (target == 0)
        CLayerPixels::FillBackground(content, colour, opacity);
    else
    {
        CHostLayer& layer = *content.layers.At(target);
        if (!layer.HasPixels() || IsPixelLocked(layer))
            return kNotAllowed;
        // The fill covers the selection, or the whole canvas when nothing is selected.
        CPixelRect const filled = content.selection.IsEmpty() ? content.Bounds() : content.SelectionBounds();
        // With its transparency locked the layer has no need to grow, so the limit on its size is
        // tested only when it is unlocked.
        if (!layer.locks.transparency && !CPixelLimits::CanExtend(layer, {filled}))
            return kPIInvalidEventParameters;
        CLayerPixels::FillLayer(content, layer, colour, opacity);
    }
    state = "Fill";
    return kPINoError;
}

// ---- duplicate ----

Outcome Duplicate(CPlayContext& context)
{
    CReference const* named = ReferenceOf(context.Descriptor(), 'null');
    if (named == nullptr || !NamesLayer(*named))
        return std::nullopt;
    CHostEngine& engine = context.Engine();
    CHostDocument* source = CLayerObjects::DocumentOf(engine, *named);
    if (source == nullptr)
        return kPIReferenceNotFound;
    CHostDocument* destination = source;
    // Without a destination the copies stay in the source document. DocumentOf is otherwise given
    // references that begin with a layer, so a layer part is put in front of the document named
    // here.
    if (CReference const* to = ReferenceOf(context.Descriptor(), 'T   '))
    {
        CReference holder;
        holder.Append(CReference::Part::Class(kLayer));
        holder.Append(to->First());
        destination = CLayerObjects::DocumentOf(engine, holder);
        if (destination == nullptr)
            return kPIReferenceNotFound;
    }
    // The shared pointer keeps this content alive, and the copies are complete before the edit
    // begins, so it makes no difference if source and destination are the same document.
    std::shared_ptr<CDocumentContent const> const from = CDocumentEvents::ContentOf(*source);
    std::vector<int32_t> const indexes = LayersActedOn(*from, *named);
    if (indexes.empty())
        return kPIReferenceNotFound;
    // The pixels are taken over without conversion, so colour mode and sample depth have to be
    // equal.
    if (from->mode != CDocumentEvents::ContentOf(*destination)->mode ||
        from->Depth() != CDocumentEvents::ContentOf(*destination)->Depth())
        return kPIServiceNotProvided;
    std::vector<CHostLayer> copies;
    for (int32_t index : indexes)
    {
        // A background is first turned into a layer with its own pixels, so the copy is an
        // ordinary layer in either case.
        CHostLayer copy = index == 0 ? CLayerPixels::LayerOfBackground(*from) : *from->layers.At(index);
        copy.name = (index == 0 ? from->layers.BackgroundName() : copy.name) + " copy";
        // The ID is cleared so that the copy does not carry that of its original into the stack.
        copy.id = 0;
        copies.push_back(std::move(copy));
    }
    // A given name is used for a single copy; several copies keep their derived names, as one name
    // could not tell them apart.
    if (copies.size() == 1)
        if (CValue const* name = context.Descriptor().Find('Nm  ');
            name != nullptr && name->Type() == kPITypeText)
            copies.front().name = name->GetText();
    return Edit(*destination,
                [&](CDocumentContent& content, std::string& state) -> PIResult
                {
                    CLayerStack& layers = content.layers;
                    int32_t at = std::max(layers.TargetIndex(), 0) + 1;
                    // In the same document the copies go above the highest layer duplicated: for
                    // layers 2 and 4 they land at 5 and 6. In another document they go above its
                    // target.
                    if (destination == source)
                        at = indexes.back() + 1;
                    std::vector<int32_t> ids;
                    for (CHostLayer& copy : copies)
                        ids.push_back(layers.Insert(at++, std::move(copy)));
                    // Select replaces the old selection with the first copy, and the loop then
                    // adds the others, so exactly the new layers end up selected.
                    layers.Select(layers.IndexOfID(ids.front()));
                    for (int32_t id : ids)
                        layers.AddToSelection(layers.IndexOfID(id));
                    state = "Duplicate Layer";
                    return kPINoError;
                });
}

// ---- apply a channel ----

PIResult ApplyChannel(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    CValue const* with = descriptor.Find('With');
    CValue const* source = with != nullptr && with->IsObject() ? with->GetObject().Find('T   ') : nullptr;
    if (source == nullptr || source->Type() != kPITypeObjectReference || source->GetReference().IsEmpty())
        return kPIInvalidEventParameters;
    CReference::Part const& part = source->GetReference().First();
    if (part.desiredClass != 'Chnl' || part.form != kPIFormIndex)
        return kPIInvalidEventParameters;
    int32_t const planes = ColourPlanesOf(content);
    int32_t const channel = static_cast<int32_t>(std::min<uint32_t>(part.index, 0x7FFFFFFFu));
    CPixelPlanes const* plane = nullptr;
    int32_t planeIndex = 0;
    // Channel numbers start at 1 with the colour planes. With three of these, channel 2 is plane 1
    // of the content's pixels and channel 4 is the first extra channel, whose single plane has
    // index 0.
    if (channel >= 1 && channel <= planes)
    {
        plane = &content.pixels;
        planeIndex = channel - 1;
    }
    else if (channel > planes && channel - planes <= static_cast<int32_t>(content.channels.size()))
        plane = &content.channels[static_cast<std::size_t>(channel - planes - 1)].plane;
    if (plane == nullptr)
        return kPIReferenceNotFound;
    int32_t const target = content.layers.TargetIndex();
    // The target has to be a layer with pixels that are not locked; the background is refused.
    if (target < 1 || !content.layers.At(target)->HasPixels() || IsPixelLocked(*content.layers.At(target)))
        return kNotAllowed;
    CHostLayer& layer = *content.layers.At(target);
    if (!CPixelLimits::CanExtend(layer, {content.Bounds()}))
        return kPIInvalidEventParameters;
    // The layer has to cover the whole canvas before the loop, so that every coordinate below
    // falls inside it. The source plane belongs to the content and not to this layer, so growing
    // the layer leaves the pointer valid.
    layer.ExtendTo(content.Bounds(), planes, content.Depth());
    for (int32_t y = 0; y < content.Height(); ++y)
        for (int32_t x = 0; x < content.Width(); ++x)
        {
            double const value = plane->Get(planeIndex, x, y);
            std::vector<double> const colour = CLayerPixels::GrayColour(content, value);
            // Canvas coordinates are turned into the layer's own by taking off its origin: with
            // left at -10, canvas column 0 is layer column 10.
            for (int32_t p = 0; p < planes; ++p)
                layer.pixels.Set(p, x - layer.left, y - layer.top, colour[static_cast<std::size_t>(p)]);
            // The plane after the colours is the transparency; 1.0 makes the pixel opaque, so the
            // channel replaces what the layer showed there.
            layer.pixels.Set(planes, x - layer.left, y - layer.top, 1.0);
        }
    state = "Apply Image";
    return kPINoError;
}

// Wraps a change that works on the active document and needs no layer reference. The result always
// holds a code, so an event registered through this does not go on to an earlier executor.
template <typename Change> LayerExecutor OnActive(Change change)
{
    return [change](CPlayContext& context) -> Outcome
    {
        CHostDocument* document = ActiveDocument(context.Engine());
        if (document == nullptr)
            return kPIReferenceNotFound;
        return Edit(*document,
                    [&](CDocumentContent& content, std::string& state) -> PIResult
                    { return change(context, content, state); });
    };
}

// The layer executor first; what it leaves goes to the executor that was there before.
void Chain(CHostEngine& engine, PIFourCC event, LayerExecutor layers)
{
    // The earlier executor is copied before the new one is registered for the same event, and
    // lives on inside the lambda. Calling Chain twice for an event puts the later one in front.
    CHostEngine::Executor const previous = engine.FindExecutor(event);
    engine.RegisterExecutor(event,
                            [layers, previous](CPlayContext& context) -> PIResult
                            {
                                // The test asks whether there is a result, not whether it is an
                                // error: kPINoError also ends the event here.
                                if (Outcome const outcome = layers(context))
                                    return *outcome;
                                return previous ? previous(context) : kPIReferenceNotFound;
                            });
}

} // namespace

void CLayerEvents::Register(CHostEngine& engine)
{
    // Selecting, making, deleting, setting and duplicating can fall through to the executors found
    // here at registration, so those have to be registered already; the remaining events are
    // decided entirely by the layer executors.
    CLayerObjects::Register(engine);
    Chain(engine, 'slct', Select);
    Chain(engine, 'Mk  ', Make);
    Chain(engine, 'Dlt ', Delete);
    Chain(engine, 'setd', Set);
    Chain(engine, 'Dplc', Duplicate);
    Chain(engine, 'Shw ', [](CPlayContext& context) -> Outcome { return ShowHide(context, true); });
    Chain(engine, 'Hd  ', [](CPlayContext& context) -> Outcome { return ShowHide(context, false); });
    Chain(engine, 'move', Move);
    Chain(engine, 'Trnf', TransformEvent);
    Chain(engine, 'MrgL',
          OnActive([](CPlayContext&, CDocumentContent& content, std::string& state) -> PIResult
                   { return Merge(content, state); }));
    Chain(engine, 'FltI',
          OnActive([](CPlayContext&, CDocumentContent& content, std::string& state) -> PIResult
                   { return Flatten(content, state); }));
    Chain(engine, engine.StringIds().Add("rasterizeLayer"),
          [](CPlayContext& context) -> Outcome
          {
              CReference const* named = ReferenceOf(context.Descriptor(), 'null');
              if (named == nullptr || !NamesLayer(*named))
                  return kPIReferenceNotFound;
              CHostDocument* document = CLayerObjects::DocumentOf(context.Engine(), *named);
              if (document == nullptr)
                  return kPIReferenceNotFound;
              return Edit(*document,
                          [&](CDocumentContent& content, std::string& state) -> PIResult
                          { return Rasterize(content, *named, state); });
          });
    Chain(engine, 'Fl  ',
          OnActive([](CPlayContext& context, CDocumentContent& content, std::string& state) -> PIResult
                   { return Fill(content, context.Descriptor(), state); }));
    Chain(engine, 'AppI',
          OnActive([](CPlayContext& context, CDocumentContent& content, std::string& state) -> PIResult
                   { return ApplyChannel(content, context.Descriptor(), state); }));
}

// Adds a ready-made layer and returns its ID. An index of 0 or less puts it on top of the stack,
// and the new layer becomes the selected one.
int32_t CLayerEvents::AddLayer(CHostDocument& document, CHostLayer layer, int32_t index,
                               CPixelRect const& area, double gray)
{
    int32_t id = 0;
    EditLayers(
        document,
        [&](CDocumentContent& content)
        {
            // Pixels are made only for a layer that should have them but came without, and only
            // when there is an area to cover. A layer that brings its own pixels keeps them
            // together with its position.
            if (layer.HasPixels() && layer.pixels.IsEmpty() && !area.IsEmpty())
            {
                int32_t const planes = CDocumentContent::ColourPlanes(content.mode);
                // One plane more than the mode's colours, for the transparency, which is filled as
                // opaque below.
                layer.pixels = CPixelPlanes(area.Width(), area.Height(), planes + 1, content.Depth());
                std::vector<double> const colour = CLayerPixels::GrayColour(content, gray);
                for (int32_t p = 0; p < planes; ++p)
                    layer.pixels.Fill(p, colour[static_cast<std::size_t>(p)]);
                layer.pixels.Fill(planes, 1.0);
                layer.left = area.left;
                layer.top = area.top;
            }
            if (layer.name.empty())
                layer.name = layer.kind == CHostLayer::EKind::eGroupEnd ? CHostLayer::kGroupEndName
                                                                        : content.layers.NewLayerName();
            id = content.layers.Insert(index <= 0 ? content.layers.Count() + 1 : index, std::move(layer));
            content.layers.Select(content.layers.IndexOfID(id));
        });
    // EditLayers runs the change before it returns, so the ID is set by now.
    return id;
}

// Counterpart of Edit for calls from code: the change cannot refuse, and the content is set
// without a state name. It too works on a copy, so an exception thrown by the change leaves the
// document as it was.
void CLayerEvents::EditLayers(CHostDocument& document, std::function<void(CDocumentContent&)> const& change)
{
    CDocumentContent content = *CDocumentEvents::ContentOf(document);
    change(content);
    CDocumentEvents::SetContent(document, std::make_shared<CDocumentContent const>(std::move(content)));
}

CDocumentContent CLayerEvents::Flattened(CDocumentContent const& content)
{
    CDocumentContent flat = content;
    // A document with nothing but a background is returned unaltered, which also keeps its
    // transparency flag; Flatten would clear it.
    if (content.layers.Count() == 0 && content.layers.HasBackground())
        return flat;
    // Flatten wants somewhere to put a state name, but nothing is recorded here, so it is dropped.
    std::string state;
    Flatten(flat, state);
    return flat;
}

CPixelPlanes CLayerEvents::Composite(CDocumentContent const& content)
{
    int32_t const planes = CDocumentContent::ColourPlanes(content.mode);
    CPixelPlanes pixels(content.Width(), content.Height(), planes, content.Depth());
    std::vector<double> const white = CLayerPixels::GrayColour(content, 1.0);
    // A hidden background is treated like a missing one: the canvas starts out white.
    bool const background = content.layers.HasBackground() && content.layers.BackgroundVisible();
    for (int32_t p = 0; p < planes; ++p)
    {
        if (background)
            pixels.CopyPlaneFrom(p, content.pixels, p);
        else
            pixels.Fill(p, white[static_cast<std::size_t>(p)]);
    }
    // Drawing from index 1 upwards puts the higher layers over the lower ones. Entries without
    // pixels, such as the start and end of a group, add nothing themselves.
    for (int32_t index = 1; index <= content.layers.Count(); ++index)
    {
        CHostLayer const& layer = *content.layers.At(index);
        if (layer.HasPixels())
            CLayerPixels::CompositeOntoCanvas(layer, pixels, planes);
    }
    return pixels;
}

} // namespace Host
