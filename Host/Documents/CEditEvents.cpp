/*
 * Carries out copy, paste, undo and the fill of an alpha channel on the active document. Copy
 * packs the selected area into colour planes followed by one coverage plane, and paste relies on
 * that layout to blend into a channel or build a layer. Paste and fill change a working copy of
 * the content and commit it as their last step, so a refusal on the way leaves the document as it
 * was. Undo instead puts back content that the history already holds.
 */
#include "Host/Documents/CEditEvents.h"

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CLayerPixels.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Engine/CPlayContext.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIResults.h"

#include <algorithm>
#include <string>

namespace Host
{
namespace
{
constexpr PIResult kNotAllowed = kPIInvalidEventParameters;

CHostDocument* ActiveDocument(CHostEngine& engine)
{
    // Active() gives a const document, so it is looked up again by ID to get one that can be
    // changed.
    CHostDocument const* active = engine.Documents().Active();
    return active != nullptr ? engine.Documents().Find(active->id) : nullptr;
}

// The alpha channel the document targets; null when a colour channel or the composite is targeted.
CDocumentContent::Channel* TargetedAlphaChannel(CDocumentContent& content)
{
    // Channel numbers start at 1 with the colour planes, and the alpha channels follow: with 3
    // colour planes, selectedChannel 4 gives alpha 1, which is channels[0]. The pointer returned
    // leads into the given content and must not outlive it.
    int32_t const alpha = content.selectedChannel - CDocumentContent::ColourPlanes(content.mode);
    if (content.selectedChannel == 0 || alpha < 1 || alpha > static_cast<int32_t>(content.channels.size()))
        return nullptr;
    return &content.channels[static_cast<std::size_t>(alpha - 1)];
}

CPixelRect AreaOf(CDocumentContent const& content)
{
    return content.HasSelection() ? content.SelectionBounds() : content.Bounds();
}

// The grey level of the colour planes of one pixel of the mode: luminance for RGB, lightness for
// Lab (kept as 0..1), no ink for CMYK.
double GreyOf(CPixelPlanes const& pixels, PIFourCC mode, int32_t x, int32_t y)
{
    switch (mode)
    {
    case kModeRGB:
        return 0.299 * pixels.Get(0, x, y) + 0.587 * pixels.Get(1, x, y) + 0.114 * pixels.Get(2, x, y);
    case kModeCMYK:
    {
        // The three ink weights add up to 1 and black counts in full: inks of 0.5, 0.5, 0.5 and
        // 0.2 make 0.7, a grey of 0.3. Heavy inks can add up to more than 1, hence the clamp.
        double const ink = 0.3 * pixels.Get(0, x, y) + 0.59 * pixels.Get(1, x, y) + 0.11 * pixels.Get(2, x, y) +
                           pixels.Get(3, x, y);
        return std::clamp(1.0 - ink, 0.0, 1.0);
    }
    default:
        return pixels.Get(0, x, y);
    }
}

// The selected pixels of the target layer (with their transparency), of the background, or of the
// targeted alpha channel (one plane, opaque).
PIResult Copy(CHostEngine& engine)
{
    CHostDocument* document = ActiveDocument(engine);
    if (document == nullptr)
        return kPIReferenceNotFound;
    CDocumentContent content = *CDocumentEvents::ContentOf(*document);
    CPixelRect const area = AreaOf(content);
    if (area.IsEmpty())
        return kNotAllowed;
    int32_t const colour = CDocumentContent::ColourPlanes(content.mode);
    CHostApplication::Clipboard clip;
    clip.mode = content.mode;
    clip.left = area.left;
    clip.top = area.top;
    CDocumentContent::Channel const* channel = TargetedAlphaChannel(content);
    clip.colourPlanes = channel != nullptr ? 1 : colour;
    // The extra plane after the colours holds the coverage, so its index equals colourPlanes;
    // Paste finds it that way.
    clip.pixels = CPixelPlanes(area.Width(), area.Height(), clip.colourPlanes + 1, content.Depth());
    int32_t const target = content.layers.TargetIndex();
    CHostLayer const* layer = channel == nullptr && target >= 1 ? content.layers.At(target) : nullptr;
    // A target of 1 or more is a layer above the background, and one without pixels has nothing to
    // copy. Lower targets fall through to the document's own pixels.
    if (channel == nullptr && target >= 1 && (layer == nullptr || !layer->HasPixels()))
        return kNotAllowed;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
        {
            int32_t const cx = x - area.left, cy = y - area.top;
            // The area is just the bounding rectangle of the selection, so each pixel is tested;
            // those not picked are still stored, with coverage 0.
            bool const picked = CLayerPixels::IsPicked(content, x, y);
            if (channel != nullptr)
            {
                clip.pixels.Set(0, cx, cy, channel->plane.Get(0, x, y));
                clip.pixels.Set(1, cx, cy, picked ? 1.0 : 0.0);
                continue;
            }
            if (layer == nullptr)
            {
                for (int32_t p = 0; p < colour; ++p)
                    clip.pixels.Set(p, cx, cy, content.pixels.Get(p, x, y));
                clip.pixels.Set(colour, cx, cy, picked ? 1.0 : 0.0);
                continue;
            }
            // A layer can lie anywhere on the canvas, so canvas positions are turned into its own:
            // with left at 10, x = 12 reads column 2. Positions outside the layer become
            // transparent.
            int32_t const lx = x - layer->left, ly = y - layer->top;
            bool const inside = lx >= 0 && ly >= 0 && lx < layer->pixels.Width() && ly < layer->pixels.Height();
            for (int32_t p = 0; p < colour; ++p)
                clip.pixels.Set(p, cx, cy, inside ? layer->pixels.Get(p, lx, ly) : 0.0);
            clip.pixels.Set(colour, cx, cy, inside && picked ? layer->pixels.Get(colour, lx, ly) : 0.0);
        }
    engine.Application().SetClipboard(std::move(clip));
    return kPINoError;
}

// The grey value the clipboard's pixel gives a channel.
double ClipGrey(CHostApplication::Clipboard const& clip, int32_t x, int32_t y)
{
    return clip.colourPlanes == 1 ? clip.pixels.Get(0, x, y) : GreyOf(clip.pixels, clip.mode, x, y);
}

PIResult Paste(CHostEngine& engine)
{
    CHostDocument* document = ActiveDocument(engine);
    if (document == nullptr)
        return kPIReferenceNotFound;
    std::optional<CHostApplication::Clipboard> const& clip = engine.Application().ClipboardContent();
    if (!clip)
        return kNotAllowed;
    // The edit is made on a copy, since History states may share the document's content.
    CDocumentContent content = *CDocumentEvents::ContentOf(*document);
    // Pasted where it was copied from, or at the selection's corner.
    CPixelRect const area = content.HasSelection() ? content.SelectionBounds() : CPixelRect{clip->left, clip->top, clip->left + clip->pixels.Width(), clip->top + clip->pixels.Height()};
    int32_t const alphaPlane = clip->colourPlanes;
    if (CDocumentContent::Channel* channel = TargetedAlphaChannel(content))
    {
        for (int32_t y = 0; y < clip->pixels.Height(); ++y)
            for (int32_t x = 0; x < clip->pixels.Width(); ++x)
            {
                int32_t const dx = area.left + x, dy = area.top + y;
                // A clip that reaches past the canvas is cut off at its edges, as the channel has
                // no pixels there.
                if (dx < 0 || dy < 0 || dx >= content.Width() || dy >= content.Height())
                    continue;
                double const coverage = clip->pixels.Get(alphaPlane, x, y);
                double const below = channel->plane.Get(0, dx, dy);
                // Coverage weighs the clip against what the channel holds: grey 0.8 at coverage
                // 0.5 over 0.2 gives 0.4 + 0.1 = 0.5, and coverage 0 leaves the channel as it is.
                channel->plane.Set(0, dx, dy, ClipGrey(*clip, x, y) * coverage + below * (1.0 - coverage));
            }
    }
    else
    {
        // A layer takes the clip's planes as they are, so mode and depth must match. The channel
        // branch needs no such test because it reads grey values.
        if (clip->mode != content.mode || clip->pixels.Depth() != content.Depth())
            return kNotAllowed;
        CHostLayer layer;
        layer.name = content.layers.NewLayerName();
        layer.pixels = clip->colourPlanes == CDocumentContent::ColourPlanes(content.mode)
                           ? clip->pixels
                           : CPixelPlanes(clip->pixels.Width(), clip->pixels.Height(),
                                          CDocumentContent::ColourPlanes(content.mode) + 1, content.Depth());
        layer.left = area.left;
        layer.top = area.top;
        // The new layer goes directly above the target: target 2 gives index 3. Without a target
        // the result is 1, which still keeps it above the background.
        int32_t const above = std::max(content.layers.TargetIndex(), 0) + 1;
        int32_t const id = content.layers.Insert(above, std::move(layer));
        content.layers.Select(content.layers.IndexOfID(id));
    }
    CDocumentEvents::CommitEdit(*document, std::make_shared<CDocumentContent const>(std::move(content)), "Paste");
    return kPINoError;
}

PIResult Undo(CHostEngine& engine)
{
    CHostDocument* document = ActiveDocument(engine);
    if (document == nullptr)
        return kPIReferenceNotFound;
    // This moves the history's current entry, and the document must then be given that entry's
    // content to stay in step with it.
    if (!document->history.Undo())
        return kNotAllowed;
    CHistory::State const* current = document->history.Current();
    // A state can be added without content; the document then keeps what it has. SetContent is
    // used because CommitEdit with a name would add another state.
    if (current != nullptr && current->content)
        CDocumentEvents::SetContent(*document, current->content);
    return kPINoError;
}

// The fill of a targeted alpha channel; anything else goes on to the layers' fill.
PIResult FillChannel(CPlayContext& context, CHostEngine::Executor const& next)
{
    CHostDocument* document = ActiveDocument(context.Engine());
    // The earlier fill may not exist, and calling an empty std::function throws, so it is tested
    // before each call.
    if (document == nullptr)
        return next ? next(context) : kPIReferenceNotFound;
    CDocumentContent content = *CDocumentEvents::ContentOf(*document);
    CDocumentContent::Channel* channel = TargetedAlphaChannel(content);
    CValue const* using_ = context.Descriptor().Find('Usng');
    // Nothing has been changed by this point, so the layers' fill gets the event and the document
    // untouched.
    if (channel == nullptr || using_ == nullptr || using_->Type() != kPITypeEnumerated)
        return next ? next(context) : kPIReferenceNotFound;
    double level = 0.0;
    switch (using_->GetEnumValue())
    {
    case 'Wht ':
    case 'BckC':
        level = 1.0;
        break;
    case 'Blck':
    case 'FrgC':
        level = 0.0;
        break;
    case 'Gry ':
        level = 0.5;
        break;
    default:
        return next ? next(context) : kPIServiceNotProvided;
    }
    CPixelRect const area = AreaOf(content);
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            if (CLayerPixels::IsPicked(content, x, y))
                channel->plane.Set(0, x, y, level);
    // The channel pointer leads into this content and must not be used once it is moved.
    CDocumentEvents::CommitEdit(*document, std::make_shared<CDocumentContent const>(std::move(content)), "Fill");
    return kPINoError;
}
} // namespace

void CEditEvents::Register(CHostEngine& engine)
{
    engine.RegisterExecutor('copy', [](CPlayContext& context) { return Copy(context.Engine()); });
    engine.RegisterExecutor('past', [](CPlayContext& context) { return Paste(context.Engine()); });
    engine.RegisterExecutor('undo', [](CPlayContext& context) { return Undo(context.Engine()); });
    // The layers' fill has to be fetched before the next line registers under the same event; the
    // lambda keeps it and passes on what is not meant for a channel.
    CHostEngine::Executor const fill = engine.FindExecutor('Fl  ');
    engine.RegisterExecutor('Fl  ', [fill](CPlayContext& context) { return FillChannel(context, fill); });
}

} // namespace Host
