#pragma once

#include "Common/Code/Photoshop/FloatRect.h"

#include <cstdint>

namespace Common::Photoshop
{

// The canvas of a document: its size and resolution read back, and the events that change it
// (canvas size, crop, trim, rotation, duplication), played with the silent dialog option.
class CImageDesc
{
public:
    // The document's ('Dcmn' by ID; -1: the target document) resolution in pixels per inch and its
    // width and height in pixels ('Wdth'/'Hght' are distances at 72 per inch). Null outputs are
    // skipped.
    static void GetCanvasGeometryByID(int32_t docID, double* resolution, double* width, double* height);
    // The same, each rounded to the nearest integer (halves away from zero).
    static void GetCanvasGeometryByID(int32_t docID, int32_t* resolution, int32_t* width, int32_t* height);
    // {0, 0, height - 1, width - 1}: the last pixel row and column.
    static void GetCanvasBoundByID(int32_t docID, FloatRect& bound);

    // Anchors 'LfTp' (left, top) and 'RgBt' (right, bottom); any other anchor sends none.
    static void SetCanvasSize(double width, double height, uint32_t anchor);
    static void OffsetCanvasSize(double dw, double dh, uint32_t horizontal, uint32_t vertical);
    // Crops to the selection.
    static void CropImage();
    // Deselects, selects the rectangle, crops to it and deselects again.
    static void CropImage(double left, double top, double right, double bottom);
    static void TrimTransparency(bool left, bool top, bool right, bool bottom);
    // The name is sent only when it is not null.
    static void DuplicateImage(char const* name);
    static void RotateCanvas(double angle);
};

} // namespace Common::Photoshop
