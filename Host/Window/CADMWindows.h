#pragma once

#include "Host/Window/CADMDialogView.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <set>

namespace Host::Window
{

// Every modeless dialog and palette of the dialog manager on the screen, each in a window drawn
// from the model (CADMDialogView), made and dropped as the plug-ins make and destroy them and
// redrawn when the model changes (checked at each Refresh and on a short timer).
class CADMWindows : public QObject
{
    Q_OBJECT
public:
    CADMWindows(CADMModel& model, CADMDialogView::PictureFinder pictures, QWidget* parent);
    ~CADMWindows() override;

    void Refresh();
    // The view of the dialog; null when there is none.
    CADMDialogView* ViewOf(ADMDialogRef dialog) const;
    std::vector<CADMDialogView*> Views() const;
    // The bounds moved as little as needed to lie inside the screen's area (unchanged when it is
    // empty).
    static QRect InsideScreen(QRect bounds, QRect const& screen);

private:
    // A palette shown over the editor's window for the first time moves beside it, as a person
    // drags it off the documents, and inside the screen; the plug-in hears the move.
    void KeepClearOfParent(ADMDialogRef dialog);

    CADMModel& m_model;
    CADMDialogView::PictureFinder m_pictures;
    QWidget* m_parent;
    std::map<ADMDialogRef, CADMDialogView*> m_views;
    std::set<ADMDialogRef> m_placed;
    QTimer m_timer;
};

} // namespace Host::Window
