/*
 * Lets a handler receive document edits through one virtual call per kind of edit. Some edits pass
 * their event by const reference, plain layer and selection moves pass two offsets, and the rest
 * carry no arguments, so a handler must fetch any further state itself.
 */
#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace ORV::Core::Events
{

// Forward declarations are enough for reference parameters; an override that reads an event's
// values must include that event's header.
class CCanvasSizeChangedEvent;
class CCropNonPerspectiveEvent;
class CFitImageEvent;
class CFlipCanvasEvent;
class CImageSizeChangedEvent;
class CRotateCanvasEvent;
class CTrimEvent;

// Handlers of edits of the current document. Every operation does nothing by default, so a handler overrides what it needs.
class CDocumentEventHandler : public Common::Events::CEventHandler
{
public:
    CDocumentEventHandler() = default;
    ~CDocumentEventHandler() override = default;

    // Mark overrides with override: a mistyped signature would otherwise compile and leave the
    // empty default in place.
    virtual void OnChannelCreated() {}
    virtual void OnChannelDeleted() {}
    virtual void OnCanvasSizeChanged(CCanvasSizeChangedEvent const& /*event*/) {}
    virtual void OnCropNonPerspective(CCropNonPerspectiveEvent const& /*event*/) {}
    virtual void OnCropPerspective() {}
    virtual void OnCropSelection() {}
    virtual void OnFitImage(CFitImageEvent const& /*event*/) {}
    virtual void OnFlipCanvas(CFlipCanvasEvent const& /*event*/) {}
    virtual void OnFlipSelection() {}
    virtual void OnImageSizeChanged(CImageSizeChangedEvent const& /*event*/) {}
    virtual void OnMoveLayer(int /*dx*/, int /*dy*/) {}
    // Carries no offsets, unlike the two plain moves around it.
    virtual void OnCutMoveSelection() {}
    virtual void OnMoveSelection(int /*dx*/, int /*dy*/) {}
    virtual void OnPixelAspectRatioChanged() {}
    virtual void OnResetSelection() {}
    virtual void OnRevealAll() {}
    virtual void OnRevert() {}
    virtual void OnRotateCanvas(CRotateCanvasEvent const& /*event*/) {}
    virtual void OnRotateSelection() {}
    virtual void OnSetSelection() {}
    virtual void OnTransformSelection() {}
    virtual void OnTrim(CTrimEvent const& /*event*/) {}
    virtual void OnColorModeChanged() {}
    virtual void OnPixelsDepthChanged() {}
    virtual void OnConditionalModeChanged() {}
    virtual void OnUnknownEvent() {}
    virtual void OnUndo() {}
    virtual void OnRedo() {}
    virtual void OnUndoRedo() {}
};

} // namespace ORV::Core::Events
