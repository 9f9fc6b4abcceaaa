#pragma once

#include <QDialog>

namespace ORV::GCP
{

// The overview window of the georeference dialog: a small tool window that shows the whole
// document; Escape and the close box only hide it.
class COverviewDialog : public QDialog
{
    Q_OBJECT
public:
    COverviewDialog(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags);
    ~COverviewDialog() override;

signals:
    void Hidden();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace ORV::GCP
