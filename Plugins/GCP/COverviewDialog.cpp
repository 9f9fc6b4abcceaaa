#include "Plugins/GCP/COverviewDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace ORV::GCP
{

COverviewDialog::COverviewDialog(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromUtf8(name));
    setWindowTitle(QString::fromUtf8(name));
    setModal(modal);
}

COverviewDialog::~COverviewDialog() = default;

void COverviewDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
    {
        event->accept();
        hide();
        emit Hidden();
        return;
    }
    // Return and Enter do not close the window; no other key does anything here.
    event->accept();
}

void COverviewDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
    emit Hidden();
}

} // namespace ORV::GCP
