#pragma once

#include <cstdint>

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// Readers of the parameters of document-edit notifications. Each fills its outputs or throws: a
// unit it cannot convert is not implemented, a required key that is missing is the descriptor's
// missing-key error.

struct TrimEventParams
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

struct CropEventParams
{
    double resolution = 0.0;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

struct FitImagetEventParams
{
    double width = 0.0;
    double height = 0.0;
};

struct FlipSelectionEventParams
{
    uint32_t axis = 0;
};

struct RotateSelectionEventParams
{
    double angle = 0.0;
};

struct PixelAspectRatioEventParams
{
    double value = 1.0;
};

// A distance in pixels: pixels unchanged, points (72 per inch) at the resolution; any other unit
// is not implemented.
double DistanceToPixels(uint32_t unit, double value, double resolution);

// 'Top ', 'Btom', 'Left', 'Rght', each only when present.
void GetTrimEventParameters(Common::Photoshop::CPIActionDesc& descriptor, TrimEventParams& params);
// The offsets 'Hrzn', 'Vrtc' of the object under 'T   ', truncated; (0, 0) without 'T   '.
void GetMoveSelectionEventParameters(Common::Photoshop::CPIActionDesc& descriptor, int& dx, int& dy);
void GetMoveLayerEventParameters(Common::Photoshop::CPIActionDesc& descriptor, int& dx, int& dy);
// Checks that 'T   ' is a pixel scale factor and reads its value.
void GetPixelAspectRatioEventParameters(Common::Photoshop::CPIActionDesc& descriptor, PixelAspectRatioEventParams& params);
void GetCropEventParameters(Common::Photoshop::CPIActionDesc& descriptor, CropEventParams& params);
void GetFitImagetEventParameters(Common::Photoshop::CPIActionDesc& descriptor, FitImagetEventParams& params);
void GetFlipSelectionEventParameters(Common::Photoshop::CPIActionDesc& descriptor, FlipSelectionEventParams& params);
void GetRotateSelectionEventParameters(Common::Photoshop::CPIActionDesc& descriptor, RotateSelectionEventParams& params);

} // namespace ORV::Core::Events
