#pragma once

#include <QDialog>
#include <QPixmap>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolButton;

namespace ORV::GCP
{
class CPointTable;
class CRasterViewWidget;
}

// The georeference dialog's form: widgets named after their members, the layout, the texts, and
// the buttons connected to virtual slots that the dialog class gives their behaviour.
class CGCPDialogBase : public QDialog
{
    Q_OBJECT
public:
    CGCPDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = false,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~CGCPDialogBase() override;

    QGroupBox* buttonGroup2Box;
    QButtonGroup* buttonGroup2;
    QToolButton* buttonAddPoints;
    QToolButton* buttonSelect;
    QToolButton* buttonPan;
    QToolButton* buttonZoomIn;
    QToolButton* buttonZoomOut;
    QToolButton* buttonZoomToPage;
    QPushButton* buttonToggleOverview;
    QSplitter* splitter;
    QLabel* labelPixelCoord;
    ORV::GCP::CRasterViewWidget* rasterView;
    QLabel* warningPixmap;
    QFrame* frame3;
    ORV::GCP::CPointTable* m_pointTable;
    QPushButton* buttonAdd;
    QPushButton* buttonDelete;
    QPushButton* buttonImport;
    QLabel* textLabel1;
    QComboBox* transformationComboBox;
    QLabel* pointTableStatusBar;
    QGroupBox* modeGroupBox;
    QButtonGroup* modeButtonGroup;
    QRadioButton* standardModeRadioButton;
    QRadioButton* gcpModeRadioButton;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QPushButton* buttonApply;

    // The six tool icons, drawn with an alpha channel: add points, select, pan, zoom in, zoom
    // out, zoom to extents.
    static QPixmap ToolIcon(int index);

public slots:
    virtual void OnStandardMode(bool);
    virtual void OnGCPMode(bool);
    virtual void languageChange();
    virtual void OnModeZoomIn();
    virtual void OnModeZoomOut();
    virtual void OnModeAddPoints();
    virtual void OnModeSelect();
    virtual void OnModePan();
    virtual void OnModeZoomToPage();
    virtual void OnOkButton();
    virtual void OnImportPoints();
    virtual void OnApplyButton();
    virtual void OnToggleOverview();
    virtual void OnGCPMethodChanged(QString const&);
    virtual void OnCancelButton();
    virtual void OnLockToggled();
};
