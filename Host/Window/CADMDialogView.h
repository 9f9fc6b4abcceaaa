#pragma once

#include "Host/ADM/CADMModel.h"

#include <QFont>
#include <QWidget>

class QFontMetrics;

#include <functional>
#include <map>
#include <string>

namespace Host::Window
{

// One dialog or palette of the dialog manager on the screen, drawn from the model: a Qt widget per
// item at the item's bounds (static texts, text and picture buttons with the bundle's pictures,
// check boxes, radio buttons, pop-up menus, lists, the palette's fly-out menu), the dialog's title,
// size and position. Sync() redraws what changed in the model. What the person does goes back as
// the dialog manager's own input: a click tracks the item (button down, button up, the
// user-changed notification), a pick in a pop-up, list or fly-out menu makes the entry active
// and notifies the item.
class CADMDialogView : public QWidget
{
    Q_OBJECT
public:
    // The picture file of a picture ID and name; empty when there is none.
    using PictureFinder = std::function<std::string(int32_t id, std::string const& name)>;

    CADMDialogView(CADMModel& model, ADMDialogRef dialog, PictureFinder pictures, QWidget* parent = nullptr);

    ADMDialogRef Dialog() const { return m_dialog; }
    // False once the dialog has gone from the model.
    bool Sync();
    // The widget drawn for the item; null when there is none.
    QWidget* WidgetOf(int32_t itemID) const;
    QWidget* MenuButton() const { return m_menuButton; }
    // The font the dialog manager's dialogs are drawn in.
    static QFont SmallSystemFont();
    // The text as it fits in width: whole, or cut short with an ellipsis.
    static QString FittedText(QString const& text, QFontMetrics const& metrics, int width);

protected:
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeWidget(_Opaque_ADMItem const& item);
    void SyncItem(_Opaque_ADMItem const& item, QWidget& widget);
    void SyncMenuButton(_Opaque_ADMDialog const& dialog);
    void PickEntry(ADMItemRef item, int index);
    QIcon PictureOf(SADMPictureID const& picture) const;
    static QString TipWithWholeText(QString const& tip, QString const& text);

    CADMModel& m_model;
    ADMDialogRef m_dialog;
    PictureFinder m_pictures;
    std::map<ADMItemRef, QWidget*> m_widgets;
    QWidget* m_menuButton = nullptr;
    bool m_syncing = false;
};

} // namespace Host::Window
