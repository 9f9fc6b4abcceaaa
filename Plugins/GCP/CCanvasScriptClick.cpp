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
    Qt::MouseButtons const held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}
} // namespace

bool CCanvasScriptClick::Play(QDialog& dialog, QString const& tool, QPoint const& pixel)
{
    auto* gcp = qobject_cast<CGCPDialog*>(&dialog);
    char const* const buttonName = ButtonOfTool(tool);
    if (!gcp || !buttonName)
        return false;
    auto* button = gcp->findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
    auto* main = gcp->findChild<CRasterViewWidget*>(QStringLiteral("rasterView"));
    if (!button || !main)
        return false;
    button->click();
    CCanvasView* const view = main->GetCanvasView();
    QPoint const at = view->CanvasPositionOf(pixel);
    if (at == CCanvasView::kNotOnCanvas)
        return false;
    Send(view->viewport(), QEvent::MouseButtonPress, at);
    Send(view->viewport(), QEvent::MouseButtonRelease, at);
    return true;
}

} // namespace ORV::GCP
