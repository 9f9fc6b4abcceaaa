#include "Common/Code/Photoshop/CLayerGeometryDesc.h"

#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CFloatRect.h"
#include "Common/Code/Photoshop/CImageDesc.h"
#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"
#include "Common/Code/Photoshop/CMarqueeDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Platform/Photoshop/PICodes.h"

#include <algorithm>
#include <cmath>

namespace Common::Photoshop
{

namespace
{
constexpr uint32_t kLayer = 'Lyr ';

void PutTargetLayerUnderNull(CPIActionDesc const& descriptor)
{
    CPIActionRef const reference(true);
    reference.PutEnumerated(kLayer, kPIEnumOrdinal, kPIEnumTarget);
    descriptor.PutReference('null', reference.Get());
}

void PutPoint(CPIActionDesc const& point, uint32_t unit, double horizontal, double vertical)
{
    point.PutUnitFloat('Hrzn', unit, horizontal);
    point.PutUnitFloat('Vrtc', unit, vertical);
}

double ReadUnitFloat(CPIActionDesc const& descriptor, uint32_t key)
{
    double value = 0.0;
    uint32_t unit = 0;
    descriptor.GetDataByKey(key, &value, &unit);
    return value;
}

void Shift(FloatRect& r, double dx, double dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}
} // namespace

void CLayerGeometryDesc::ReadBounds(CPIActionDesc const& layer, FloatRect& bound)
{
    _ADsc* object = nullptr;
    uint32_t cls = 0;
    layer.GetDataByKey("bounds", &object, &cls);
    CPIActionDesc const bounds(object, true);
    bound.left = ReadUnitFloat(bounds, 'Left');
    bound.top = ReadUnitFloat(bounds, 'Top ');
    bound.right = ReadUnitFloat(bounds, 'Rght');
    bound.bottom = ReadUnitFloat(bounds, 'Btom');
}

void CLayerGeometryDesc::GetLayerBound(FloatRect& bound)
{
    CPIActionDesc const layer(CUtilsDesc::GetTargetDescriptor(kLayer, "bounds"), true);
    ReadBounds(layer, bound);
}

void CLayerGeometryDesc::GetLayerSize(float& width, float& height)
{
    FloatRect bound{};
    GetLayerBound(bound);
    width = static_cast<float>(bound.right - bound.left + 1.0);
    height = static_cast<float>(bound.bottom - bound.top + 1.0);
}

void CLayerGeometryDesc::GetLayerSize(int32_t& width, int32_t& height)
{
    float w = 0.0f, h = 0.0f;
    GetLayerSize(w, h);
    width = static_cast<int32_t>(w + 0.5f);
    height = static_cast<int32_t>(h + 0.5f);
}

bool CLayerGeometryDesc::IsLayerEmpty()
{
    FloatRect bound{};
    GetLayerBound(bound);
    return !(bound.right > bound.left) || !(bound.bottom > bound.top);
}

void CLayerGeometryDesc::OffsetLayer(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return;
    CPIActionDesc const offset(true);
    PutPoint(offset, kPIUnitPixels, dx, dy);
    CPIActionDesc const descriptor(true);
    PutTargetLayerUnderNull(descriptor);
    descriptor.PutObject('T   ', 'Ofst', offset.Get());
    CPSActionControl::Play('move', descriptor.Get(), kPIDialogSilent, nullptr);
}

void CLayerGeometryDesc::MoveLayer(double x, double y)
{
    FloatRect bound{};
    GetLayerBound(bound);
    OffsetLayer(x - bound.left, y - bound.top);
}

void CLayerGeometryDesc::ScaleLayer(double width, double height)
{
    FloatRect bound{};
    GetLayerBound(bound);
    float cw = 0.0f, ch = 0.0f;
    GetLayerSize(cw, ch);
    CPIActionDesc const offset(true);
    PutPoint(offset, kPIUnitPixels, width - cw, height - ch);
    CPIActionDesc const descriptor(true);
    PutTargetLayerUnderNull(descriptor);
    descriptor.PutEnumerated('FTcs', 'QCSt', 'Qcsa');
    descriptor.PutObject('Ofst', 'Ofst', offset.Get());
    // Sizes read one more than the pixels (right - left + 1): the scale is that of the pixels, so
    // that a layer scaled to a size reads that size afterwards.
    double const pixelsX = cw > 1.0f ? cw - 1.0 : cw, pixelsY = ch > 1.0f ? ch - 1.0 : ch;
    descriptor.PutUnitFloat('Wdth', kPIUnitPercent, 100.0 * (cw > 1.0f ? width - 1.0 : width) / pixelsX);
    descriptor.PutUnitFloat('Hght', kPIUnitPercent, 100.0 * (ch > 1.0f ? height - 1.0 : height) / pixelsY);
    CPSActionControl::Play('Trnf', descriptor.Get(), kPIDialogSilent, nullptr);
    MoveLayer(bound.left, bound.top);
}

void CLayerGeometryDesc::SetLayerSize(double width, double height)
{
    float cw = 0.0f, ch = 0.0f;
    GetLayerSize(cw, ch);
    // Rounded: a truncated difference leaves the layer a column or row short (150.9 wide is 151).
    OffsetLayerSize(static_cast<int32_t>(std::lround(width - cw)),
                    static_cast<int32_t>(std::lround(height - ch)));
}

void CLayerGeometryDesc::MakeStrip(double ox, double oy, FloatRect const& strip, bool grow)
{
    OffsetLayer(ox, oy);
    try
    {
        CMarqueeDesc::SetRectangularMarquee(strip.left, strip.top, strip.right, strip.bottom, 0.0);
        if (grow)
            CMarqueeDesc::FillMarquee('BckC');
        else if (int32_t const code = CMarqueeDesc::DeleteMarquee(); code != 0)
            throw CPSException(code, CEXCEPTION_LOCATION);
        CMarqueeDesc::ResetMarquee();
    }
    catch (...)
    {
        // Back where the layer was before this strip; the first failure is the one reported.
        CMarqueeDesc::ResetMarquee();
        try
        {
            OffsetLayer(-ox, -oy);
        }
        catch (...)
        {
        }
        throw;
    }
    OffsetLayer(-ox, -oy);
}

void CLayerGeometryDesc::OffsetLayerSize(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    CMarqueeDesc::ResetMarquee();
    FloatRect canvas{};
    CImageDesc::GetCanvasBoundByID(-1, canvas);
    // The canvas bound names its last column and row, while the editor's layer bounds end one past
    // their last pixel: the layer is moved against the canvas's outer edges, so that a layer as wide
    // as the canvas does not end up a column outside it, where no strip can reach.
    canvas.right += 1.0;
    canvas.bottom += 1.0;
    FloatRect L{};
    GetLayerBound(L);

    // Shrinks come first: their strips are then no longer than the layer was, and a layer cut down
    // and grown is made once at its new size.
    if (dy < 0)
    {
        MakeStrips(canvas, FloatRect{L.bottom + dy, L.left, L.bottom, L.right}, false);
        L.bottom += dy;
    }
    if (dx < 0)
    {
        MakeStrips(canvas, FloatRect{L.top, L.right + dx, L.bottom, L.right}, false);
        L.right += dx;
    }
    if (dy > 0)
    {
        MakeStrips(canvas, FloatRect{L.bottom, L.left, L.bottom + dy, L.right}, true);
        L.bottom += dy;
    }
    if (dx > 0)
        MakeStrips(canvas, FloatRect{L.top, L.right, L.bottom, L.right + dx}, true);
}

void CLayerGeometryDesc::MakeStrips(FloatRect const& canvas, FloatRect const& strip, bool grow)
{
    // The editor fills and deletes only inside the canvas: a strip longer than the canvas (a layer
    // larger than the canvas) would otherwise leave a part of it as it was.
    double const width = std::max(canvas.right - canvas.left, 1.0);
    double const height = std::max(canvas.bottom - canvas.top, 1.0);
    for (double bottom = strip.bottom; bottom > strip.top; bottom -= height)
        for (double right = strip.right; right > strip.left; right -= width)
        {
            FloatRect piece{std::max(strip.top, bottom - height), std::max(strip.left, right - width), bottom, right};
            double const ox = canvas.right - piece.right;
            double const oy = canvas.bottom - piece.bottom;
            Shift(piece, ox, oy);
            MakeStrip(ox, oy, piece, grow);
        }
}

void CLayerGeometryDesc::RotateLayer(float x, float y, float angle)
{
    CPIActionDesc const position(true);
    PutPoint(position, kPIUnitDistance, x, y);
    CPIActionDesc const offset(true);
    PutPoint(offset, kPIUnitDistance, 0.0, 0.0);
    CPIActionDesc const descriptor(true);
    PutTargetLayerUnderNull(descriptor);
    descriptor.PutEnumerated('FTcs', 'QCSt', 'Qcsi');
    descriptor.PutObject('Pstn', 'Pnt ', position.Get());
    descriptor.PutObject('Ofst', 'Ofst', offset.Get());
    descriptor.PutUnitFloat('Angl', kPIUnitAngle, angle);
    CPSActionControl::Play('Trnf', descriptor.Get(), kPIDialogSilent, nullptr);
}

void CLayerGeometryDesc::GetLayersUnionBound(int32_t docID, FloatRect& bound)
{
    int32_t const docIndex = CDocumentDesc::FindDocumentIndexByID(docID);
    int32_t const count = CLayerDesc::GetLayersCountByDocumentID(docID);
    CFloatRect united;
    bool any = false;
    for (int32_t index = 1; index <= count; ++index)
    {
        CLayerProperties const properties = CLayerPropertyDesc::GetLayerPropertiesByIndexes(docIndex, index);
        if (properties.groupStart || properties.groupEnd || properties.adjustment)
            continue;
        CPIActionDesc const layer(CLayerDesc::GetLayerDescByIndexes(docIndex, index), true);
        FloatRect r{};
        ReadBounds(layer, r);
        if (CFloatRect::IsEmpty(r))
            continue;
        if (any)
            static_cast<FloatRect&>(united) = CFloatRect::Union(united, r);
        else
            static_cast<FloatRect&>(united) = r;
        any = true;
    }
    bound = united;
}

} // namespace Common::Photoshop
