#pragma once

#include <QPoint>
#include <QString>

#include <optional>

class QDialog;

namespace ORV::GCP
{

// A scripted click on the georeference dialog's image: the dialog's button of the tool is clicked
// ("add points", "select", "pan", "zoom in", "zoom out"), then the main view is pressed and
// released on the canvas position of the document pixel, as a user clicks it.
class CCanvasScriptClick
{
public:
    // The document pixel the click landed on (where a canvas pixel covers several, the one at its
    // corner); none when the dialog is not the georeference dialog, the tool is not one of the
    // names or the pixel is not on the main view's canvas.
    // With to, the press moves on to where that pixel is shown before the release.
    static std::optional<QPoint> Play(QDialog& dialog, QString const& tool, QPoint const& pixel,
                                      std::optional<QPoint> const& to);
};

} // namespace ORV::GCP
