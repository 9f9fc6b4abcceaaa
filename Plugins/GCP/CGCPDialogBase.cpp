/*
 * Builds the georeference form in one constructor pass: a tool row, a vertical splitter with the
 * image above the point table, the mode box and the bottom buttons, each a row of one grid. The
 * widgets come first, then languageChange gives them their texts, then the size is fitted to those
 * texts. The signals are connected last, so setting initial states reaches no slot. The
 * connections lead to virtual slots, so a click runs the subclass's override, while the versions
 * here log a warning. Qt's parent links own the widgets; the public pointers are plain handles.
 */
#include "Plugins/GCP/CGCPDialogBase.h"

#include "Plugins/GCP/CPointTable.h"
#include "Plugins/GCP/CRasterViewWidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace
{
template <class T> T* Named(T* widget, char const* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Equal minimum and maximum sizes hold the button at 26 by 26 px, although the icons differ in
// size by a pixel or two. With toggle set it stays down after a click, as the exclusive tool group
// needs; without it the button is a one-shot action.
QToolButton* ToolButton(QWidget* parent, char const* name, int icon, bool toggle)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumSize(26, 26);
    button->setMaximumSize(26, 26);
    button->setAutoRaise(false);
    button->setCheckable(toggle);
    button->setIcon(CGCPDialogBase::ToolIcon(icon));
    return button;
}

// Logs the call and changes nothing, so the form can be created on its own and a forgotten
// override shows up in the log.
void NotImplemented(char const* slot)
{
    qWarning("CGCPDialogBase::%s: Not implemented yet", slot);
}
} // namespace

// Draws the icon in code at its own size. The clamp applies to the size lookup alone and the
// switch sees the raw index, so -1 gets the 17 by 16 size, 9 gets the 18 by 16 one, and both
// become a magnifier without a mark.
QPixmap CGCPDialogBase::ToolIcon(int index)
{
    static QSize const sizes[6] = {{17, 16}, {18, 16}, {18, 17}, {16, 16}, {18, 16}, {18, 16}};
    QSize const size = sizes[std::clamp(index, 0, 5)];
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    int const w = size.width(), h = size.height();
    switch (index)
    {
    case 0: // a cross-hair with a plus
        painter.drawEllipse(QRectF(2, 2, w - 7, h - 7));
        painter.drawLine(QPointF(w - 4, h - 9), QPointF(w - 4, h - 1));
        painter.drawLine(QPointF(w - 8, h - 5), QPointF(w, h - 5));
        break;
    case 1: // an arrow
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({QPointF(4, 1), QPointF(4, h - 3), QPointF(8, h - 7), QPointF(w - 5, h - 6)}));
        break;
    case 2: // a hand: four fingers over a palm
        painter.drawRoundedRect(QRectF(3, h / 2.0, w - 6, h / 2.0 - 1), 2, 2);
        // At 18 by 17 the step is (18 - 9) / 3 = 3, so the fingers stand at x 4.5, 7.5, 10.5 and
        // 13.5 and end at y 8.5, where the palm begins.
        for (int finger = 0; finger < 4; ++finger)
            painter.drawLine(QPointF(4.5 + finger * (w - 9) / 3.0, 2), QPointF(4.5 + finger * (w - 9) / 3.0, h / 2.0));
        break;
    default: // a magnifier with plus, minus or a frame
        painter.drawEllipse(QRectF(1, 1, w - 7, h - 7));
        painter.drawLine(QPointF(w - 6, h - 6), QPointF(w - 1, h - 1));
        // Zoom in and zoom out share this bar, and zoom in adds the upright to make a plus. At 16
        // by 16 the lens spans 1 to 10, so both strokes cross at its centre, 5.5.
        if (index == 3 || index == 4)
            painter.drawLine(QPointF(4, (h - 5) / 2.0), QPointF(w - 9, (h - 5) / 2.0));
        if (index == 3)
            painter.drawLine(QPointF((w - 5) / 2.0, 4), QPointF((w - 5) / 2.0, h - 9));
        if (index == 5)
            painter.drawRect(QRectF(4, 4, w - 13, h - 13));
        break;
    }
    painter.end();
    return QPixmap::fromImage(image);
}

CGCPDialogBase::CGCPDialogBase(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CGCPDialogBase"));
    setModal(modal);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    auto* toolRow = new QHBoxLayout;
    toolRow->setSpacing(6);
    buttonGroup2Box = Named(new QGroupBox(this), "buttonGroup2");
    buttonGroup2Box->setFlat(false);
    auto* groupRow = new QHBoxLayout(buttonGroup2Box);
    groupRow->setSpacing(0);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setAlignment(Qt::AlignTop);
    buttonGroup2 = new QButtonGroup(this);
    buttonGroup2->setExclusive(true);
    buttonAddPoints = ToolButton(buttonGroup2Box, "buttonAddPoints", 0, true);
    buttonSelect = ToolButton(buttonGroup2Box, "buttonSelect", 1, true);
    buttonPan = ToolButton(buttonGroup2Box, "buttonPan", 2, true);
    buttonZoomIn = ToolButton(buttonGroup2Box, "buttonZoomIn", 3, true);
    buttonZoomOut = ToolButton(buttonGroup2Box, "buttonZoomOut", 4, true);
    int id = 0;
    // The ids run from 0 to 4 in the order of this list and match the icon indices, so reordering
    // it changes what the group reports as its checked id. NoFocus leaves the keyboard focus where
    // it was when a tool is clicked.
    for (QToolButton* button : {buttonAddPoints, buttonSelect, buttonPan, buttonZoomIn, buttonZoomOut})
    {
        button->setFocusPolicy(Qt::NoFocus);
        buttonGroup2->addButton(button, id++);
        groupRow->addWidget(button);
    }
    toolRow->addWidget(buttonGroup2Box);
    toolRow->addItem(new QSpacerItem(222, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Zooming to the extents is an action and not a mode, so this button stays outside the
    // exclusive group and a click on it leaves the current tool checked.
    buttonZoomToPage = ToolButton(this, "buttonZoomToPage", 5, false);
    toolRow->addWidget(buttonZoomToPage);
    buttonToggleOverview = Named(new QPushButton(this), "buttonToggleOverview");
    buttonToggleOverview->setCheckable(true);
    buttonToggleOverview->setChecked(true);
    // Push buttons in a QDialog are auto-default unless told otherwise; with that off, Enter still
    // goes to OK while this button has the focus.
    buttonToggleOverview->setAutoDefault(false);
    buttonToggleOverview->setMinimumSize(0, 26);
    buttonToggleOverview->setFocusPolicy(Qt::TabFocus);
    toolRow->addWidget(buttonToggleOverview);
    grid->addLayout(toolRow, 0, 0);

    // Widgets created with the splitter as parent join it by themselves in creation order, so the
    // image area has to be made before the table area to lie above it. Without opaque resizing the
    // panes change size when the handle is released, not during the drag.
    splitter = Named(new QSplitter(Qt::Vertical, this), "splitter");
    splitter->setOpaqueResize(false);
    splitter->setHandleWidth(6);
    auto* imageArea = Named(new QWidget(splitter), "layout6");
    auto* imageGrid = new QGridLayout(imageArea);
    imageGrid->setContentsMargins(0, 0, 0, 0);
    imageGrid->setSpacing(6);
    rasterView = Named(new ORV::GCP::CRasterViewWidget(imageArea), "rasterView");
    rasterView->setMinimumSize(0, 0);
    rasterView->SetBackgroundColour(QColor(172, 168, 153));
    labelPixelCoord = Named(new QLabel(imageArea), "labelPixelCoord");
    labelPixelCoord->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    warningPixmap = Named(new QLabel(imageArea), "warningPixmap");
    warningPixmap->setFixedSize(20, 20);
    warningPixmap->setScaledContents(true);
    imageGrid->addWidget(rasterView, 0, 0, 1, 2);
    imageGrid->addWidget(labelPixelCoord, 1, 0);
    imageGrid->addWidget(warningPixmap, 1, 1);

    auto* tableArea = Named(new QWidget(splitter), "layout7");
    auto* tableColumn = new QVBoxLayout(tableArea);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(6);
    // Besides the 5 px gap, the Minimum policy of this spacer keeps the table pane at least 485 px
    // wide.
    tableColumn->addItem(new QSpacerItem(485, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));
    frame3 = Named(new QFrame(tableArea), "frame3");
    frame3->setFrameShape(QFrame::StyledPanel);
    frame3->setFrameShadow(QFrame::Sunken);
    auto* frameGrid = new QGridLayout(frame3);
    frameGrid->setContentsMargins(11, 11, 11, 11);
    frameGrid->setSpacing(6);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    buttonAdd = Named(new QPushButton(frame3), "buttonAdd");
    buttonDelete = Named(new QPushButton(frame3), "buttonDelete");
    buttonDelete->setEnabled(false);
    buttonImport = Named(new QPushButton(frame3), "buttonImport");
    textLabel1 = Named(new QLabel(frame3), "textLabel1");
    transformationComboBox = Named(new QComboBox(frame3), "transformationComboBox");
    transformationComboBox->setEditable(false);
    transformationComboBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    transformationComboBox->setMinimumSize(140, 0);
    buttonRow->addWidget(buttonAdd);
    buttonRow->addWidget(buttonDelete);
    buttonRow->addWidget(buttonImport);
    buttonRow->addItem(new QSpacerItem(185, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonRow->addWidget(textLabel1);
    buttonRow->addWidget(transformationComboBox);
    frameGrid->addLayout(buttonRow, 0, 0);
    m_pointTable = new ORV::GCP::CPointTable(frame3, "m_pointTable");
    m_pointTable->setFocusPolicy(Qt::TabFocus);
    frameGrid->addWidget(m_pointTable, 1, 0);
    tableColumn->addWidget(frame3);
    pointTableStatusBar = Named(new QLabel(tableArea), "pointTableStatusBar");
    pointTableStatusBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tableColumn->addWidget(pointTableStatusBar);
    grid->addWidget(splitter, 1, 0);

    // The box carries the object name modeButtonGroup, not that of its member, and the logical
    // group below has a third name. Likewise buttonGroup2Box is named buttonGroup2. Lookups by
    // object name have to use these strings.
    modeGroupBox = Named(new QGroupBox(this), "modeButtonGroup");
    auto* modeGrid = new QGridLayout(modeGroupBox);
    modeGrid->setContentsMargins(11, 11, 11, 11);
    modeGrid->setSpacing(6);
    modeGrid->setAlignment(Qt::AlignTop);
    modeButtonGroup = new QButtonGroup(this);
    modeButtonGroup->setObjectName(QStringLiteral("modeButtonGroupButtons"));
    standardModeRadioButton = Named(new QRadioButton(modeGroupBox), "standardModeRadioButton");
    gcpModeRadioButton = Named(new QRadioButton(modeGroupBox), "gcpModeRadioButton");
    modeButtonGroup->addButton(standardModeRadioButton, 0);
    modeButtonGroup->addButton(gcpModeRadioButton, 1);
    modeGrid->addWidget(standardModeRadioButton, 0, 0);
    modeGrid->addWidget(gcpModeRadioButton, 0, 1);
    grid->addWidget(modeGroupBox, 2, 0);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(6);
    bottomRow->addItem(new QSpacerItem(160, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOK = Named(new QPushButton(this), "buttonOK");
    buttonOK->setDefault(true);
    buttonOK->setAutoDefault(true);
    buttonCancel = Named(new QPushButton(this), "buttonCancel");
    buttonApply = Named(new QPushButton(this), "buttonApply");
    // Starts disabled, as Delete does, and nothing in this class enables either; that is left to
    // the subclass.
    buttonApply->setEnabled(false);
    bottomRow->addWidget(buttonOK);
    bottomRow->addWidget(buttonCancel);
    bottomRow->addWidget(buttonApply);
    grid->addLayout(bottomRow, 3, 0);

    // A virtual call made during construction stays in this class, so an override of
    // languageChange is not reached from here. The texts must be set before the resize because the
    // minimum size depends on them: a hint of 600 by 400 would give 600 by 429.
    languageChange();
    resize(QSize(561, 429).expandedTo(minimumSizeHint()));

    connect(buttonOK, &QPushButton::clicked, this, &CGCPDialogBase::OnOkButton);
    connect(buttonCancel, &QPushButton::clicked, this, &CGCPDialogBase::OnCancelButton);
    connect(buttonApply, &QPushButton::clicked, this, &CGCPDialogBase::OnApplyButton);
    // The lambda drops the new state, so the handler has to read it from the button. Unlike
    // clicked, toggled also fires when code changes the state.
    connect(buttonToggleOverview, &QPushButton::toggled, this, [this] { OnToggleOverview(); });
    // Fires when the user picks an entry, not when code fills the box or sets its index. The
    // handler receives the displayed text, not an index.
    connect(transformationComboBox, &QComboBox::textActivated, this, &CGCPDialogBase::OnGCPMethodChanged);
    connect(buttonZoomOut, &QToolButton::clicked, this, &CGCPDialogBase::OnModeZoomOut);
    connect(buttonZoomIn, &QToolButton::clicked, this, &CGCPDialogBase::OnModeZoomIn);
    connect(buttonPan, &QToolButton::clicked, this, &CGCPDialogBase::OnModePan);
    connect(buttonAddPoints, &QToolButton::clicked, this, &CGCPDialogBase::OnModeAddPoints);
    connect(buttonSelect, &QToolButton::clicked, this, &CGCPDialogBase::OnModeSelect);
    connect(buttonZoomToPage, &QToolButton::clicked, this, &CGCPDialogBase::OnModeZoomToPage);
    // Both the radio button going on and the one going off emit toggled. Changing from standard to
    // GCP mode calls OnStandardMode(false) and OnGCPMode(true), so a handler must check its
    // argument.
    connect(standardModeRadioButton, &QRadioButton::toggled, this, &CGCPDialogBase::OnStandardMode);
    connect(gcpModeRadioButton, &QRadioButton::toggled, this, &CGCPDialogBase::OnGCPMode);

    // Each call places its second widget right after its first, so the pairs are linked from the
    // front of the chain to its end.
    setTabOrder(buttonOK, buttonCancel);
    setTabOrder(buttonCancel, buttonApply);
    setTabOrder(buttonApply, m_pointTable);
    setTabOrder(m_pointTable, buttonAdd);
    setTabOrder(buttonAdd, buttonDelete);
    setTabOrder(buttonDelete, buttonImport);
    setTabOrder(buttonImport, transformationComboBox);
    setTabOrder(transformationComboBox, buttonToggleOverview);
}

CGCPDialogBase::~CGCPDialogBase() = default;

// Calling this again also sets the coordinate readout back to 0, 0 and empties the table's status
// line, so live values in them have to be written anew afterwards.
void CGCPDialogBase::languageChange()
{
    setWindowTitle(tr("Georeference"));
    buttonGroup2Box->setTitle(QString());
    buttonAddPoints->setToolTip(tr("Add Points"));
    buttonSelect->setToolTip(tr("Select Points"));
    buttonPan->setToolTip(tr("Pan"));
    buttonZoomIn->setToolTip(tr("Zoom In"));
    buttonZoomOut->setToolTip(tr("Zoom Out"));
    buttonZoomToPage->setToolTip(tr("Zoom To Extents"));
    buttonToggleOverview->setText(tr("Overview"));
    buttonToggleOverview->setToolTip(tr("show/hide overview window"));
    labelPixelCoord->setText(tr("x: 0 px   y: 0 px"));
    buttonAdd->setText(tr("Add"));
    buttonDelete->setText(tr("Delete"));
    buttonImport->setText(tr("Import..."));
    textLabel1->setText(tr("Method:"));
    pointTableStatusBar->setText(QString());
    modeGroupBox->setTitle(tr("Mode"));
    standardModeRadioButton->setText(tr("Standard mode (maintains affine transformation)"));
    gcpModeRadioButton->setText(tr("GCP mode (maintains list of points)"));
    buttonOK->setText(tr("OK"));
    buttonCancel->setText(tr("Cancel"));
    buttonApply->setText(tr("Apply"));
}

void CGCPDialogBase::OnStandardMode(bool) { NotImplemented("OnStandardMode(bool)"); }
void CGCPDialogBase::OnGCPMode(bool) { NotImplemented("OnGCPMode(bool)"); }
void CGCPDialogBase::OnModeZoomIn() { NotImplemented("OnModeZoomIn()"); }
void CGCPDialogBase::OnModeZoomOut() { NotImplemented("OnModeZoomOut()"); }
void CGCPDialogBase::OnModeAddPoints() { NotImplemented("OnModeAddPoints()"); }
void CGCPDialogBase::OnModeSelect() { NotImplemented("OnModeSelect()"); }
void CGCPDialogBase::OnModePan() { NotImplemented("OnModePan()"); }
void CGCPDialogBase::OnModeZoomToPage() { NotImplemented("OnModeZoomToPage()"); }
// Neither this version nor that of OnCancelButton closes the dialog; ending it is up to the
// override.
void CGCPDialogBase::OnOkButton() { NotImplemented("OnOkButton()"); }
void CGCPDialogBase::OnImportPoints() { NotImplemented("OnImportPoints()"); }
void CGCPDialogBase::OnApplyButton() { NotImplemented("OnApplyButton()"); }
void CGCPDialogBase::OnToggleOverview() { NotImplemented("OnToggleOverview()"); }
void CGCPDialogBase::OnGCPMethodChanged(QString const&) { NotImplemented("OnGCPMethodChanged(const QString&)"); }
void CGCPDialogBase::OnCancelButton() { NotImplemented("OnCancelButton()"); }
void CGCPDialogBase::OnLockToggled() { NotImplemented("OnLockToggled()"); }
