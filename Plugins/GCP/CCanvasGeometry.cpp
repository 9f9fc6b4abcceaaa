/*
 * Converts between canvas positions, document pixels and normalized positions (fractions of the
 * document's size), and works out which document region to show after a zoom, resize, pan or
 * centring. A view's scales are document pixels per canvas pixel, and its origin is the document
 * pixel at the canvas's top left. Zooming and resizing normalize the click, build a region around
 * it and pass it through EnforceImageBounds; panning and centring use KeepInside instead. Results
 * depend only on the arguments, so callers must pass a view that matches the region.
 */
#include "Plugins/GCP/CCanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace ORV::GCP
{

namespace
{
int Trunc(double value)
{
    // The cast drops the fraction toward zero, so both 0.7 and -0.7 give 0.
    return static_cast<int>(value);
}

int Round(double value)
{
    // Adding a half before the cast rounds to the nearest integer from zero up: 2.5 gives 3.
    return static_cast<int>(value + 0.5);
}

QRect Rounded(FloatRect const& r)
{
    return QRect(QPoint(Round(r.left), Round(r.top)), QPoint(Round(r.right), Round(r.bottom)));
}

// Moves [low, high] back inside [lowest, highest] keeping its length; one longer than the room
// starts at lowest.
void KeepInside(int& low, int& high, int lowest, int highest)
{
    // The low end is corrected last and so wins when the range is too long: [5, 30] in [0, 20]
    // becomes [-5, 20] and then [0, 25].
    if (high > highest)
    {
        low -= high - highest;
        high = highest;
    }
    if (low < lowest)
    {
        high += lowest - low;
        low = lowest;
    }
}
} // namespace

// Fits target into source's size, keeping target's aspect ratio and its top left corner. The width
// is matched first, up or down, and the height is then only ever reduced: a 40 by 40 target in a
// 100 by 50 source grows to 100 by 100 and ends as 50 by 50. Edges are inclusive, hence the + 1
// and - 1.
void CCanvasGeometry::ScaleRect(FloatRect const& source, FloatRect& target)
{
    double const sourceWidth = source.right - source.left + 1;
    double const sourceHeight = source.bottom - source.top + 1;
    double width = target.right - target.left + 1;
    double height = target.bottom - target.top + 1;
    if (width <= 0 || height <= 0)
        return;
    if (width != sourceWidth)
    {
        height = std::max(1.0, height * sourceWidth / width);
        width = sourceWidth;
    }
    if (height > sourceHeight)
    {
        width = std::max(1.0, width * sourceHeight / height);
        height = sourceHeight;
    }
    target.right = target.left + width - 1;
    target.bottom = target.top + height - 1;
}

// Moves the region back inside the document, far edge first, and cuts it only if it is larger than
// the document. With the document's bottom at 99, rows 80 to 119 move to 60 to 99, while rows 0 to
// 149 move to -50 to 99, back to 0 to 149, and are cut to 0 to 99. The near edges are held at 0,
// not at the document's own top and left.
void CCanvasGeometry::EnforceImageBounds(FloatRect const& document, FloatRect& r)
{
    if (r.bottom > document.bottom)
    {
        double const excess = r.bottom - document.bottom;
        r.top -= excess;
        r.bottom -= excess;
    }
    if (r.top < 0)
    {
        r.bottom += -r.top;
        r.top = 0;
        r.bottom = std::min(r.bottom, document.bottom);
    }
    if (r.right > document.right)
    {
        double const excess = r.right - document.right;
        r.left -= excess;
        r.right -= excess;
    }
    if (r.left < 0)
    {
        r.right += -r.left;
        r.left = 0;
        r.right = std::min(r.right, document.right);
    }
}

QRect CCanvasGeometry::PreserveAspectRatio(QRect const& viewRect, FloatRect const& rect)
{
    if (viewRect.left() > viewRect.right() || viewRect.top() > viewRect.bottom())
        return QRect();
    FloatRect const room{static_cast<double>(viewRect.top()), static_cast<double>(viewRect.left()),
                         static_cast<double>(viewRect.bottom()), static_cast<double>(viewRect.right())};
    FloatRect fitted = rect;
    // Only the size of the view is used; the result keeps the corner of rect, not that of
    // viewRect.
    ScaleRect(room, fitted);
    return Rounded(fitted);
}

QPoint CCanvasGeometry::DocumentPixel(SView const& view, QPointF const& canvas)
{
    // The scaled offset is truncated before the origin is added: canvas x 10 at scale 0.25 with
    // origin 100 gives 2 + 100 = 102.
    return QPoint(Trunc(canvas.x() * view.scaleX) + view.origin.x(), Trunc(canvas.y() * view.scaleY) + view.origin.y());
}

QPointF CCanvasGeometry::NormalizePoint(SView const& view, QPointF const& canvas)
{
    // An overview's position is a plain fraction of its canvas, without origin or scale. An empty
    // canvas gives 0 rather than a division by zero.
    if (view.overview)
        return QPointF(view.canvas.width() > 0 ? canvas.x() / view.canvas.width() : 0.0,
                       view.canvas.height() > 0 ? canvas.y() / view.canvas.height() : 0.0);
    return QPointF((canvas.x() * view.scaleX + view.origin.x()) / view.DocumentWidth(),
                   (canvas.y() * view.scaleY + view.origin.y()) / view.DocumentHeight());
}

QPointF CCanvasGeometry::NormalizedOfPixel(FloatRect const& document, QPoint const& pixel)
{
    // There is no + 1 here, so in a document from 0 to 99 pixel 99 maps to exactly 1.0.
    double const width = document.right - document.left;
    double const height = document.bottom - document.top;
    return QPointF(width != 0.0 ? pixel.x() / width : 0.0, height != 0.0 ? pixel.y() / height : 0.0);
}

QPoint CCanvasGeometry::PixelOfNormalized(SView const& view, QPointF const& normalized)
{
    int const lastColumn = Trunc(view.DocumentWidth()) - 1;
    int const lastRow = Trunc(view.DocumentHeight()) - 1;
    // The cap matters at 1.0, which would otherwise land one past the end: with a width of 100 it
    // floors to 100 and is brought back to 99. There is no lower cap, so negative positions stay
    // negative.
    return QPoint(std::min(lastColumn, static_cast<int>(std::floor(view.DocumentWidth() * normalized.x()))),
                  std::min(lastRow, static_cast<int>(std::floor(view.DocumentHeight() * normalized.y()))));
}

// Halves the region around the click by taking a quarter off each side: a width of 400 centred on
// 500 starts as 300 to 699 and becomes 400 to 599. When the canvas is empty or the two axes'
// scales differ too much, the current region comes back with the flag set to true.
CCanvasGeometry::SZoomIn CCanvasGeometry::CalculateZoomInBounds(SView const& view, QPoint const& click,
                                                                QRect const& current)
{
    QPointF const n = NormalizePoint(view, click);
    double const cx = view.document.right * n.x() - view.document.left;
    double const cy = view.document.bottom * n.y() - view.document.top;
    int const w = current.width();
    int const h = current.height();
    FloatRect r;
    r.left = cx - w / 2;
    r.top = cy - h / 2;
    r.right = r.left + w - 1;
    r.bottom = r.top + h - 1;
    r.left = std::floor(r.left + 0.25 * w + 0.5);
    r.top = std::floor(r.top + 0.25 * h + 0.5);
    r.right = std::floor(r.right - 0.25 * w + 0.5);
    r.bottom = std::floor(r.bottom - 0.25 * h + 0.5);
    if (view.canvas.width() <= 0 || view.canvas.height() <= 0)
        return SZoomIn{current, true};
    double const fx = (r.right - r.left + 1) / view.canvas.width();
    double const fy = (r.bottom - r.top + 1) / view.canvas.height();
    // One averaged scale for both axes gives the region the canvas's proportions, so the picture
    // is not stretched.
    double const f = (fx + fy) / 2;
    r.right = r.left + view.canvas.width() * f;
    r.bottom = r.top + view.canvas.height() * f;
    EnforceImageBounds(view.document, r);
    double const smaller = std::min(fx, fy);
    // The scales may differ by at most a tenth of the smaller one. A 200 by 100 region on a 400 by
    // 400 canvas has 0.5 and 0.25 and is refused. Testing for zero first protects the division.
    if (smaller <= 0 || std::fabs(fx - fy) / smaller > 0.1)
        return SZoomIn{current, true};
    return SZoomIn{Rounded(r), false};
}

// Adds a quarter of the size on each side, so a step out enlarges by about half and does not undo
// a step in: 400 to 600 becomes 350 to 650. An empty canvas only skips the evening out of the
// scales.
QRect CCanvasGeometry::CalculateZoomOutBounds(SView const& view, QPoint const& click, QRect const& current)
{
    QPointF const n = NormalizePoint(view, click);
    double const cx = view.document.right * n.x() - view.document.left;
    double const cy = view.document.bottom * n.y() - view.document.top;
    int const w = current.width();
    int const h = current.height();
    FloatRect r;
    r.left = cx - w / 2;
    r.top = cy - h / 2;
    r.right = r.left + w;
    r.bottom = r.top + h;
    r.left = std::floor(r.left - 0.25 * w + 0.5);
    r.top = std::floor(r.top - 0.25 * h + 0.5);
    r.right = std::floor(r.right + 0.25 * w + 0.5);
    r.bottom = std::floor(r.bottom + 0.25 * h + 0.5);
    if (view.canvas.width() > 0 && view.canvas.height() > 0)
    {
        double const fx = (r.right - r.left + 1) / view.canvas.width();
        double const fy = (r.bottom - r.top + 1) / view.canvas.height();
        double const f = (fx + fy) / 2;
        r.right = r.left + view.canvas.width() * f;
        r.bottom = r.top + view.canvas.height() * f;
    }
    EnforceImageBounds(view.document, r);
    return Rounded(r);
}

// Keeps the scale and changes the region by as much as the view's size changed, half on each side.
// A view going from 400 to 500 wide at scale 2 goes from 800 to 1000 document pixels, so each side
// moves out by 100.
QRect CCanvasGeometry::CalculateResizeBounds(SView const& view, QPoint const& click, QRect const& current)
{
    QPointF const n = NormalizePoint(view, click);
    int const wi = Trunc(view.DocumentWidth());
    int const hi = Trunc(view.DocumentHeight());
    double const cx = wi * n.x();
    double const cy = hi * n.y();
    int const w = current.width();
    int const h = current.height();
    FloatRect r;
    r.left = cx - w / 2;
    r.right = cx + w / 2;
    r.top = cy - h / 2;
    r.bottom = cy + h / 2;
    int const newWidth = Trunc(view.viewRect.width() * view.scaleX);
    int const newHeight = Trunc(view.viewRect.height() * view.scaleY);
    int const oldWidth = Trunc(view.previousViewRect.width() * view.scaleX);
    int const oldHeight = Trunc(view.previousViewRect.height() * view.scaleY);
    // An axis keeps its length when the document is smaller than the new view, as there is nothing
    // more to show.
    if (oldWidth != newWidth && wi >= newWidth)
    {
        double const d = oldWidth - newWidth;
        r.left = std::floor(r.left + 0.5 * d + 0.5);
        r.right = std::floor(r.right - 0.5 * d + 0.5);
    }
    if (oldHeight - newHeight != 0 && hi >= newHeight)
    {
        double const d = oldHeight - newHeight;
        r.top = std::floor(r.top + 0.5 * d + 0.5);
        r.bottom = std::floor(r.bottom - 0.5 * d + 0.5);
    }
    EnforceImageBounds(view.document, r);
    return QRect(QPoint(Trunc(r.left), Trunc(r.top)), QPoint(Trunc(r.right), Trunc(r.bottom)));
}

void CCanvasGeometry::MaximizeImageSize(SView const& view, int& canvasWidth, int& canvasHeight, QRect& region)
{
    if (region.width() <= 0 || region.height() <= 0)
        return;
    // This scale is the inverse of the view's: canvas pixels per document pixel, averaged over
    // both axes. Dividing the view's size by it gives the room in document pixels.
    double const s = (static_cast<double>(canvasWidth) / region.width() +
                      static_cast<double>(canvasHeight) / region.height()) /
                     2;
    if (s <= 0)
        return;
    double const roomWidth = view.viewRect.width() / s;
    double const roomHeight = view.viewRect.height() / s;
    // Widens one axis: the added length is shared between the two sides in proportion to the
    // document left over on each.
    auto const widen = [](double room, double length, double first, double last, int low, int high, int& newLow,
                          int& newHigh) {
        newLow = low;
        newHigh = high;
        if (room >= length)
        {
            newLow = Trunc(first);
            newHigh = Trunc(last);
            return;
        }
        double const size = high - low + 1;
        if (room <= size)
            return;
        double const extra = room - size;
        double const before = low - first;
        double const after = last - high;
        // For a document from 0 to 999, a region from 100 to 199 and room for 200, there are 100
        // pixels before and 800 after, so about 11 of the extra 100 go in front and the result is
        // 88 to 287. With nothing left on either side the extra is halved, which avoids dividing
        // by zero.
        double const shift = before + after > 0 ? before / (before + after) * extra : extra / 2;
        newLow = Trunc(low - shift);
        newHigh = Trunc(high + extra - shift);
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    widen(roomWidth, view.DocumentWidth(), view.document.left, view.document.right, region.left(), region.right(),
          left, right);
    widen(roomHeight, view.DocumentHeight(), view.document.top, view.document.bottom, region.top(), region.bottom(),
          top, bottom);
    region = QRect(QPoint(left, top), QPoint(right, bottom));
    // The canvas never outgrows the room, so no read is larger than the view.
    canvasWidth = std::min(Trunc(region.width() * s + 1.0), std::max(1, view.viewRect.width()));
    canvasHeight = std::min(Trunc(region.height() * s + 1.0), std::max(1, view.viewRect.height()));
}

// The reverse of DocumentPixel, applied to the document's edges. They may fall outside the canvas:
// left 0 with origin 100 at scale 2 gives -50. The + 1 takes in the whole last pixel.
QRect CCanvasGeometry::DocumentOnCanvas(SView const& view)
{
    return QRect(QPoint(Trunc((view.document.left - view.origin.x()) / view.scaleX),
                        Trunc((view.document.top - view.origin.y()) / view.scaleY)),
                 QPoint(Trunc((view.document.right - view.origin.x() + 1) / view.scaleX),
                        Trunc((view.document.bottom - view.origin.y() + 1) / view.scaleY)));
}

// Gives the marker's top left corner so that its centre falls on the middle of the document pixel.
// For width 100, scale 0.5, origin 0 and position 0.25, pixel 25 starts at canvas 50 and its
// middle is 51, so a marker 10 wide starts at 46. At exactly 1.0 the floor is one past the last
// pixel, so the half pixel is taken off instead of added.
QPointF CCanvasGeometry::MarkerPosition(SView const& view, QPointF const& normalized, QSizeF const& marker)
{
    double const px = std::floor(view.DocumentWidth() * normalized.x() - view.origin.x());
    double const py = std::floor(view.DocumentHeight() * normalized.y() - view.origin.y());
    double const hx = (normalized.x() == 1.0 ? -0.5 : 0.5) / view.scaleX;
    double const hy = (normalized.y() == 1.0 ? -0.5 : 0.5) / view.scaleY;
    return QPointF(px / view.scaleX - 0.5 * marker.width() + hx, py / view.scaleY - 0.5 * marker.height() + hy);
}

bool CCanvasGeometry::ScrollsHorizontally(SView const& view)
{
    return Trunc(view.DocumentWidth()) > view.canvas.width() * view.scaleX;
}

bool CCanvasGeometry::ScrollsVertically(SView const& view)
{
    return Trunc(view.DocumentHeight()) > view.canvas.height() * view.scaleY;
}

CCanvasGeometry::SScrollRange CCanvasGeometry::HorizontalRange(SView const& view, bool otherAxisScrolls)
{
    if (!ScrollsHorizontally(view))
        return SScrollRange{};
    int const wi = Trunc(view.DocumentWidth());
    // The limits are distances from the current origin, not absolute positions: a 1000 wide
    // document on a 400 wide canvas at scale 2 with origin 50 can move from -50 to 150.
    return SScrollRange{true, -view.origin.x(),
                        Trunc(wi - view.canvas.width() * view.scaleX) - view.origin.x() +
                            (otherAxisScrolls ? Margin(view.scaleX) : 0)};
}

CCanvasGeometry::SScrollRange CCanvasGeometry::VerticalRange(SView const& view, bool otherAxisScrolls)
{
    if (!ScrollsVertically(view))
        return SScrollRange{};
    int const hi = Trunc(view.DocumentHeight());
    return SScrollRange{true, -view.origin.y(),
                        Trunc(hi - view.canvas.height() * view.scaleY) - view.origin.y() +
                            (otherAxisScrolls ? Margin(view.scaleY) : 0)};
}

QRect CCanvasGeometry::PanRegion(FloatRect const& document, QRect region, QPoint const& step, QPoint const& totalDrag,
                                 QPoint const& margins)
{
    int left = region.left(), right = region.right(), top = region.top(), bottom = region.bottom();
    // The total drag decides whether an axis takes part, so an axis not dragged is neither moved
    // nor pulled back into bounds. Steps are subtracted because dragging the picture right
    // uncovers what lies to its left.
    if (totalDrag.x() != 0)
    {
        left -= step.x();
        right -= step.x();
        KeepInside(left, right, Trunc(document.left), Trunc(document.right + margins.x()));
    }
    if (totalDrag.y() != 0)
    {
        top -= step.y();
        bottom -= step.y();
        KeepInside(top, bottom, Trunc(document.top), Trunc(document.bottom + margins.y()));
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect CCanvasGeometry::CentredRegion(SView const& view, QPointF const& normalized, QSize const& image,
                                     QPoint const& margins)
{
    int const cx = Trunc(view.DocumentWidth() * normalized.x());
    int const cy = Trunc(view.DocumentHeight() * normalized.y());
    int const hw = Trunc(image.width() * view.scaleX * 0.5);
    int const hh = Trunc(image.height() * view.scaleY * 0.5);
    int left = cx - hw, right = cx + hw, top = cy - hh, bottom = cy + hh;
    // The region is moved, not cut, near an edge: an image 400 wide at scale 2 centred on 100
    // spans -300 to 500 and becomes 0 to 800. The margins let it run that far past the document's
    // end.
    KeepInside(left, right, Trunc(view.document.left), Trunc(view.document.right) + margins.x());
    KeepInside(top, bottom, Trunc(view.document.top), Trunc(view.document.bottom) + margins.y());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Scales the region down to the overview and centres it on the position, then moves it inside the
// widget: a frame 40 wide at 170 in a widget 200 wide moves to 160. The size is truncated to whole
// pixels, but the position may keep a fraction.
QRectF CCanvasGeometry::OverviewFrame(SView const& overview, QPointF const& normalized, QRect const& region,
                                      QSize const& widget)
{
    double const fw = region.width() / overview.scaleX;
    double const fh = region.height() / overview.scaleY;
    double left = overview.canvas.width() * normalized.x() - 0.5 * fw;
    double top = overview.canvas.height() * normalized.y() - 0.5 * fh;
    if (left < 0)
        left = 0;
    else if (fw + left >= widget.width() - 1)
        left = widget.width() - fw;
    if (top < 0)
        top = 0;
    else if (fh + top >= widget.height() - 1)
        top = widget.height() - fh;
    return QRectF(left, top, Trunc(fw), Trunc(fh));
}

} // namespace ORV::GCP
