/*
 * Builds a label in a dialog, shows it without blocking and hands it back, so the caller's work
 * goes on while the window is up. A parent widget, if given, also deletes the dialog when it is
 * destroyed itself.
 */
#include "Common/Code/Geo/ShowLoadDelayDialog.h"

#include "Common/Code/GUI/CWindowFlags.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace Common::Geo
{
namespace
{
// Customised style, tool window, no border, bypassing the window manager.
constexpr unsigned int kWaitWindowFlags = 0x1002810;
} // namespace

QDialog* ShowLoadDelayDialog(QWidget* parent, CString const& text)
{
    auto* const dialog = new QDialog(parent, GUI::CWindowFlags::ToQt(kWaitWindowFlags));
    dialog->setModal(true);
    QString const padding(5, QLatin1Char(' '));
    auto* const label = new QLabel(padding + text + padding, dialog);
    auto* const layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(20);
    layout->addWidget(label);
    layout->addSpacing(20);
    // Ties the window to the layout's size hint, so it fits the text and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog->setModal(false);
    dialog->show();
    return dialog;
}

} // namespace Common::Geo
