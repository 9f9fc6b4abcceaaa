/*
 * Reads a document's canvas size and resolution and changes its canvas by sending action events to
 * the editor. Reads fetch one property at a time, and the pixel figures are worked out here from
 * distance and resolution. Each change fills a fresh descriptor and hands it to PlayDocumentEvent,
 * which plays it silently. Nothing is kept between calls, so the changes act on whatever document
 * the editor has current at that moment.
 */
#include "Common/Code/Photoshop/CImageDesc.h"

#include "Common/Code/Photoshop/CMarqueeDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Platform/Photoshop/PICodes.h"

#include <cmath>

namespace Common::Photoshop
{

namespace
{
// One unit-float property of the document; the unit is read and not used.
double ReadDocumentUnitFloat(int32_t docID, uint32_t key)
{
    CPIActionRef const reference(true);
    // The property goes in before its document, since a reference runs from the innermost item
    // outwards; the fetch then returns this one property instead of the whole document descriptor.
    reference.PutProperty(kPIClassProperty, key);
    if (docID == -1)
        reference.PutEnumerated(kPIClassDocument, kPIEnumOrdinal, kPIEnumTarget);
    else
        reference.PutIdentifier(kPIClassDocument, static_cast<uint32_t>(docID));
    CPIActionDesc const descriptor(reference.Get());
    double value = 0.0;
    uint32_t unit = 0;
    descriptor.GetDataByKey(key, &value, &unit);
    return value;
}

void PlayDocumentEvent(uint32_t event, CPIActionDesc const& descriptor)
{
    CPSActionControl::Play(event, descriptor.Get(), kPIDialogSilent, nullptr);
}

void PutFrontDocument(CPIActionDesc const& descriptor)
{
    CPIActionRef const document(true);
    document.PutEnumerated(kPIClassDocument, kPIEnumOrdinal, 'Frst');
    descriptor.PutReference('null', document.Get());
}
} // namespace

void CImageDesc::GetCanvasGeometryByID(int32_t docID, double* resolution, double* width, double* height)
{
    // All three are read whatever outputs are null, because width and height can't be turned into
    // pixels without the resolution.
    double const r = ReadDocumentUnitFloat(docID, 'Rslt');
    double const w = ReadDocumentUnitFloat(docID, 'Wdth');
    double const h = ReadDocumentUnitFloat(docID, 'Hght');
    if (resolution != nullptr)
        *resolution = r;
    // A stored width of 576 at a resolution of 300 gives 576 * 300 / 72 = 2400 pixels.
    if (width != nullptr)
        *width = w * r / 72.0;
    if (height != nullptr)
        *height = h * r / 72.0;
}

void CImageDesc::GetCanvasGeometryByID(int32_t docID, int32_t* resolution, int32_t* width, int32_t* height)
{
    double r = 0.0, w = 0.0, h = 0.0;
    // Rounding comes after the conversion to pixels, so 1199.6 becomes 1200; rounding the
    // distances first would multiply the error by r / 72.
    GetCanvasGeometryByID(docID, &r, &w, &h);
    if (resolution != nullptr)
        *resolution = static_cast<int32_t>(std::lround(r));
    if (width != nullptr)
        *width = static_cast<int32_t>(std::lround(w));
    if (height != nullptr)
        *height = static_cast<int32_t>(std::lround(h));
}

void CImageDesc::GetCanvasBoundByID(int32_t docID, FloatRect& bound)
{
    double width = 0.0, height = 0.0;
    GetCanvasGeometryByID(docID, static_cast<double*>(nullptr), &width, &height);
    // Height comes before width here: a canvas 800 wide and 600 high gives {0, 0, 599, 799}.
    bound = FloatRect{0.0, 0.0, height - 1.0, width - 1.0};
}

void CImageDesc::SetCanvasSize(double width, double height, uint32_t anchor)
{
    CPIActionDesc const descriptor(true);
    descriptor.PutUnitFloat('Wdth', kPIUnitPixels, width);
    descriptor.PutUnitFloat('Hght', kPIUnitPixels, height);
    if (anchor == 'LfTp')
    {
        descriptor.PutEnumerated('Hrzn', 'HrzL', 'Left');
        descriptor.PutEnumerated('Vrtc', 'VrtL', 'Top ');
    }
    else if (anchor == 'RgBt')
    {
        descriptor.PutEnumerated('Hrzn', 'HrzL', 'Rght');
        descriptor.PutEnumerated('Vrtc', 'VrtL', 'Bttm');
    }
    PlayDocumentEvent('CnvS', descriptor);
}

void CImageDesc::OffsetCanvasSize(double dw, double dh, uint32_t horizontal, uint32_t vertical)
{
    CPIActionDesc const descriptor(true);
    // Turns the two sizes into changes to the present canvas, so a negative one takes pixels away.
    descriptor.PutBoolean('Rltv', 1);
    descriptor.PutUnitFloat('Wdth', kPIUnitPixels, dw);
    descriptor.PutUnitFloat('Hght', kPIUnitPixels, dh);
    descriptor.PutEnumerated('Hrzn', 'HrzL', horizontal);
    descriptor.PutEnumerated('Vrtc', 'VrtL', vertical);
    PlayDocumentEvent('CnvS', descriptor);
}

void CImageDesc::CropImage()
{
    CPIActionDesc const descriptor(true);
    PlayDocumentEvent('Crop', descriptor);
}

void CImageDesc::CropImage(double left, double top, double right, double bottom)
{
    // The crop event carries no rectangle and cuts to the current selection, so the marquee has to
    // be in place before CropImage() runs.
    CMarqueeDesc::ResetMarquee();
    CMarqueeDesc::SetRectangularMarquee(left, top, right, bottom, 0.0);
    CropImage();
    CMarqueeDesc::ResetMarquee();
}

void CImageDesc::TrimTransparency(bool left, bool top, bool right, bool bottom)
{
    CPIActionDesc const descriptor(true);
    descriptor.PutEnumerated("trimBasedOn", "trimBasedOn", static_cast<uint32_t>('Trns'));
    descriptor.PutBoolean('Top ', top ? 1 : 0);
    // 'Btom' is the key of the bottom edge; the 'Bttm' sent by SetCanvasSize is an alignment
    // value, and the two are not interchangeable.
    descriptor.PutBoolean('Btom', bottom ? 1 : 0);
    descriptor.PutBoolean('Left', left ? 1 : 0);
    descriptor.PutBoolean('Rght', right ? 1 : 0);
    PlayDocumentEvent(CPSActionControl::StringIDToTypeID("trim"), descriptor);
}

void CImageDesc::DuplicateImage(char const* name)
{
    CPIActionDesc const descriptor(true);
    PutFrontDocument(descriptor);
    if (name != nullptr)
        descriptor.PutString('Nm  ', name);
    PlayDocumentEvent('Dplc', descriptor);
}

void CImageDesc::RotateCanvas(double angle)
{
    CPIActionDesc const descriptor(true);
    PutFrontDocument(descriptor);
    descriptor.PutUnitFloat('Angl', kPIUnitAngle, angle);
    PlayDocumentEvent('Rtte', descriptor);
}

} // namespace Common::Photoshop
