/*
 * Keeps the order and the selection of a document's layers. The vector holds only the layers above
 * the background, so index i sits at position i - 1, and index 0 is answered from separate
 * background fields. The selection is a list of IDs in the order of selecting, so inserting or
 * removing other layers does not disturb it; indexes are worked out from the IDs on demand. The
 * canvas operations change the offsets and pixels of the stored layers alone.
 */
#include "Host/Documents/CLayerStack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Host
{

CLayerStack::CLayerStack() : m_selected{kFirstBackgroundID} {}

CHostLayer* CLayerStack::At(int32_t index)
{
    return index >= 1 && index <= Count() ? &m_layers[static_cast<std::size_t>(index - 1)] : nullptr;
}

CHostLayer const* CLayerStack::At(int32_t index) const
{
    return index >= 1 && index <= Count() ? &m_layers[static_cast<std::size_t>(index - 1)] : nullptr;
}

int32_t CLayerStack::IndexOfID(int32_t id) const
{
    // The flag must be tested too: m_backgroundID keeps its value after DropBackground, and
    // BackgroundToLayer gives that same ID to an ordinary layer, which the loop below has to find.
    if (m_hasBackground && id == m_backgroundID)
        return 0;
    for (int32_t index = 1; index <= Count(); ++index)
        if (At(index)->id == id)
            return index;
    return kNone;
}

int32_t CLayerStack::IDAt(int32_t index) const
{
    if (index == 0)
        return m_hasBackground ? m_backgroundID : kNone;
    CHostLayer const* layer = At(index);
    return layer != nullptr ? layer->id : kNone;
}

int32_t CLayerStack::IndexOfItem(int32_t item) const
{
    // With a background item 1 is index 0, without one it is index 1. Item 0 becomes -1 or 0, and
    // IsValidIndex turns down both.
    int32_t const index = m_hasBackground ? item - 1 : item;
    return IsValidIndex(index) ? index : kNone;
}

int32_t CLayerStack::TargetIndex() const
{
    return m_selected.empty() ? kNone : IndexOfID(m_selected.back());
}

std::vector<int32_t> CLayerStack::SelectedIndexes() const
{
    std::vector<int32_t> indexes;
    for (int32_t id : m_selected)
        if (int32_t const index = IndexOfID(id); index != kNone)
            indexes.push_back(index);
    // Sorting loses the order of selecting, so the target cannot be read from this result;
    // TargetIndex gives it.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

bool CLayerStack::IsSelected(int32_t index) const
{
    int32_t const id = IDAt(index);
    return id != kNone && std::find(m_selected.begin(), m_selected.end(), id) != m_selected.end();
}

void CLayerStack::Select(int32_t index)
{
    m_selected.clear();
    if (IsValidIndex(index))
        m_selected.push_back(IDAt(index));
}

void CLayerStack::AddToSelection(int32_t index)
{
    if (!IsValidIndex(index))
        return;
    int32_t const id = IDAt(index);
    // Taking the ID out first keeps it unique in the list and makes a layer that was already
    // selected the new target.
    m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), id), m_selected.end());
    m_selected.push_back(id);
}

void CLayerStack::AddRangeToSelection(int32_t index)
{
    int32_t const from = TargetIndex();
    if (from == kNone)
    {
        AddToSelection(index);
        return;
    }
    // From target 2 to index 4 this adds 2, 3 and 4; from 4 to 2 it adds 4, 3 and 2. Invalid
    // indexes on the way are skipped by AddToSelection.
    int32_t const step = index >= from ? 1 : -1;
    for (int32_t at = from; at != index + step; at += step)
        AddToSelection(at);
}

int32_t CLayerStack::Insert(int32_t index, CHostLayer layer)
{
    // ID 0 means the layer has none yet. A given ID pushes the counter past itself, so that NewID
    // cannot repeat it: ID 7 with the counter at 3 moves the counter to 8.
    if (layer.id == 0)
        layer.id = NewID();
    else
        m_nextID = std::max(m_nextID, layer.id + 1);
    int32_t const at = std::clamp(index, 1, Count() + 1);
    int32_t const id = layer.id;
    m_layers.insert(m_layers.begin() + (at - 1), std::move(layer));
    return id;
}

CHostLayer CLayerStack::Remove(int32_t index)
{
    // The index must be 1 to Count(), as At gives null for anything else. The copy is taken before
    // the erase because its ID is still needed to clear the selection.
    CHostLayer layer = *At(index);
    m_layers.erase(m_layers.begin() + (index - 1));
    m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), layer.id), m_selected.end());
    return layer;
}

void CLayerStack::BackgroundToLayer(CHostLayer layer)
{
    // Must be read before DropBackground, which takes the background's ID out of the selection.
    bool const selected = IsSelected(0);
    layer.id = m_backgroundID;
    DropBackground();
    int32_t const id = Insert(1, std::move(layer));
    if (selected)
        m_selected.push_back(id);
}

void CLayerStack::FlattenToBackground()
{
    m_layers.clear();
    m_hasBackground = true;
    m_backgroundVisible = true;
    m_backgroundID = NewID();
    m_selected.assign(1, m_backgroundID);
}

void CLayerStack::DropBackground()
{
    if (!m_hasBackground)
        return;
    m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), m_backgroundID), m_selected.end());
    m_hasBackground = false;
}

void CLayerStack::Shift(int32_t dx, int32_t dy)
{
    for (CHostLayer& layer : m_layers)
    {
        layer.left += dx;
        layer.top += dy;
    }
}

void CLayerStack::Scale(double sx, double sy)
{
    for (CHostLayer& layer : m_layers)
    {
        if (layer.pixels.IsEmpty())
            continue;
        // The edges are rounded, not the size, so layers that touch still touch afterwards. At
        // factor 0.5 a layer from 1 to 4 goes to 1 to 2. A layer whose edges round together still
        // keeps one pixel.
        int32_t const left = static_cast<int32_t>(std::lround(layer.left * sx));
        int32_t const top = static_cast<int32_t>(std::lround(layer.top * sy));
        int32_t const right = static_cast<int32_t>(std::lround((layer.left + layer.pixels.Width()) * sx));
        int32_t const bottom = static_cast<int32_t>(std::lround((layer.top + layer.pixels.Height()) * sy));
        layer.pixels = layer.pixels.Resampled(std::max(1, right - left), std::max(1, bottom - top));
        layer.left = left;
        layer.top = top;
    }
}

void CLayerStack::Flip(bool horizontal, int32_t canvasWidth, int32_t canvasHeight)
{
    for (CHostLayer& layer : m_layers)
    {
        if (layer.pixels.IsEmpty())
            continue;
        layer.pixels = layer.pixels.Flipped(horizontal);
        // The far edge becomes the near one: on a canvas 100 wide, a layer at 10 that is 30 wide
        // moves to 60.
        if (horizontal)
            layer.left = canvasWidth - (layer.left + layer.pixels.Width());
        else
            layer.top = canvasHeight - (layer.top + layer.pixels.Height());
    }
}

void CLayerStack::Rotate(double degrees, int32_t width, int32_t height, int32_t newWidth, int32_t newHeight)
{
    double const radians = degrees * std::numbers::pi / 180.0;
    double const cosine = std::cos(radians);
    double const sine = std::sin(radians);
    for (CHostLayer& layer : m_layers)
    {
        if (layer.pixels.IsEmpty())
            continue;
        // The layer's centre about the canvas's centre, turned; y grows downwards.
        double const dx = layer.left + layer.pixels.Width() / 2.0 - width / 2.0;
        double const dy = layer.top + layer.pixels.Height() / 2.0 - height / 2.0;
        // At 90 degrees a canvas of 100 by 50 becomes 50 by 100, and a layer centred at (90, 25)
        // goes to (25, 90).
        double const x = newWidth / 2.0 + dx * cosine - dy * sine;
        double const y = newHeight / 2.0 + dx * sine + dy * cosine;
        std::vector<double> const fills(static_cast<std::size_t>(layer.pixels.PlaneCount()), 0.0);
        layer.pixels = layer.pixels.Rotated(degrees, fills);
        // The size is read again after the turn, so the turned pixels are centred on the new point
        // whatever size they came back with.
        layer.left = static_cast<int32_t>(std::lround(x - layer.pixels.Width() / 2.0));
        layer.top = static_cast<int32_t>(std::lround(y - layer.pixels.Height() / 2.0));
    }
}

} // namespace Host
