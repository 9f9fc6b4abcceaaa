#pragma once

#include "Common/Code/Photoshop/FloatRect.h"

#include <cstdint>

namespace Common::Photoshop
{

class CPIActionDesc;

// Bounds of editor layers, and moves, scaling, rotation and resizing of the target layer. Bounds
// are in document pixels as the editor reports them; a layer's size is right - left + 1 by
// bottom - top + 1.
class CLayerGeometryDesc
{
public:
    static void GetLayerBound(FloatRect& bound);
    static void GetLayerSize(float& width, float& height);
    // The float size rounded half up.
    static void GetLayerSize(int32_t& width, int32_t& height);
    static bool IsLayerEmpty();
    static void OffsetLayer(double dx, double dy);
    static void MoveLayer(double x, double y);
    static void ScaleLayer(double width, double height);
    // Resizes the layer's content area by the rounded difference to the size asked for.
    static void SetLayerSize(double width, double height);
    // Grows (background colour) or shrinks the content area by dx columns at the right and dy rows
    // at the bottom, shrinking first. The selection is empty afterwards; when an editor call fails,
    // the layer is moved back to where it was before the strip being made, and the failure goes on.
    static void OffsetLayerSize(int32_t dx, int32_t dy);
    static void RotateLayer(float x, float y, float angle);
    // The union of the bounds of the document's layers above the background, leaving out group
    // markers, adjustment layers and empty layers; all zero when none is left.
    static void GetLayersUnionBound(int32_t docID, FloatRect& bound);

    // The "bounds" object of a layer descriptor.
    static void ReadBounds(CPIActionDesc const& layer, FloatRect& bound);

private:
    // One strip of OffsetLayerSize: the layer moved by (ox, oy), the strip selected and filled
    // (grow) or deleted, the selection dropped, the layer moved back.
    static void MakeStrip(double ox, double oy, FloatRect const& strip, bool grow);
    // A strip (document pixels, the layer where it is) made in pieces no larger than the canvas,
    // each with the layer moved so that the piece meets the canvas's right and bottom edges.
    static void MakeStrips(FloatRect const& canvas, FloatRect const& strip, bool grow);
};

} // namespace Common::Photoshop
