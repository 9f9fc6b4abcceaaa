/*
 * Carries out selection and channel events on a document's content, reading their arguments from
 * descriptors and references. Arguments are checked before the content is changed, so an error
 * code means nothing was altered. Channels are numbered from 1, colour components first and alpha
 * channels after them, while a selectedChannel of 0 stands for the composite. ChannelMask,
 * DeleteChannel, SelectChannel and NewChannel all rely on that numbering, and ColourPlanes of the
 * mode gives the point where the alpha channels begin.
 */
#include "Host/Documents/CSelectionEvents.h"

#include "Host/Pixels/CPixelUnits.h"
#include "Host/Engine/CReference.h"
#include "Host/Documents/CPixelLimits.h"
#include "Platform/Photoshop/PICodes.h"

namespace Host
{

namespace
{

constexpr PIFourCC kSelection = 'fsel';
constexpr PIFourCC kChannel = 'Chnl';

// The mask of one channel (1-based: components, then alpha channels) of the content.
bool ChannelMask(CDocumentContent const& content, int32_t index, CPixelPlanes& mask)
{
    // With three components, indexes 1 to 3 are planes 0 to 2 and index 4 is alpha channel 0. An
    // index outside both ranges returns false and leaves `mask` alone.
    int32_t const components = CDocumentContent::ColourPlanes(content.mode);
    if (index >= 1 && index <= components)
    {
        // A component has the document's depth, while a mask has 8 bits, so it is converted here.
        mask = content.pixels.ExtractPlane(index - 1).WithDepth(8);
        return true;
    }
    int32_t const alpha = index - components - 1;
    if (alpha >= 0 && alpha < static_cast<int32_t>(content.channels.size()))
    {
        mask = content.channels[static_cast<std::size_t>(alpha)].plane;
        return true;
    }
    return false;
}

// The composite as a mask: its luminosity.
CPixelPlanes LuminosityMask(CDocumentContent const& content)
{
    CPixelPlanes mask(content.Width(), content.Height(), 1, 8);
    int32_t const components = CDocumentContent::ColourPlanes(content.mode);
    for (int32_t y = 0; y < content.Height(); ++y)
        for (int32_t x = 0; x < content.Width(); ++x)
        {
            // Plane 0 is the starting value and stays the result in modes that neither branch
            // below handles.
            double value = content.pixels.Get(0, x, y);
            // The weights add up to 1, so white stays fully selected and black unselected.
            if (content.mode == kModeRGB)
                value = 0.299 * content.pixels.Get(0, x, y) + 0.587 * content.pixels.Get(1, x, y) + 0.114 * content.pixels.Get(2, x, y);
            else if (content.mode == kModeCMYK && components == 4)
                value = (1.0 - content.pixels.Get(0, x, y)) * (1.0 - content.pixels.Get(3, x, y));
            mask.Set(0, x, y, value);
        }
    return mask;
}

} // namespace

bool CSelectionEvents::NamesSelection(CDescriptor const& descriptor)
{
    CValue const* target = descriptor.Find('null');
    if (target == nullptr || target->Type() != kPITypeObjectReference || target->GetReference().IsEmpty())
        return false;
    // Only the first part of the reference decides; any further parts are not looked at.
    CReference::Part const& part = target->GetReference().First();
    return part.form == kPIFormProperty && part.desiredClass == kChannel && part.property == kSelection;
}

// The type of 'T   ' picks the branch: an ordinal selects everything or nothing, an object gives a
// rectangle, and a reference loads a channel as a mask. Any other type is refused as a bad
// parameter.
PIResult CSelectionEvents::SetSelection(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    CValue const* to = descriptor.Find('T   ');
    if (to == nullptr)
        return kPIInvalidEventParameters;
    if (to->Type() == kPITypeEnumerated && to->GetEnumType() == kPIEnumOrdinal)
    {
        if (to->GetEnumValue() == 'Al  ')
        {
            content.SelectAll();
            state = "Select All";
            return kPINoError;
        }
        if (to->GetEnumValue() == 'None')
        {
            // As in the editor, a deselection is a History state only when something was selected.
            if (content.HasSelection())
                state = "Deselect";
            // Deselecting comes after the HasSelection test, which would otherwise find the
            // selection already gone. With nothing selected the event still succeeds, and `state`
            // is not written.
            content.Deselect();
            return kPINoError;
        }
        return kPIInvalidEventParameters;
    }
    if (to->IsObject())
    {
        CDescriptor const& rectangle = to->GetObject();
        CPixelRect area;
        // Edges and keys run in parallel, in the order left, top, right, bottom. Even positions
        // are horizontal and measured against the width, odd ones against the height.
        int32_t* const edges[] = {&area.left, &area.top, &area.right, &area.bottom};
        PIFourCC const keys[] = {'Left', 'Top ', 'Rght', 'Btom'};
        for (int at = 0; at < 4; ++at)
        {
            CValue const* value = rectangle.Find(keys[at]);
            double const whole = at % 2 == 0 ? content.Width() : content.Height();
            double pixels = 0.0;
            // A missing key, a value that cannot be converted or an edge out of range ends the
            // event here. The edges are gathered in the local `area`, so the content has not been
            // touched yet.
            if (value == nullptr || !CPixelUnits::ToPixels(*value, content.resolution, whole, pixels)
                || !CPixelLimits::Round(pixels, *edges[at]))
                return kPIInvalidEventParameters;
        }
        content.SelectRect(area);
        state = "Rectangular Marquee";
        return kPINoError;
    }
    if (to->Type() == kPITypeObjectReference && !to->GetReference().IsEmpty())
    {
        CReference::Part const& part = to->GetReference().First();
        if (part.desiredClass != kChannel)
            return kPIReferenceNotFound;
        CPixelPlanes mask;
        if (part.form == kPIFormIndex)
        {
            // An index is taken from the reference itself, so this can load a channel other than
            // the selected one.
            if (!ChannelMask(content, static_cast<int32_t>(part.index), mask))
                return kPIReferenceNotFound;
        }
        else if (part.form == kPIFormEnumerated && part.enumValue == kPIEnumTarget)
        {
            // The target is whatever channel is selected now. The composite has no plane of its
            // own, so its mask is worked out from the colour planes.
            if (content.selectedChannel == 0)
                mask = LuminosityMask(content);
            else if (!ChannelMask(content, content.selectedChannel, mask))
                return kPIReferenceNotFound;
        }
        else
            return kPIReferenceNotFound;
        content.SelectMask(mask);
        state = "Load Selection";
        return kPINoError;
    }
    return kPIInvalidEventParameters;
}

PIResult CSelectionEvents::Inverse(CDocumentContent& content, std::string& state)
{
    content.InvertSelection();
    state = "Inverse";
    return kPINoError;
}

PIResult CSelectionEvents::SaveSelection(CDocumentContent& content, std::string& state)
{
    // Without a selection there is no mask to store, so the event is unavailable rather than given
    // wrong parameters.
    if (!content.HasSelection())
        return kPIEventNotAvailable;
    // The name is built from the count before the addition: with two alpha channels present, the
    // new one is "Alpha 3". Unlike NewChannel, this leaves the selected channel as it was.
    content.channels.push_back(CDocumentContent::Channel{"Alpha " + std::to_string(content.channels.size() + 1), content.selection});
    state = "Save Selection";
    return kPINoError;
}

PIResult CSelectionEvents::NewChannel(CDocumentContent& content, CDescriptor const& descriptor, std::string& state)
{
    CValue const* made = descriptor.Find('Nw  ');
    if (made == nullptr || !made->IsObject() || made->GetClass() != kChannel)
        return kPIInvalidEventParameters;
    std::string name = "Alpha " + std::to_string(content.channels.size() + 1);
    // A name that is absent or not text is no error; the numbered default stays.
    if (CValue const* given = made->GetObject().Find('Nm  '); given != nullptr && given->Type() == kPITypeText)
        name = given->GetText();
    content.channels.push_back(CDocumentContent::Channel{name, CPixelPlanes(content.Width(), content.Height(), 1, 8)});
    // Runs after the push, so the count includes the new channel and the sum is its 1-based index:
    // three components and a second alpha channel give 5.
    content.selectedChannel = CDocumentContent::ColourPlanes(content.mode) + static_cast<int32_t>(content.channels.size());
    state = "New Channel";
    return kPINoError;
}

PIResult CSelectionEvents::DeleteChannel(CDocumentContent& content, CReference const& channel, std::string& state)
{
    if (channel.IsEmpty() || channel.First().desiredClass != kChannel || channel.First().form != kPIFormIndex)
        return kPIReferenceNotFound;
    // Turns the 1-based index into a position among the alpha channels. With three components,
    // index 5 becomes 1, while index 3 becomes -1 and is refused, which keeps the colour
    // components from being deleted.
    int32_t const alpha = static_cast<int32_t>(channel.First().index) - CDocumentContent::ColourPlanes(content.mode) - 1;
    if (alpha < 0 || alpha >= static_cast<int32_t>(content.channels.size()))
        return kPIReferenceNotFound;
    content.channels.erase(content.channels.begin() + alpha);
    // Erasing moves later channels down by one, so a remembered index could point at another
    // channel or past the end. Going back to the composite avoids that.
    content.selectedChannel = 0;
    state = "Delete Channel";
    return kPINoError;
}

// Has no `state` parameter, because choosing a channel makes no History state.
PIResult CSelectionEvents::SelectChannel(CDocumentContent& content, CReference const& channel)
{
    if (channel.IsEmpty() || channel.First().desiredClass != kChannel)
        return kPIReferenceNotFound;
    CReference::Part const& part = channel.First();
    if (part.form == kPIFormIndex && part.index >= 1 && static_cast<int32_t>(part.index) <= ChannelCount(content))
    {
        content.selectedChannel = static_cast<int32_t>(part.index);
        return kPINoError;
    }
    // CompositeOf gives 0 for a mode it does not list, so the test against 0 stops an empty
    // enumeration value from matching such a mode.
    if (part.form == kPIFormEnumerated && part.enumType == kChannel && part.enumValue != 0 && part.enumValue == CompositeOf(content.mode))
    {
        content.selectedChannel = 0;
        return kPINoError;
    }
    return kPIReferenceNotFound;
}

PIResult CSelectionEvents::ClearPixels(CDocumentContent& content, std::string& state)
{
    // Refused without a selection, so the event never falls back to clearing the whole canvas.
    if (!content.HasSelection())
        return kPIEventNotAvailable;
    content.ClearSelectedPixels();
    state = "Clear";
    return kPINoError;
}

PIFourCC CSelectionEvents::CompositeOf(PIFourCC mode)
{
    switch (mode)
    {
    case kModeRGB:
        return 'RGB ';
    case kModeGray:
        return 'Gry ';
    case kModeCMYK:
        return 'CMYK';
    case kModeLab:
        return 'Lab ';
    default:
        return 0;
    }
}

int32_t CSelectionEvents::ChannelCount(CDocumentContent const& content)
{
    // Also the highest index SelectChannel accepts.
    return CDocumentContent::ColourPlanes(content.mode) + static_cast<int32_t>(content.channels.size());
}

} // namespace Host
