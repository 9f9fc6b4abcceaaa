#pragma once

#include "Common/Code/Photoshop/FloatRect.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

namespace ORV::GCP
{

// The arithmetic of the image canvas, apart from any widget: the shown region in document pixels,
// its scales against the canvas (document pixels per canvas pixel), zooming, panning, scrolling,
// the overview frame and where markers sit. Every rectangle in document pixels has inclusive edges.
class CCanvasGeometry
{
public:
    // What a view knows of its place on the document.
    struct SView
    {
        FloatRect document{0, 0, 0, 0};
        // The room of the view inside its raster view: (0, 0) to (width - 1, height - 1).
        QRect viewRect;
        QRect previousViewRect{0, 0, 0, 0};
        double scaleX = 1.0;
        double scaleY = 1.0;
        QPoint origin;
        QSize canvas;
        // The overview's view normalises against its canvas.
        bool overview = false;

        double DocumentWidth() const { return document.right - document.left + 1; }
        double DocumentHeight() const { return document.bottom - document.top + 1; }
    };

    // A zoom-in region, or the current one when the two scales differ too much.
    struct SZoomIn
    {
        QRect region;
        bool refused = false;
    };

    // Fits target into the size of source keeping its proportions and its top-left corner.
    static void ScaleRect(FloatRect const& source, FloatRect& target);
    // Moves r back inside the document, first at the far edges, then at the near ones.
    static void EnforceImageBounds(FloatRect const& document, FloatRect& r);
    // The rectangle fitted into the view room, rounded; null while the room is invalid.
    static QRect PreserveAspectRatio(QRect const& viewRect, FloatRect const& rect);

    // The document pixel under a canvas position, truncated toward zero.
    static QPoint DocumentPixel(SView const& view, QPointF const& canvas);
    // A canvas position as fractions of the document (of the canvas on the overview).
    static QPointF NormalizePoint(SView const& view, QPointF const& canvas);
    // The fractions of a document pixel as the table's pixel cells give it: pixel over the width
    // and height less one, 0 when that is 0 (a document one pixel wide or high).
    static QPointF NormalizedOfPixel(FloatRect const& document, QPoint const& pixel);
    // The document pixel of normalised fractions, as markers are placed.
    static QPoint PixelOfNormalized(SView const& view, QPointF const& normalized);

    static SZoomIn CalculateZoomInBounds(SView const& view, QPoint const& click, QRect const& current);
    static QRect CalculateZoomOutBounds(SView const& view, QPoint const& click, QRect const& current);
    static QRect CalculateResizeBounds(SView const& view, QPoint const& click, QRect const& current);
    // Widens region to use the view room and sets the canvas size to match.
    static void MaximizeImageSize(SView const& view, int& canvasWidth, int& canvasHeight, QRect& region);

    // The document in canvas pixels (true) for the drag limits.
    static QRect DocumentOnCanvas(SView const& view);
    // Where a marker of the size goes so that its centre lies on the centre of its document pixel;
    // a point at normalised 1.0 sits on the last column or row.
    static QPointF MarkerPosition(SView const& view, QPointF const& normalized, QSizeF const& marker);

    // A scroll bar's range in document pixels from the region it is relative to; shown false when
    // the document has nothing more to show along the axis.
    struct SScrollRange
    {
        bool shown = false;
        int minimum = 0;
        int maximum = 0;
    };
    static SScrollRange HorizontalRange(SView const& view, bool otherAxisScrolls);
    static SScrollRange VerticalRange(SView const& view, bool otherAxisScrolls);
    static bool ScrollsHorizontally(SView const& view);
    static bool ScrollsVertically(SView const& view);

    // The extra canvas pixels the scroll bars' room lets the region pass the document by.
    static constexpr int kScrollMargin = 15;
    static int Margin(double scale) { return static_cast<int>(scale * kScrollMargin + 0.5); }

    // One pan step: region moved by step document pixels against the drag where the document
    // allows; an edge that would cross the document (plus the margin at the far edges) is put on
    // it and the other edge stays.
    static QRect PanRegion(FloatRect const& document, QRect region, QPoint const& step, QPoint const& totalDrag,
                           QPoint const& margins);

    // The region a main view shows when it is centred on normalised (nx, ny): the size of its
    // preview in document pixels, pushed back inside the document (up to the margins at the far
    // edges).
    static QRect CentredRegion(SView const& view, QPointF const& normalized, QSize const& image, QPoint const& margins);

    // The overview frame for a main view's region centred on (nx, ny): its size in overview canvas
    // pixels and its top-left corner, kept inside the overview widget.
    static QRectF OverviewFrame(SView const& overview, QPointF const& normalized, QRect const& region,
                                QSize const& widget);
};

} // namespace ORV::GCP
