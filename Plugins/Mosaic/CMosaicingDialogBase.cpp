/*
 * Builds the Mosaic dialog's form and passes the user's input to virtual handlers. The constructor
 * creates the widgets and layouts, then sets the texts, takes the first size from them and
 * connects the signals. Qt's parent and child ownership deletes the widgets along with the dialog.
 * The handlers here only log a warning, so a class that derives from this one has to override
 * those it needs.
 */
#include "Plugins/Mosaic/CMosaicingDialogBase.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The parent owns the new widget, so no caller deletes it. The object name lets the widget be
// found by findChild or a style sheet.
template <typename Widget> Widget* Make(QWidget* parent, char const* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void NotImplemented(char const* slot)
{
    qWarning("CMosaicingDialogBase::%s: Not implemented yet", slot);
}

// The width is both the smallest the user can drag the dialog to and the least it opens with. The
// height below applies only to the first size.
constexpr int kMinimumWidth = 500;
constexpr int kFirstHeight = 288;
constexpr int kDestinationLabelWidth = 305;

} // namespace

CMosaicingDialogBase::CMosaicingDialogBase(QWidget* parent, char const* name, bool modal,
                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CMosaicingDialogBase"));
    setModal(modal);
    setMinimumSize(kMinimumWidth, 0);
    setSizeGripEnabled(true);

    CMosaicingDialogBaseLayout = new QGridLayout(this);
    CMosaicingDialogBaseLayout->setObjectName(QStringLiteral("CMosaicingDialogBaseLayout"));
    CMosaicingDialogBaseLayout->setContentsMargins(11, 11, 11, 11);
    CMosaicingDialogBaseLayout->setSpacing(6);

    groupBoxDestination = Make<QGroupBox>(this, "groupBoxDestination");
    auto* destinationLayout = new QGridLayout(groupBoxDestination);
    DestinationDocumentLabel = Make<QLabel>(groupBoxDestination, "DestinationDocumentLabel");
    DestinationDocumentLabel->setMinimumWidth(kDestinationLabelWidth);
    destinationLayout->addWidget(DestinationDocumentLabel, 0, 0);

    BuildDocumentsGroup();

    OKButton = Make<QPushButton>(this, "OKButton");
    // No row is ticked yet, so OK starts disabled and Cancel is the default button. The deriving
    // dialog swaps the two as ticks come and go.
    OKButton->setEnabled(false);
    OKButton->setAutoDefault(true);
    OKButton->setDefault(false);
    CancelButton = Make<QPushButton>(this, "CancelButton");
    CancelButton->setAutoDefault(true);
    CancelButton->setDefault(true);
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);

    CMosaicingDialogBaseLayout->addWidget(groupBoxDestination, 0, 0);
    CMosaicingDialogBaseLayout->addWidget(groupBoxDocuments, 1, 0);
    // The buttons take column 1 across both rows, beside the two group boxes.
    CMosaicingDialogBaseLayout->addLayout(buttons, 0, 1, 2, 1);
    // Extra height goes to the documents' row, so the destination box keeps its height when the
    // dialog is enlarged.
    CMosaicingDialogBaseLayout->setRowStretch(1, 1);

    // Called from a constructor, this runs the version of this class even when a derived class
    // overrides it. It needs the widgets above to exist, and the size hint below needs its texts.
    languageChange();
    // The larger value wins on each side: a hint of 420 x 310 opens the dialog at 500 x 310.
    resize(std::max(kMinimumWidth, sizeHint().width()), std::max(kFirstHeight, sizeHint().height()));
    Connect();
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, documentListView);
    setTabOrder(documentListView, selectAllButton);
    setTabOrder(selectAllButton, deselectAllButton);
}

CMosaicingDialogBase::~CMosaicingDialogBase() = default;

void CMosaicingDialogBase::BuildDocumentsGroup()
{
    groupBoxDocuments = Make<QGroupBox>(this, "groupBoxDocuments");
    auto* layout = new QHBoxLayout(groupBoxDocuments);
    documentListView = Make<QTreeWidget>(groupBoxDocuments, "documentListView");
    documentListView->setColumnCount(2);
    documentListView->setSelectionMode(QAbstractItemView::NoSelection);
    // The list takes the focus by the Tab key but not by a mouse click.
    documentListView->setFocusPolicy(Qt::TabFocus);
    documentListView->setRootIsDecorated(false);
    // Sends the list's events through eventFilter below before the list handles them itself.
    documentListView->installEventFilter(this);
    layout->addWidget(documentListView, 1);

    selectAllButton = Make<QPushButton>(groupBoxDocuments, "selectAllButton");
    selectAllButton->setEnabled(false);
    // An auto-default button becomes the default one when it gets the focus. With that off on both
    // selection buttons, they do not take Enter away from OK or Cancel.
    selectAllButton->setAutoDefault(false);
    deselectAllButton = Make<QPushButton>(groupBoxDocuments, "deselectAllButton");
    deselectAllButton->setEnabled(false);
    deselectAllButton->setAutoDefault(false);
    auto* selection = new QVBoxLayout();
    selection->addWidget(selectAllButton);
    selection->addWidget(deselectAllButton);
    selection->addStretch(1);
    layout->addLayout(selection);
}

void CMosaicingDialogBase::Connect()
{
    // Cancel goes straight to QDialog::reject. The other connections name virtual slots, so they
    // reach the overrides of the deriving dialog.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKButton, &QPushButton::clicked, this, &CMosaicingDialogBase::OnOKButton);
    connect(deselectAllButton, &QPushButton::clicked, this, &CMosaicingDialogBase::OnDeselectAllButton);
    connect(selectAllButton, &QPushButton::clicked, this, &CMosaicingDialogBase::OnSelectAllButton);
    connect(documentListView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { OnDocumentListViewClicked(item); });
}

bool CMosaicingDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == documentListView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
    {
        // The current row can be null, which the handler has to accept. Returning true stops the
        // key here, so the list does not act on it as well.
        OnDocumentListViewClicked(documentListView->currentItem());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CMosaicingDialogBase::languageChange()
{
    setWindowTitle(tr("Mosaic"));
    groupBoxDestination->setTitle(tr("Destination Document"));
    // Empties the destination text, so whoever fills the label has to do so after this call.
    DestinationDocumentLabel->setText(QString());
    groupBoxDocuments->setTitle(tr("Available Documents"));
    documentListView->setHeaderLabels({tr("Column 1"), tr("Column 2")});
    selectAllButton->setText(tr("Select All"));
    deselectAllButton->setText(tr("Deselect All"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void CMosaicingDialogBase::OnSelectAllButton()
{
    NotImplemented("OnSelectAllButton()");
}

void CMosaicingDialogBase::OnDeselectAllButton()
{
    NotImplemented("OnDeselectAllButton()");
}

void CMosaicingDialogBase::OnOKButton()
{
    NotImplemented("OnOKButton()");
}

void CMosaicingDialogBase::OnDocumentListViewClicked(QTreeWidgetItem*)
{
    NotImplemented("OnDocumentListViewClicked(QTreeWidgetItem*)");
}
