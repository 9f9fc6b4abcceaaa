#pragma once

#include <QDialog>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The Mosaic dialog's form: the destination document over the list of available documents (with
// Select All and Deselect All at its right), OK and Cancel at the right. The list's rows are
// checkable and never highlighted; a click on a row and the space key on the current row both reach
// OnDocumentListViewClicked. The handlers are left to the dialog that derives from it.
class CMosaicingDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit CMosaicingDialogBase(QWidget* parent = nullptr, char const* name = nullptr, bool modal = true,
                                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMosaicingDialogBase() override;

    QGroupBox* groupBoxDestination;
    QLabel* DestinationDocumentLabel;
    QGroupBox* groupBoxDocuments;
    QTreeWidget* documentListView;
    QPushButton* selectAllButton;
    QPushButton* deselectAllButton;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    virtual void OnSelectAllButton();
    virtual void OnDeselectAllButton();
    virtual void OnOKButton();
    virtual void OnDocumentListViewClicked(QTreeWidgetItem* item);

protected:
    QGridLayout* CMosaicingDialogBaseLayout;

    // The space key on the list stands for a click on its current row.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    virtual void languageChange();

private:
    void BuildDocumentsGroup();
    void Connect();
};
