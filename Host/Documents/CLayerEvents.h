#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostLayer.h"
#include "Platform/Photoshop/PIResults.h"

#include <functional>
#include <string>

namespace Host
{

class CHostEngine;
class CPlayContext;

// The editor's executors of the layer events: select (also adding to the selection, one layer or
// a run of them), make (layers and groups), delete, show and hide (layers and their effects), set
// (name, locks, opacity; the background made a normal layer), move (by an offset, or to another
// place in the stack, into a group), transform (scale, rotate), merge, flatten, rasterize, fill,
// delete selected pixels, duplicate into a document and apply a channel to the target layer.
//
// 'slct', 'Mk  ', 'Dlt ', 'setd' and 'Dplc' are shared with the document's executors: what does not
// name a layer goes on to the executor registered before. Each event that changes the document adds
// its History state; selecting, showing and hiding layers do not. Notifications are the played
// descriptors, in the shapes of CNotificationShapes.
class CLayerEvents
{
public:
    // Registers the executors and the layer answerers; call after the document's executors.
    static void Register(CHostEngine& engine);

    // Test and set-up API: a layer added to the document without a History state, placed at
    // `index` (1..count+1; 0: at the top) and made the target; returns its ID. A layer with pixels
    // and empty planes gets opaque planes covering `area` in the colour given (gray 0..1).
    static int32_t AddLayer(CHostDocument& document, CHostLayer layer, int32_t index = 0,
                            CPixelRect const& area = {}, double gray = 0.5);
    // The layers of the document changed without a History state (for set-ups).
    static void EditLayers(CHostDocument& document, std::function<void(CDocumentContent&)> const& change);
    // The document's layers composited into its canvas, as a flatten would make them.
    static CPixelPlanes Composite(CDocumentContent const& content);
    // What a file of the document holds: the content itself while it is only a background,
    // otherwise its layers flattened (the layers themselves are not written).
    static CDocumentContent Flattened(CDocumentContent const& content);
};

} // namespace Host
