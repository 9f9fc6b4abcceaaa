/*
 * Works out what a layer is from its action descriptor: some kinds show by the mere presence of a
 * key, groups by a section value or a name, and locks by booleans inside a nested object.
 * GetLayerPropertiesByIndexes fetches one descriptor, runs the predicates over it and gathers the
 * answers in a record, which the filter test then reads. Group pairing takes another path: it
 * walks the layers by index and reads just the section property of each.
 */
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"

#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"

#include <cstring>
#include <vector>

namespace Common::Photoshop
{

namespace
{
constexpr uint32_t kLayer = 'Lyr ';

uint32_t TypeID(char const* id)
{
    return CPSActionControl::StringIDToTypeID(id);
}

// The key must hold a 'bool', since GetDataByKey chooses how many bytes to write from the stored
// type and there is room for one here. A missing key throws instead of reading as false.
bool ReadBoolean(CPIActionDesc const& descriptor, uint32_t key)
{
    unsigned char value = 0;
    descriptor.GetDataByKey(key, &value, nullptr);
    return value != 0;
}

// Compares the enumeration's type as well as its value. There is no HasKey test first, so callers
// get an exception, not false, for a layer without the property.
bool IsSection(CPIActionDesc& layer, char const* value)
{
    uint32_t type = 0;
    uint32_t section = 0;
    layer.GetEnumerated("layerSection", &type, &section);
    return type == TypeID("layerSectionType") && section == TypeID(value);
}
} // namespace

bool CLayerPropertyDesc::IsTextLayer(CPIActionDesc& layer)
{
    return layer.HasKey('Txt ');
}

bool CLayerPropertyDesc::IsAdjustmentLayer(CPIActionDesc& layer)
{
    return layer.HasKey('Adjs');
}

bool CLayerPropertyDesc::HasLayerEffects(CPIActionDesc& layer)
{
    return layer.HasKey('Lefx');
}

bool CLayerPropertyDesc::IsVideoLayer(CPIActionDesc& layer)
{
    return layer.HasKey("videoLayer");
}

bool CLayerPropertyDesc::Is3DLayer(CPIActionDesc& layer)
{
    return layer.HasKey("layer3D");
}

bool CLayerPropertyDesc::IsVisible(CPIActionDesc& layer)
{
    return ReadBoolean(layer, 'Vsbl');
}

bool CLayerPropertyDesc::IsLayerEffectsVisible(CPIActionDesc& layer)
{
    // The order matters: a layer without effects answers false before 'lfxv' is read, and reading
    // that key where it is missing would throw.
    return HasLayerEffects(layer) && ReadBoolean(layer, 'lfxv');
}

bool CLayerPropertyDesc::IsGroupLayer(CPIActionDesc& layer)
{
    return IsSection(layer, "layerSectionStart");
}

// Goes by the layer's name alone, not by "layerSection" as the pairing below does. The name must
// equal the marker exactly.
bool CLayerPropertyDesc::IsGroupMarkLayer(CPIActionDesc& layer)
{
    char name[256] = {};
    // Holds the capacity going in and the text length coming out. A longer name is cut to 255
    // characters, which cannot make it equal the 14-character marker.
    uint32_t size = sizeof name;
    layer.GetDataByKey('Nm  ', name, &size);
    return std::strcmp(name, kGroupEndName) == 0;
}

// Raster is what remains when no other kind fits, so a new kind of layer has to be added to this
// list or it will count as raster. The tests stop at the first match, which keeps the section read
// of IsGroupLayer from running on adjustment, text, video and 3D layers.
bool CLayerPropertyDesc::IsRasterLayer(CPIActionDesc& layer)
{
    return !(IsAdjustmentLayer(layer) || IsTextLayer(layer) || IsVideoLayer(layer) || Is3DLayer(layer) ||
             IsGroupLayer(layer) || IsGroupMarkLayer(layer));
}

bool CLayerPropertyDesc::IsLocked(CPIActionDesc& layer, char const* lock)
{
    _ADsc* object = nullptr;
    uint32_t cls = 0;
    layer.GetDataByKey("layerLocking", &object, &cls);
    // The wrapper is given ownership of the nested object, so it is released on return, also when
    // the read below throws. Each lock query fetches the object again.
    CPIActionDesc const locking(object, true);
    return ReadBoolean(locking, TypeID(lock));
}

bool CLayerPropertyDesc::IsAllLocked(CPIActionDesc& layer)
{
    return IsLocked(layer, "protectAll");
}

bool CLayerPropertyDesc::IsPositionLocked(CPIActionDesc& layer)
{
    return IsLocked(layer, "protectPosition");
}

bool CLayerPropertyDesc::IsCompositLocked(CPIActionDesc& layer)
{
    return IsLocked(layer, "protectComposite");
}

bool CLayerPropertyDesc::IsTransparencyLocked(CPIActionDesc& layer)
{
    return IsLocked(layer, "protectTransparency");
}

CLayerProperties CLayerPropertyDesc::GetLayerPropertiesByIndexes(int32_t docIndex, int32_t layerIndex)
{
    CLayerProperties properties;
    CPIActionDesc layer(CLayerDesc::GetLayerDescByIndexes(docIndex, layerIndex), true);
    properties.transparencyLocked = IsTransparencyLocked(layer);
    properties.compositeLocked = IsCompositLocked(layer);
    properties.positionLocked = IsPositionLocked(layer);
    properties.allLocked = IsAllLocked(layer);
    properties.raster = IsRasterLayer(layer);
    properties.text = IsTextLayer(layer);
    properties.groupEnd = IsGroupMarkLayer(layer);
    properties.groupStart = IsGroupLayer(layer);
    properties.video = IsVideoLayer(layer);
    properties.is3D = Is3DLayer(layer);
    properties.adjustment = IsAdjustmentLayer(layer);
    properties.visible = IsVisible(layer);
    properties.hasEffects = HasLayerEffects(layer);
    properties.effectsVisible = IsLayerEffectsVisible(layer);
    // The capacity, terminator included. A 300-character name is stored as 256 characters and a
    // terminator.
    uint32_t size = CLayerProperties::kNameSize;
    layer.GetDataByKey('Nm  ', properties.name, &size);
    return properties;
}

bool CLayerPropertyDesc::IsLayerFilterAcessibleByIndexes(int32_t docIndex, int32_t layerIndex)
{
    CLayerProperties const properties = GetLayerPropertiesByIndexes(docIndex, layerIndex);
    // Position and transparency locks do not stand in the way of a filter here.
    return properties.raster && properties.visible && !properties.compositeLocked && !properties.allLocked;
}

int32_t CLayerPropertyDesc::FindGroupEndIndexByGroupStartIndex(int32_t startIndex)
{
    int32_t const count = CLayerDesc::GetLayersCount();
    std::vector<int32_t> starts;
    std::vector<int32_t> ends;
    // A negative count converted to size_t would ask for an enormous reservation, hence the floor
    // of 0.
    starts.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    ends.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    uint32_t const sectionType = TypeID("layerSectionType");
    uint32_t const start = TypeID("layerSectionStart");
    uint32_t const end = TypeID("layerSectionEnd");
    for (int32_t index = 1; index <= count; ++index)
    {
        CPIActionDesc const layer(CUtilsDesc::GetDescriptorByIndex(kLayer, index, "layerSection"), true);
        // GetEnumerated fails on a missing key, so a layer without the property is passed over
        // before it is read.
        if (!layer.HasKey("layerSection"))
            continue;
        uint32_t type = 0;
        uint32_t value = 0;
        layer.GetEnumerated("layerSection", &type, &value);
        if (type != sectionType)
            continue;
        if (value == start)
            starts.push_back(index);
        else if (value == end)
            ends.push_back(index);
    }
    // With unequal counts the lists cannot be matched by position. Layers are numbered from 1 in
    // the loop, so 0 cannot be mistaken for a found index.
    if (starts.size() != ends.size())
        return 0;
    for (std::size_t k = 0; k < starts.size(); ++k)
        if (starts[k] == startIndex)
            return ends[k];
    return 0;
}

int32_t CLayerPropertyDesc::FindGroupEndIndexByGroupStartID(int32_t id)
{
    // The ID's layer index, not its item index: with a background the two differ by one.
    return FindGroupEndIndexByGroupStartIndex(CLayerDesc::FindLayerIndexByID(CUtilsDesc::kTargetIndex, id));
}

} // namespace Common::Photoshop
