/*
 * Plays a press, an optional drag and a release into the main view as synthetic mouse events. Play
 * finds the tool button and the view by object name, clicks the button, turns document pixels into
 * canvas positions and sends the events synchronously, so the view has handled them when it
 * returns.
 */
#include "Plugins/GCP/CCanvasScriptClick.h"

#include "Plugins/GCP/CCanvasView.h"
#include "Plugins/GCP/CGCPDialog.h"
#include "Plugins/GCP/CRasterViewWidget.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>

namespace ORV::GCP
{

namespace
{
char const* ButtonOfTool(QString const& tool)
{
    struct STool
    {
        char const* name;
        char const* button;
    };
    static STool const tools[] = {{"add points", "buttonAddPoints"},
                                  {"select", "buttonSelect"},
                                  {"pan", "buttonPan"},
                                  {"zoom in", "buttonZoomIn"},
                                  {"zoom out", "buttonZoomOut"}};
    for (STool const& known : tools)
        if (tool == QLatin1String(known.name))
            return known.button;
    return nullptr;
}

void Send(QWidget* target, QEvent::Type type, QPoint const& at)
{
    // A release reports no button as still held, while the moves must carry the left one, because
    // CCanvasView drags only with it down.
    Qt::MouseButtons const held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}
} // namespace

std::optional<QPoint> CCanvasScriptClick::Play(QDialog& dialog, QString const& tool, QPoint const& pixel,
                                               std::optional<QPoint> const& to)
{
    auto* gcp = qobject_cast<CGCPDialog*>(&dialog);
    char const* const buttonName = ButtonOfTool(tool);
    if (!gcp || !buttonName)
        return std::nullopt;
    auto* button = gcp->findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
    auto* main = gcp->findChild<CRasterViewWidget*>(QStringLiteral("rasterView"));
    if (!button || !main)
        return std::nullopt;
    button->click();
    CCanvasView* const view = main->GetCanvasView();
    QPoint const at = view->CanvasPositionOf(pixel);
    QPoint const end = to ? view->CanvasPositionOf(*to) : at;
    // Both ends are checked before the first event, so a bad target leaves no press without its
    // release.
    if (at == CCanvasView::kNotOnCanvas || end == CCanvasView::kNotOnCanvas)
        return std::nullopt;
    // Where the press lands, read before the press may zoom.
    QPoint const landed = CCanvasGeometry::DocumentPixel(view->Geometry(), at);
    Send(view->viewport(), QEvent::MouseButtonPress, at);
    constexpr int kSteps = 8;
    // Eight moves make the path: for a drag of 80 canvas pixels they land 10 apart, and the last
    // one falls exactly on end. A plain click sends no move.
    if (end != at)
        for (int step = 1; step <= kSteps; ++step)
            Send(view->viewport(), QEvent::MouseMove, at + (end - at) * step / kSteps);
    Send(view->viewport(), QEvent::MouseButtonRelease, end);
    return landed;
}

} // namespace ORV::GCP
