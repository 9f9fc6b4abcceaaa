/*
 * Works on the selection by building action descriptors and playing them as events. Operations
 * that set it share one target reference under 'null' and differ in what they put under 'T   ': an
 * ordinal, a rectangle or a channel reference. Most events pass through the local Play helper,
 * while ResetMarquee and DeleteMarquee call the suite themselves and so must free the result
 * descriptor. GetMarqueeBounds plays nothing and reads the selection from the target document's
 * descriptor.
 */
#include "Common/Code/Photoshop/CMarqueeDesc.h"

#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Platform/Photoshop/PICodes.h"

namespace Common::Photoshop
{

namespace
{
constexpr uint32_t kSelection = 'fsel';
constexpr uint32_t kChannel = 'Chnl';

// A null descriptor stands for an event without parameters, such as 'Invs' or 'copy'.
void Play(uint32_t event, CPIActionDesc const* descriptor)
{
    CPSActionControl::Play(event, descriptor != nullptr ? descriptor->Get() : nullptr, kPIDialogSilent, nullptr);
}

// 'null' = property 'fsel' of 'Chnl', the selection being set.
void PutSelectionTarget(CPIActionDesc const& descriptor)
{
    CPIActionRef const reference(true);
    reference.PutProperty(kChannel, kSelection);
    descriptor.PutReference('null', reference.Get());
}

// Shared by both fills, so that each states its opacity and blend mode outright.
void PutFillOpacityAndMode(CPIActionDesc const& descriptor)
{
    descriptor.PutUnitFloat('Opct', kPIUnitPercent, 100.0);
    descriptor.PutEnumerated('Md  ', 'BlnM', 'Nrml');
}

// Refuses any unit but pixels, so a number in another unit is not taken for a pixel position. A
// plain 'doub' value is refused too: GetDataByKey writes no unit for it and unit stays 0.
double ReadPixels(CPIActionDesc const& rectangle, uint32_t key)
{
    uint32_t unit = 0;
    double value = 0.0;
    rectangle.GetDataByKey(key, &value, &unit);
    if (unit != kPIUnitPixels)
        throw CExceptionNotImplemented(CEXCEPTION_LOCATION);
    return value;
}
} // namespace

void CMarqueeDesc::SelectAll()
{
    CPIActionDesc const descriptor(true);
    PutSelectionTarget(descriptor);
    descriptor.PutEnumerated('T   ', kPIEnumOrdinal, 'Al  ');
    Play('setd', &descriptor);
}

void CMarqueeDesc::ResetMarquee()
{
    CPIActionDesc const descriptor(true);
    PutSelectionTarget(descriptor);
    descriptor.PutEnumerated('T   ', kPIEnumOrdinal, 'None');
    _ADsc* result = nullptr;
    // The returned code is dropped on purpose of use in clean-up: the catch block of
    // CLayerGeometryDesc::MakeStrip calls this while another failure is in flight, and a refused
    // event must not replace it.
    sPSActionControl->Play(&result, 'setd', descriptor.Get(), kPIDialogSilent);
    // A result descriptor handed back by the suite belongs to the caller and would leak if it were
    // not freed here.
    if (result != nullptr)
        CPSSuites::Required(sPSActionDescriptor).Free(result);
}

// Takes left, top, right, bottom, whereas a FloatRect is initialised as top, left, bottom, right;
// pass its fields by name. The feather is in pixels too, and 0 gives a hard edge.
void CMarqueeDesc::SetRectangularMarquee(double left, double top, double right, double bottom, double feather)
{
    CPIActionDesc const rectangle(true);
    rectangle.PutUnitFloat('Left', kPIUnitPixels, left);
    rectangle.PutUnitFloat('Top ', kPIUnitPixels, top);
    rectangle.PutUnitFloat('Rght', kPIUnitPixels, right);
    rectangle.PutUnitFloat('Btom', kPIUnitPixels, bottom);
    CPIActionDesc const descriptor(true);
    PutSelectionTarget(descriptor);
    descriptor.PutObject('T   ', 'Rctn', rectangle.Get());
    descriptor.PutUnitFloat('Fthr', kPIUnitPixels, feather);
    Play('setd', &descriptor);
}

void CMarqueeDesc::InverseSelection()
{
    Play('Invs', nullptr);
}

// The target channel is the source, under 'T   ', and the selection is the destination, under
// 'null'.
void CMarqueeDesc::NewSelectionFromCurrentChannel()
{
    CPIActionRef const channel(true);
    channel.PutEnumerated(kChannel, kPIEnumOrdinal, kPIEnumTarget);
    CPIActionDesc const descriptor(true);
    PutSelectionTarget(descriptor);
    descriptor.PutReference('T   ', channel.Get());
    Play('setd', &descriptor);
}

void CMarqueeDesc::Copy()
{
    Play('copy', nullptr);
}

void CMarqueeDesc::Paste()
{
    CPIActionDesc const descriptor(true);
    descriptor.PutEnumerated('AntA', 'Annt', 'Anno');
    Play('past', &descriptor);
}

int32_t CMarqueeDesc::DeleteMarquee()
{
    _ADsc* result = nullptr;
    int32_t const code = sPSActionControl->Play(&result, 'Dlt ', nullptr, kPIDialogSilent);
    if (result != nullptr)
        CPSSuites::Required(sPSActionDescriptor).Free(result);
    // The code is left for the caller to judge; CLayerGeometryDesc::MakeStrip turns a nonzero one
    // into a CPSException.
    return code;
}

// The content is a value of the 'FlCn' enumeration; CLayerGeometryDesc::MakeStrip passes 'BckC' to
// fill with the background colour.
void CMarqueeDesc::FillMarquee(uint32_t content)
{
    CPIActionDesc const descriptor(true);
    descriptor.PutEnumerated('Usng', 'FlCn', content);
    PutFillOpacityAndMode(descriptor);
    Play('Fl  ', &descriptor);
}

// The scale runs from 0 for white to 100 for black, as the values in SelectColorRange show.
void CMarqueeDesc::FillGrayColor(float gray)
{
    CPIActionDesc const colour(true);
    colour.PutFloat('Gry ', gray);
    CPIActionDesc const descriptor(true);
    descriptor.PutEnumerated('Usng', 'FlCn', 'Clr ');
    descriptor.PutObject('Clr ', 'Grsc', colour.Get());
    PutFillOpacityAndMode(descriptor);
    Play('Fl  ', &descriptor);
}

// Gives the range the same colour as its lower and upper end with a fuzziness of 0, which narrows
// it to that one colour. In a mode other than 'Gryc' and 'RGBC' no ends are put and the event
// carries the fuzziness alone.
void CMarqueeDesc::SelectColorRange(uint32_t colorMode, bool white)
{
    CPIActionDesc const descriptor(true);
    descriptor.PutInteger('Fzns', 0);
    if (colorMode == 'Gryc' || colorMode == 'RGBC')
    {
        bool const gray = colorMode == 'Gryc';
        for (uint32_t key : {uint32_t('Mnm '), uint32_t('Mxm ')})
        {
            CPIActionDesc const colour(true);
            // The two scales run in opposite directions: white is 0 in 'Grsc', which counts ink,
            // but 100 in 'LbCl', which counts lightness.
            if (gray)
                colour.PutFloat('Gry ', white ? 0.0 : 100.0);
            else
            {
                colour.PutFloat('Lmnc', white ? 100.0 : 0.0);
                colour.PutFloat('A   ', 0.0);
                colour.PutFloat('B   ', 0.0);
            }
            descriptor.PutObject(key, gray ? 'Grsc' : 'LbCl', colour.Get());
        }
    }
    Play('ClrR', &descriptor);
}

void CMarqueeDesc::SelectWhite(uint32_t colorMode)
{
    SelectColorRange(colorMode, true);
}

void CMarqueeDesc::SelectBlack(uint32_t colorMode)
{
    SelectColorRange(colorMode, false);
}

void CMarqueeDesc::GetMarqueeBounds(FloatRect& bounds, bool& exists)
{
    // Cleared before anything can throw, so a failed read leaves the caller with an empty
    // rectangle and exists false.
    bounds = FloatRect{0.0, 0.0, 0.0, 0.0};
    exists = false;
    CPIActionDesc const document(CUtilsDesc::GetTargetDescriptor(kPIClassDocument, kSelection), true);
    if (!document.HasKey(kSelection))
        return;
    _ADsc* raw = nullptr;
    uint32_t cls = 0;
    document.GetDataByKey(kSelection, &raw, &cls);
    CPIActionDesc const rectangle(raw, true);
    // All four edges are read before bounds is touched, so a unit error at the last one leaves no
    // half-filled rectangle.
    double const left = ReadPixels(rectangle, 'Left');
    double const top = ReadPixels(rectangle, 'Top ');
    double const right = ReadPixels(rectangle, 'Rght');
    double const bottom = ReadPixels(rectangle, 'Btom');
    // FloatRect's order is top, left, bottom, right, not the order of the reads above.
    bounds = FloatRect{top, left, bottom, right};
    exists = true;
}

} // namespace Common::Photoshop
