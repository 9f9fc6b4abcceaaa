#pragma once

#include "Host/Documents/CHostLayer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Host
{

// The layers of a document: the background (whose pixels are the document's own), when there is
// one, and the other layers from the bottom up, with the layers selected (the target last).
//
// Layer indexes count from the bottom: 0 is the background, 1 to Count() the other layers. Item
// indexes ('ItmI') count the background as item 1 when there is one. IDs stay with a layer while it
// exists and are never given twice in one document.
class CLayerStack
{
public:
    // The background of a new document.
    static constexpr int32_t kFirstBackgroundID = 1;
    static constexpr int32_t kNone = -1;

    CLayerStack();

    bool HasBackground() const { return m_hasBackground; }
    // Layers other than the background ('NmbL').
    int32_t Count() const { return static_cast<int32_t>(m_layers.size()); }
    // The layer at index 1..Count(); null otherwise (the background is not a CHostLayer).
    CHostLayer* At(int32_t index);
    CHostLayer const* At(int32_t index) const;
    // The index of the layer with the ID: 0 for the background, kNone when there is none.
    int32_t IndexOfID(int32_t id) const;
    int32_t IDAt(int32_t index) const;
    int32_t ItemIndex(int32_t index) const { return m_hasBackground ? index + 1 : index; }
    // The layer index of an item index; kNone when there is no such layer.
    int32_t IndexOfItem(int32_t item) const;
    bool IsValidIndex(int32_t index) const
    {
        return (index == 0 && m_hasBackground) || (index >= 1 && index <= Count());
    }

    // The background's own properties (it has no pixels here).
    int32_t BackgroundID() const { return m_hasBackground ? m_backgroundID : kNone; }
    std::string const& BackgroundName() const { return m_backgroundName; }
    bool BackgroundVisible() const { return m_backgroundVisible; }
    void SetBackgroundVisible(bool visible) { m_backgroundVisible = visible; }

    // Selection: the target is the last one selected; kNone when no layer is selected.
    int32_t TargetIndex() const;
    std::vector<int32_t> SelectedIndexes() const; // ascending
    std::vector<int32_t> const& SelectedIDs() const { return m_selected; }
    void Select(int32_t index);
    void AddToSelection(int32_t index);
    // Every layer from the target to the index, both included, the index becoming the target.
    void AddRangeToSelection(int32_t index);
    bool IsSelected(int32_t index) const;

    // A new layer of that ID is placed at the index (1..Count()+1), the layers from there up moving
    // one up; it keeps its own ID when it has one, otherwise gets a new one. Returns the ID.
    int32_t Insert(int32_t index, CHostLayer layer);
    // Takes the layer out (selection included); the background cannot be removed this way.
    CHostLayer Remove(int32_t index);
    // The background becomes the layer given (it must carry the background's pixels); the layer
    // keeps the background's ID.
    void BackgroundToLayer(CHostLayer layer);
    // A new background takes the place of every layer (after a flatten), under a new ID.
    void FlattenToBackground();
    // A background is removed: the document keeps only its other layers.
    void DropBackground();

    // What the canvas operations do to the layers: every layer moves by (dx, dy); is scaled by the
    // factors about the canvas's origin; is mirrored within a canvas of that size.
    void Shift(int32_t dx, int32_t dy);
    void Scale(double sx, double sy);
    void Flip(bool horizontal, int32_t canvasWidth, int32_t canvasHeight);
    // Turned clockwise with the canvas, whose size goes from (width, height) to (newWidth, newHeight)
    // about its centre.
    void Rotate(double degrees, int32_t width, int32_t height, int32_t newWidth, int32_t newHeight);

    int32_t NewID() { return m_nextID++; }
    // "Layer N", numbered on from the layers made so far.
    std::string NewLayerName() { return "Layer " + std::to_string(m_nextNumber++); }
    std::string NewGroupName() { return "Group " + std::to_string(m_nextGroup++); }

    bool operator==(CLayerStack const& other) const = default;

private:
    bool m_hasBackground = true;
    std::string m_backgroundName = "Background";
    bool m_backgroundVisible = true;
    std::vector<CHostLayer> m_layers;
    std::vector<int32_t> m_selected;
    int32_t m_backgroundID = kFirstBackgroundID;
    int32_t m_nextID = kFirstBackgroundID + 1;
    int32_t m_nextNumber = 1;
    int32_t m_nextGroup = 1;
};

} // namespace Host
