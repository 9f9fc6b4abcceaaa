#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CLayerProperties.h"
#include "Platform/Photoshop/PITypes.h"

#include <cstdint>
#include <list>
#include <map>

namespace Common::Photoshop
{

// The layers of editor documents. Layer indexes count from the bottom: 0 is the background, 1 to
// the layer count ('NmbL', background not counted) the other layers, -1 the target layer. Document
// index -1 is the target document. Host errors surface as CPSException.
class CLayerDesc
{
public:
    static constexpr int32_t kNotFound = -2;

    static int32_t GetLayersCount();
    static int32_t GetLayersCountByDocumentIndex(int32_t docIndex);
    static int32_t GetLayersCountByDocumentID(int32_t docID);
    // The raw layer descriptor; the caller owns it.
    static _ADsc* GetLayerDescByIndexes(int32_t docIndex, int32_t layerIndex);
    static int32_t GetLayerIDByIndex(int32_t layerIndex);
    static int32_t GetLayerIDByIndexes(int32_t docIndex, int32_t layerIndex);
    static CString GetLayerTitleByIndexes(int32_t docIndex, int32_t layerIndex);
    static CString GetLayerTitle();
    static int32_t GetLayerID();
    // The target layer's index (background 0).
    static int32_t GetLayerIndex();
    // The index of the layer with the ID in the document at docIndex: 0 for that document's
    // background, kNotFound when no layer has it.
    static int32_t FindLayerIndexByID(int32_t docIndex, int32_t id);

    static void SelectLayerByIndex(int32_t layerIndex);
    static void SelectLayerByID(int32_t id);
    static void AddLayerToSelectionByID(int32_t id);
    static void SelectLayersByID(std::list<int32_t> const& ids);
    static void SelectAllLayers();
    static void ShowLayerByIndex(int32_t layerIndex, bool show);
    static void ShowLayer(bool show);
    static void ShowLayerEffectsByIndex(int32_t layerIndex, bool show);
    static void ShowLayerEffects(bool show);
    static void LockLayer(bool transparency, bool composite, bool position, bool all);
    static void SetLayerTitle(char const* title);
    static void CreateNewLayer();
    // A new layer filled with the background colour and sized width x height (layer geometry).
    static void CreateNewLayer(float width, float height);
    // A new layer holding the channel's pixels, made without the clipboard.
    static void LayerFromChannel(int32_t channelIndex);
    static void LayerFromBackground();
    static void DeleteLayer();
    static void DuplicateLayerToDocumentID(int32_t docID);
    static void MergeLayers();
    // With asIs false, every layer is shown first.
    static void FlattenImage(bool asIs);
    static void RasterizeLayer();

    // The properties of every layer of the current document, by layer ID.
    static std::map<int32_t, CLayerProperties> GetLayersPropertiesMap();
    // The IDs of the current document's layers matching the mask, in ascending ID order.
    static std::list<int32_t> GetLayersList(uint32_t mask);

private:
    static void ShowByIndex(int32_t layerIndex, bool show, bool effects);
};

} // namespace Common::Photoshop
