/*
 * Reads, selects, shows, locks, creates and merges layers of editor documents through action
 * descriptors. Reads get a descriptor from CUtilsDesc or CBackgroundLayerDesc and take one value
 * out of it with ReadInteger or ReadTitle. Changes build a reference and a descriptor and send
 * them through Play. Many of the changes act on the target layer, so callers select the layer
 * first. The background needs its own path in many methods, because it lies outside the layer
 * count and has its own selection calls.
 */
#include "Common/Code/Photoshop/CLayerDesc.h"

#include "Common/Code/Photoshop/CBackgroundLayerDesc.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CLayerGeometryDesc.h"
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"
#include "Common/Code/Photoshop/CMarqueeDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSResult.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Platform/Photoshop/PICodes.h"

namespace Common::Photoshop
{

namespace
{
constexpr uint32_t kLayer = 'Lyr ';
constexpr uint32_t kDocument = kPIClassDocument;
constexpr uint32_t kTitleSize = 256;

void Play(uint32_t event, CPIActionDesc const* descriptor)
{
    // Events without parameters, such as merge and flatten, pass a null descriptor.
    CPSActionControl::Play(event, descriptor != nullptr ? descriptor->Get() : nullptr, kPIDialogSilent,
                           nullptr);
}

void PutTargetLayer(CPIActionRef const& reference)
{
    reference.PutEnumerated(kLayer, kPIEnumOrdinal, kPIEnumTarget);
}

void PutLayer(CPIActionRef const& reference, int32_t layerIndex)
{
    // -1 must be caught before the cast below, which would turn it into the huge index 4294967295.
    if (layerIndex == -1)
        PutTargetLayer(reference);
    else
        reference.PutIndex(kLayer, static_cast<uint32_t>(layerIndex));
}

// 'null' = the target layer.
void PutTargetLayerUnderNull(CPIActionDesc const& descriptor)
{
    CPIActionRef const reference(true);
    PutTargetLayer(reference);
    descriptor.PutReference('null', reference.Get());
}

int32_t ReadInteger(_ADsc* fetched, uint32_t key)
{
    CPIActionDesc const descriptor(fetched, true);
    int32_t value = 0;
    descriptor.GetDataByKey(key, &value, nullptr);
    return value;
}

CString ReadTitle(_ADsc* fetched)
{
    CPIActionDesc const descriptor(fetched, true);
    // Zero-filled, so the text is an empty string if nothing is written; size tells the read how
    // much room there is.
    char title[kTitleSize] = {};
    uint32_t size = kTitleSize;
    descriptor.GetDataByKey('Nm  ', title, &size);
    return CString(title);
}

void PlayAddToSelection(CPIActionRef const& reference, char const* modifier)
{
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', reference.Get());
    descriptor.PutEnumerated("selectionModifier", "selectionModifierType", modifier);
    // Leaves the visibility of the layers alone, so adding a hidden layer to the selection doesn't
    // show it.
    descriptor.PutBoolean('MkVs', 0);
    Play('slct', &descriptor);
}

void PlayLocking(char const* const* keys, bool const* values, int count)
{
    // Three descriptors are nested: the lock flags sit in "layerLocking", that sits in a layer
    // object, and the layer object is the new value ('T   ') of the set event on the target layer.
    // Only the keys passed in are sent.
    CPIActionDesc const locking(true);
    for (int at = 0; at < count; ++at)
        locking.PutBoolean(keys[at], values[at] ? 1 : 0);
    CPIActionDesc const layer(true);
    layer.PutObject("layerLocking", "layerLocking", locking.Get());
    CPIActionDesc const descriptor(true);
    PutTargetLayerUnderNull(descriptor);
    descriptor.PutObject('T   ', kLayer, layer.Get());
    Play('setd', &descriptor);
}

// Frees an action list at scope end.
class CListHolder
{
public:
    CListHolder() { CPSResult::Check16(sPSActionList->Make(&m_list), CEXCEPTION_LOCATION); }
    ~CListHolder()
    {
        if (m_list != nullptr)
            sPSActionList->Free(m_list);
    }
    // A copy would hold the same list, and both destructors would free it.
    CListHolder(CListHolder const&) = delete;
    CListHolder& operator=(CListHolder const&) = delete;
    _ALst* Get() const { return m_list; }

private:
    _ALst* m_list = nullptr;
};
} // namespace

int32_t CLayerDesc::GetLayersCount()
{
    return CUtilsDesc::GetCurrentCount(kDocument, 'NmbL');
}

int32_t CLayerDesc::GetLayersCountByDocumentIndex(int32_t docIndex)
{
    return ReadInteger(CUtilsDesc::GetDescriptorByIndex(kDocument, docIndex, 'NmbL'), 'NmbL');
}

int32_t CLayerDesc::GetLayersCountByDocumentID(int32_t docID)
{
    // The count can only be read by document index here, so the ID is first looked up among the
    // documents.
    return GetLayersCountByDocumentIndex(CDocumentDesc::FindDocumentIndexByID(docID));
}

_ADsc* CLayerDesc::GetLayerDescByIndexes(int32_t docIndex, int32_t layerIndex)
{
    // Index 0 has to be sent to the background's own lookup; the general one below serves the
    // layers from 1 up.
    if (layerIndex == 0)
        return CBackgroundLayerDesc::GetBackgroundLayerDescriptorByIndex(docIndex);
    return CUtilsDesc::GetDescriptorByIndexes(docIndex, layerIndex, kDocument, kLayer);
}

int32_t CLayerDesc::GetLayerIDByIndex(int32_t layerIndex)
{
    return CUtilsDesc::IndexToID(kLayer, 'LyrI', layerIndex);
}

int32_t CLayerDesc::GetLayerIDByIndexes(int32_t docIndex, int32_t layerIndex)
{
    return ReadInteger(GetLayerDescByIndexes(docIndex, layerIndex), 'LyrI');
}

CString CLayerDesc::GetLayerTitleByIndexes(int32_t docIndex, int32_t layerIndex)
{
    return ReadTitle(GetLayerDescByIndexes(docIndex, layerIndex));
}

CString CLayerDesc::GetLayerTitle()
{
    return ReadTitle(CUtilsDesc::GetTargetDescriptor(kLayer, 'Nm  '));
}

int32_t CLayerDesc::GetLayerID()
{
    return ReadInteger(CUtilsDesc::GetTargetDescriptor(kLayer, 'LyrI'), 'LyrI');
}

int32_t CLayerDesc::GetLayerIndex()
{
    int32_t const item = ReadInteger(CUtilsDesc::GetTargetDescriptor(kLayer, 'ItmI'), 'ItmI');
    // The editor's item number counts the background as 1 when there is one, while indexes here
    // start the other layers at 1. With a background, item 3 is index 2 and the background itself
    // becomes 0; without one, item 3 stays index 3.
    return CBackgroundLayerDesc::IsThereBackgroundLayer() ? item - 1 : item;
}

int32_t CLayerDesc::FindLayerIndexByID(int32_t docIndex, int32_t id)
{
    int32_t const count = GetLayersCountByDocumentIndex(docIndex);
    // The background of the document asked about, not of the current one.
    int32_t const background = CBackgroundLayerDesc::GetBackgroundLayerIDByIndex(docIndex);
    // -1 stands for "no background". Without the first test, a search for ID -1 in such a document
    // would report index 0 for a layer that doesn't exist.
    if (background != -1 && id == background)
        return 0;
    // The bound is inclusive because the count leaves out the background: 4 means indexes 1 to 4.
    // Each step asks the editor for a descriptor, so a search costs up to count requests; keep the
    // result when it is needed repeatedly.
    for (int32_t index = 1; index <= count; ++index)
        if (GetLayerIDByIndexes(docIndex, index) == id)
            return index;
    return kNotFound;
}

void CLayerDesc::SelectLayerByIndex(int32_t layerIndex)
{
    if (layerIndex == 0)
        CBackgroundLayerDesc::SelectBackgroundLayer();
    else
        CUtilsDesc::SelectByIndex(kLayer, layerIndex);
}

void CLayerDesc::SelectLayerByID(int32_t id)
{
    // Without a background its "ID" is -1, which names no layer to select.
    int32_t const background = CBackgroundLayerDesc::GetBackgroundLayerID();
    if (background != -1 && id == background)
        CBackgroundLayerDesc::SelectBackgroundLayer();
    else
        CUtilsDesc::SelectByID(kLayer, id);
}

void CLayerDesc::AddLayerToSelectionByID(int32_t id)
{
    int32_t const background = CBackgroundLayerDesc::GetBackgroundLayerID();
    // As in SelectLayerByID, the background can't go through the general path by ID, and -1 must
    // not be taken for a match.
    if (background != -1 && id == background)
    {
        CBackgroundLayerDesc::AddBackgroundLayerToSelection();
        return;
    }
    CPIActionRef const reference(true);
    reference.PutIdentifier(kLayer, static_cast<uint32_t>(id));
    PlayAddToSelection(reference, "addToSelection");
}

void CLayerDesc::SelectLayersByID(std::list<int32_t> const& ids)
{
    if (ids.empty())
        return;
    auto at = ids.begin();
    // The first ID replaces the old selection and the rest extend it. Adding the first one too
    // would keep whatever was selected before.
    SelectLayerByID(*at);
    for (++at; at != ids.end(); ++at)
        AddLayerToSelectionByID(*at);
}

void CLayerDesc::SelectAllLayers()
{
    int32_t const count = CUtilsDesc::GetCurrentCount(kDocument, 'NmbL');
    // Picks the bottom layer as the start of a range that the continuous selection below extends
    // to the top. With a background and a count of 5, the background is selected first and the
    // range then runs to index 5.
    if (CBackgroundLayerDesc::IsThereBackgroundLayer())
        CBackgroundLayerDesc::SelectBackgroundLayer();
    else
        SelectLayerByIndex(1);
    // Only the background exists, and it is already selected; there is no top layer to extend to.
    if (count == 0)
        return;
    CPIActionRef const reference(true);
    reference.PutIndex(kLayer, static_cast<uint32_t>(count));
    PlayAddToSelection(reference, "addToSelectionContinuous");
}

void CLayerDesc::ShowByIndex(int32_t layerIndex, bool show, bool effects)
{
    CPIActionRef const reference(true);
    // The effects class goes in before the layer, so the reference reads as the effects of that
    // layer. Without it, the same event shows or hides the layer itself.
    if (effects)
        reference.PutClass('Lefx');
    PutLayer(reference, layerIndex);
    // The show and hide events are given their targets as a list, even for a single one. The
    // holder frees the list when the method ends, also when a later call throws.
    CListHolder const list;
    CPSResult::Check16(sPSActionList->PutReference(list.Get(), reference.Get()), CEXCEPTION_LOCATION);
    CPIActionDesc const descriptor(true);
    descriptor.PutList('null', list.Get());
    Play(show ? 'Shw ' : 'Hd  ', &descriptor);
}

void CLayerDesc::ShowLayerByIndex(int32_t layerIndex, bool show)
{
    CLayerProperties const properties = CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, layerIndex);
    // A layer already in the wanted state gets no event, which lets FlattenImage call this for a
    // whole document at little cost.
    if (properties.visible == show)
        return;
    ShowByIndex(layerIndex, show, false);
}

void CLayerDesc::ShowLayer(bool show)
{
    ShowLayerByIndex(-1, show);
}

void CLayerDesc::ShowLayerEffectsByIndex(int32_t layerIndex, bool show)
{
    CLayerProperties const properties = CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, layerIndex);
    // Only the presence of effects is checked, not whether they are showing, so the event is sent
    // even if nothing changes.
    if (!properties.hasEffects)
        return;
    ShowByIndex(layerIndex, show, true);
}

void CLayerDesc::ShowLayerEffects(bool show)
{
    ShowLayerEffectsByIndex(-1, show);
}

void CLayerDesc::LockLayer(bool transparency, bool composite, bool position, bool all)
{
    char const* const allKey[] = {"protectAll"};
    bool const cleared[] = {false};
    bool const set[] = {true};
    char const* const singleKeys[] = {"protectTransparency", "protectComposite", "protectPosition"};
    bool const singles[] = {transparency, composite, position};
    // The order decides which setting has the last word. With all false, protectAll is cleared
    // first so that it can't undo the single locks sent after it: LockLayer(true, false, false,
    // false) ends with transparency locked alone. With all true, the single flags go first and
    // protectAll comes last, on top of them.
    if (!all)
        PlayLocking(allKey, cleared, 1);
    PlayLocking(singleKeys, singles, 3);
    if (all)
        PlayLocking(allKey, set, 1);
}

void CLayerDesc::SetLayerTitle(char const* title)
{
    // The background is skipped without an error and keeps its title.
    if (CBackgroundLayerDesc::IsThereBackgroundLayer() &&
        GetLayerID() == CBackgroundLayerDesc::GetBackgroundLayerID())
        return;
    CPIActionRef const reference(true);
    // Names the layer by ID, not as the target, though the ID is that of the target layer at this
    // moment.
    reference.PutIdentifier(kLayer, static_cast<uint32_t>(GetLayerID()));
    CPIActionDesc const layer(true);
    layer.PutString('Nm  ', title);
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', reference.Get());
    descriptor.PutObject('T   ', kLayer, layer.Get());
    Play('setd', &descriptor);
}

void CLayerDesc::CreateNewLayer()
{
    CPIActionRef const reference(true);
    reference.PutClass(kLayer);
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', reference.Get());
    Play('Mk  ', &descriptor);
}

void CLayerDesc::CreateNewLayer(float width, float height)
{
    // The new layer must exist before the fill, since the fill paints the target layer and would
    // otherwise overwrite the one that was current. The size is set last because it needs pixels
    // to scale.
    CreateNewLayer();
    CMarqueeDesc::SelectAll();
    CMarqueeDesc::FillMarquee('BckC');
    CLayerGeometryDesc::SetLayerSize(width, height);
}

void CLayerDesc::LayerFromChannel(int32_t channelIndex)
{
    // The channel is applied to the new layer ('AppI'), not copied and pasted: going through the
    // clipboard would replace whatever the user had put there.
    CreateNewLayer();
    CPIActionRef const channel(true);
    channel.PutIndex('Chnl', static_cast<uint32_t>(channelIndex));
    CPIActionDesc const calculation(true);
    calculation.PutReference('T   ', channel.Get());
    CPIActionDesc const descriptor(true);
    descriptor.PutObject('With', 'Clcl', calculation.Get());
    Play('AppI', &descriptor);
}

void CLayerDesc::LayerFromBackground()
{
    CPIActionRef const reference(true);
    // The reference names the background property of the layer class; setting it to a layer object
    // turns the background into an ordinary layer, here at full opacity in normal mode.
    reference.PutProperty(kLayer, 'Bckg');
    CPIActionDesc const layer(true);
    layer.PutUnitFloat('Opct', kPIUnitPercent, 100.0);
    layer.PutEnumerated('Md  ', 'BlnM', 'Nrml');
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', reference.Get());
    descriptor.PutObject('T   ', kLayer, layer.Get());
    Play('setd', &descriptor);
}

void CLayerDesc::DeleteLayer()
{
    CPIActionDesc const descriptor(true);
    PutTargetLayerUnderNull(descriptor);
    Play('Dlt ', &descriptor);
}

void CLayerDesc::DuplicateLayerToDocumentID(int32_t docID)
{
    CPIActionRef const document(true);
    if (docID == -1)
        document.PutEnumerated(kDocument, kPIEnumOrdinal, kPIEnumTarget);
    else
        document.PutIdentifier(kDocument, static_cast<uint32_t>(docID));
    CPIActionDesc const descriptor(true);
    PutTargetLayerUnderNull(descriptor);
    // 'null' holds what is duplicated, the target layer, and 'T   ' holds where it goes.
    descriptor.PutReference('T   ', document.Get());
    Play('Dplc', &descriptor);
}

void CLayerDesc::MergeLayers()
{
    Play('MrgL', nullptr);
}

void CLayerDesc::FlattenImage(bool asIs)
{
    if (!asIs)
    {
        // Flattening discards hidden layers, so their content would be lost unless they are shown
        // first. The background has index 0 and isn't in the count, hence its separate step before
        // the loop.
        if (CBackgroundLayerDesc::IsThereBackgroundLayer())
            ShowLayerByIndex(0, true);
        int32_t const count =
            CDocumentDesc::GetDocumentNumberLayersByID(CDocumentDesc::GetCurrentDocumentID());
        for (int32_t index = 1; index <= count; ++index)
            ShowLayerByIndex(index, true);
    }
    Play('FltI', nullptr);
}

void CLayerDesc::RasterizeLayer()
{
    CPIActionDesc const descriptor(true);
    PutTargetLayerUnderNull(descriptor);
    Play(CPSActionControl::StringIDToTypeID("rasterizeLayer"), &descriptor);
}

std::map<int32_t, CLayerProperties> CLayerDesc::GetLayersPropertiesMap()
{
    std::map<int32_t, CLayerProperties> properties;
    int32_t const count = CUtilsDesc::GetCurrentCount(kDocument, 'NmbL');
    // Stored separately for the same reason: the loop starts at 1 and never reaches index 0.
    // Without a background no entry is made, so the ID -1 doesn't turn up as a key.
    if (CBackgroundLayerDesc::IsThereBackgroundLayer())
        properties[CBackgroundLayerDesc::GetBackgroundLayerID()] =
            CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, 0);
    for (int32_t index = 1; index <= count; ++index)
    {
        int32_t const id = CUtilsDesc::IndexToID(kLayer, 'LyrI', index);
        properties[id] = CLayerPropertyDesc::GetLayerPropertiesByIndexes(-1, index);
    }
    return properties;
}

std::list<int32_t> CLayerDesc::GetLayersList(uint32_t mask)
{
    std::list<int32_t> ids;
    // The order comes from the map's keys, not from the stacking: layers with IDs 7 and 3 are
    // listed as 3, 7 even if 7 lies below 3. Use indexes when the position matters.
    for (auto const& [id, properties] : GetLayersPropertiesMap())
        if (properties.Matches(mask))
            ids.push_back(id);
    return ids;
}

} // namespace Common::Photoshop
