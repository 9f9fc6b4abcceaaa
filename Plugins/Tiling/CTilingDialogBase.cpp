/*
 * Builds the tiling form as a tree of named widgets in nested layouts and turns the widgets'
 * signals into calls of virtual handlers. The constructor creates the buttons and the two groups,
 * places them in the main grid, then fills in the texts and connects the signals last, so that the
 * starting values set off no handler. Once connected, a user's edit or click goes through a small
 * lambda to the handler of the deriving dialog. The versions here only log a warning. Cancel alone
 * needs no handler, as it rejects the dialog directly.
 */
#include "Plugins/Tiling/CTilingDialogBase.h"

#include "Common/Code/GUI/NamedWidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

using Common::GUI::MakeNamedWidget;

// A one-pixel horizontal rule.
QLabel* Rule(QWidget* parent, char const* name)
{
    QLabel* rule = MakeNamedWidget<QLabel>(parent, name);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // Without a fixed height the layout could give the label more room, and the line would sit in
    // a taller empty strip.
    rule->setFixedHeight(1);
    return rule;
}

void NotImplemented(char const* slot)
{
    qWarning("CTilingDialogBase::%s: Not implemented yet", slot);
}

} // namespace

CTilingDialogBase::CTilingDialogBase(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name is allowed and falls back to the class name.
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("CTilingDialogBase"));
    setModal(modal);
    setSizeGripEnabled(false);

    CTilingDialogBaseLayout = new QGridLayout(this);
    CTilingDialogBaseLayout->setObjectName(QStringLiteral("CTilingDialogBaseLayout"));
    CTilingDialogBaseLayout->setContentsMargins(11, 11, 11, 11);
    CTilingDialogBaseLayout->setSpacing(6);

    m_OK = MakeNamedWidget<QPushButton>(this, "m_OK");
    // As the default button, OK also answers the Enter key, so Enter can run OnOKClicked while the
    // user is still in a text field.
    m_OK->setDefault(true);
    m_OK->setAutoDefault(true);
    m_cancelButton = MakeNamedWidget<QPushButton>(this, "m_cancelButton");
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(m_OK);
    buttons->addWidget(m_cancelButton);
    // The stretch takes up the spare height, so both buttons stay at the top of their column.
    buttons->addStretch(1);

    // Both groups must exist before the grid takes them, because the member pointers hold nothing
    // usable until the build methods assign them.
    BuildTilingGroup();
    BuildDestinationGroup();
    CTilingDialogBaseLayout->addWidget(tilingGroup, 0, 0);
    CTilingDialogBaseLayout->addWidget(destinationGroup, 1, 0);
    // Row 0, column 1, two rows high and one column wide: the buttons stand beside both groups.
    // The grid also takes ownership of this layout, which was created without a parent.
    CTilingDialogBaseLayout->addLayout(buttons, 0, 1, 2, 1);

    // Both calls use widgets from both groups, so they must follow the builds. Although
    // languageChange is virtual, a call from this constructor runs the version of this class; an
    // override in a deriving dialog isn't reached yet.
    languageChange();
    Connect();
    SetTabOrder();
}

// Nothing is deleted by hand: the layouts make the widgets children of the dialog or of its
// groups, and Qt deletes children with their parent.
CTilingDialogBase::~CTilingDialogBase() = default;

// Stacks the choice by number, the choice by size and the overlap margins from top to bottom. The
// starting state is by number with one tile each way, so the number fields are enabled and the
// size fields are not; whoever switches the schema in code must switch these states too.
void CTilingDialogBase::BuildTilingGroup()
{
    tilingGroup = MakeNamedWidget<QGroupBox>(this, "tilingGroup");
    tilingButtonGroup = new QButtonGroup(tilingGroup);
    tilingButtonGroup->setObjectName(QStringLiteral("tilingButtonGroup"));
    auto* layout = new QVBoxLayout(tilingGroup);

    m_byTilesNumber = MakeNamedWidget<QRadioButton>(tilingGroup, "m_byTilesNumber");
    m_byTilesNumber->setChecked(true);
    // The ids 0 here and 1 for m_byTilesSize match kByTilesNumber and kByTilesSize in
    // CTilingDialogData, so a checked id can serve as m_schema. Keep them in step.
    tilingButtonGroup->addButton(m_byTilesNumber, 0);
    layout->addWidget(m_byTilesNumber);

    groupBox91 = MakeNamedWidget<QGroupBox>(tilingGroup, "groupBox91");
    auto* numbers = new QGridLayout(groupBox91);
    textlabel2 = MakeNamedWidget<QLabel>(groupBox91, "textlabel2");
    m_horTilesNumber = MakeNamedWidget<QLineEdit>(groupBox91, "m_horTilesNumber");
    m_horTilesNumber->setText(QStringLiteral("1"));
    textlabel3 = MakeNamedWidget<QLabel>(groupBox91, "textlabel3");
    m_vertTilesNumber = MakeNamedWidget<QLineEdit>(groupBox91, "m_vertTilesNumber");
    m_vertTilesNumber->setText(QStringLiteral("1"));
    numbers->addWidget(textlabel2, 0, 0);
    numbers->addWidget(m_horTilesNumber, 0, 1);
    numbers->addWidget(textlabel3, 0, 2);
    numbers->addWidget(m_vertTilesNumber, 0, 3);
    layout->addWidget(groupBox91);

    m_byTilesSize = MakeNamedWidget<QRadioButton>(tilingGroup, "m_byTilesSize");
    tilingButtonGroup->addButton(m_byTilesSize, 1);
    layout->addWidget(m_byTilesSize);

    groupBox91_2 = MakeNamedWidget<QGroupBox>(tilingGroup, "groupBox91_2");
    auto* sizes = new QGridLayout(groupBox91_2);
    textlabel2_3 = MakeNamedWidget<QLabel>(groupBox91_2, "textlabel2_3");
    m_horTilesSize = MakeNamedWidget<QLineEdit>(groupBox91_2, "m_horTilesSize");
    m_horTilesSize->setText(QStringLiteral("1"));
    // Both size fields and the units box start disabled because m_byTilesNumber is the checked
    // schema.
    m_horTilesSize->setEnabled(false);
    textlabel3_3 = MakeNamedWidget<QLabel>(groupBox91_2, "textlabel3_3");
    m_vertTilesSize = MakeNamedWidget<QLineEdit>(groupBox91_2, "m_vertTilesSize");
    m_vertTilesSize->setText(QStringLiteral("1"));
    m_vertTilesSize->setEnabled(false);
    textlabel2_3_2 = MakeNamedWidget<QLabel>(groupBox91_2, "textlabel2_3_2");
    m_tilesUnits = MakeNamedWidget<QComboBox>(groupBox91_2, "m_tilesUnits");
    m_tilesUnits->setEnabled(false);
    sizes->addWidget(textlabel2_3, 0, 0);
    sizes->addWidget(m_horTilesSize, 0, 1);
    sizes->addWidget(textlabel3_3, 0, 2);
    sizes->addWidget(m_vertTilesSize, 0, 3);
    sizes->addWidget(textlabel2_3_2, 1, 0);
    // Spans columns 1 to 3, so the units box ends flush with the vertical size field above it.
    sizes->addWidget(m_tilesUnits, 1, 1, 1, 3);
    layout->addWidget(groupBox91_2);

    textlabel2_2_3_2 = MakeNamedWidget<QLabel>(tilingGroup, "textlabel2_2_3_2");
    one_pix_high_2 = Rule(tilingGroup, "one_pix_high_2");
    layout->addWidget(textlabel2_2_3_2);
    layout->addWidget(one_pix_high_2);

    textLabel1 = MakeNamedWidget<QLabel>(tilingGroup, "textLabel1");
    layout->addWidget(textLabel1);
    groupBox1_2 = MakeNamedWidget<QGroupBox>(tilingGroup, "groupBox1_2");
    auto* margins = new QHBoxLayout(groupBox1_2);
    textlabel2_5 = MakeNamedWidget<QLabel>(groupBox1_2, "textlabel2_5");
    m_horMargins = MakeNamedWidget<QLineEdit>(groupBox1_2, "m_horMargins");
    textlabel2_5_2 = MakeNamedWidget<QLabel>(groupBox1_2, "textlabel2_5_2");
    m_vertMargins = MakeNamedWidget<QLineEdit>(groupBox1_2, "m_vertMargins");
    textlabel2_5_3 = MakeNamedWidget<QLabel>(groupBox1_2, "textlabel2_5_3");
    m_marginsUnits = MakeNamedWidget<QComboBox>(groupBox1_2, "m_marginsUnits");
    // The casts give the braced list a single element type; from a mix of label, edit and combo
    // box pointers the compiler could deduce none. The list order is the order on screen, from
    // left to right.
    for (QWidget* widget : {static_cast<QWidget*>(textlabel2_5), static_cast<QWidget*>(m_horMargins),
                            static_cast<QWidget*>(textlabel2_5_2), static_cast<QWidget*>(m_vertMargins),
                            static_cast<QWidget*>(textlabel2_5_3), static_cast<QWidget*>(m_marginsUnits)})
        margins->addWidget(widget);
    layout->addWidget(groupBox1_2);
}

// Uses a grid of three columns: the label, the field, and the browse button in the location row.
// The other fields span columns 1 and 2, so they line up with the path and its button together.
void CTilingDialogBase::BuildDestinationGroup()
{
    destinationGroup = MakeNamedWidget<QGroupBox>(this, "destinationGroup");
    auto* layout = new QGridLayout(destinationGroup);

    textlabel2_2 = MakeNamedWidget<QLabel>(destinationGroup, "textlabel2_2");
    m_totalFiles = MakeNamedWidget<QLabel>(destinationGroup, "m_totalFiles");
    layout->addWidget(textlabel2_2, 0, 0);
    layout->addWidget(m_totalFiles, 0, 1, 1, 2);

    one_pix_high = Rule(destinationGroup, "one_pix_high");
    textlabel2_2_3 = MakeNamedWidget<QLabel>(destinationGroup, "textlabel2_2_3");
    layout->addWidget(one_pix_high, 1, 0, 1, 3);
    layout->addWidget(textlabel2_2_3, 2, 0, 1, 3);

    textlabel2_2_2 = MakeNamedWidget<QLabel>(destinationGroup, "textlabel2_2_2");
    m_destinationPath = MakeNamedWidget<QLineEdit>(destinationGroup, "m_destinationPath");
    m_browse = MakeNamedWidget<QPushButton>(destinationGroup, "m_browse");
    layout->addWidget(textlabel2_2_2, 3, 0);
    layout->addWidget(m_destinationPath, 3, 1);
    layout->addWidget(m_browse, 3, 2);

    textlabel2_2_2_2 = MakeNamedWidget<QLabel>(destinationGroup, "textlabel2_2_2_2");
    m_namingConvention = MakeNamedWidget<QComboBox>(destinationGroup, "m_namingConvention");
    layout->addWidget(textlabel2_2_2_2, 4, 0);
    layout->addWidget(m_namingConvention, 4, 1, 1, 2);

    textLabel1_2 = MakeNamedWidget<QLabel>(destinationGroup, "textLabel1_2");
    // Stays empty here, as languageChange adds entries to the other three combo boxes but not to
    // this one; the deriving dialog has to fill it.
    m_referenceFileFormats = MakeNamedWidget<QComboBox>(destinationGroup, "m_referenceFileFormats");
    layout->addWidget(textLabel1_2, 5, 0);
    layout->addWidget(m_referenceFileFormats, 5, 1, 1, 2);
}

// Each lambda calls a virtual method through this, so the override of the deriving dialog runs.
// Passing this as the context object ends the connection when the dialog is destroyed.
void CTilingDialogBase::Connect()
{
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // OK isn't tied to accept(), so the dialog stays open until OnOKClicked itself ends it. That
    // lets the handler check the input first.
    connect(m_OK, &QPushButton::clicked, this, [this] { OnOKClicked(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowseClicked(); });
    // activated reports a choice made by the user, not setCurrentIndex or the refilling in
    // languageChange. Code that changes the unit must therefore call the handler itself if its
    // effects are wanted.
    connect(m_marginsUnits, &QComboBox::activated, this, [this](int index) { OnMarginsUnitChanged(index); });
    connect(m_destinationPath, &QLineEdit::textChanged, this,
            [this](QString const& text) { OnDestinationPathChanged(text); });
    // textChanged fires for setText as well as for typing. A handler that writes new text into a
    // connected field sets off that field's handler too, unless the signals are blocked. Both size
    // fields share one handler, which gets the text but not which field it came from.
    for (QLineEdit* size : {m_vertTilesSize, m_horTilesSize})
        connect(size, &QLineEdit::textChanged, this,
                [this](QString const& text) { OnTilesSizeChanged(text); });
    // clicked doesn't fire for setChecked, but it does when the user clicks the button that is
    // already checked, so OnTilesSchemaChanged can run without a change of schema.
    for (QRadioButton* schema : {m_byTilesSize, m_byTilesNumber})
        connect(schema, &QRadioButton::clicked, this, [this] { OnTilesSchemaChanged(); });
    connect(m_tilesUnits, &QComboBox::activated, this, [this](int index) { OnTilesUnitChanged(index); });
    for (QLineEdit* number : {m_horTilesNumber, m_vertTilesNumber})
        connect(number, &QLineEdit::textChanged, this,
                [this](QString const& text) { OnTilesNumberChanged(text); });
}

void CTilingDialogBase::SetTabOrder()
{
    QWidget* const order[] = {
        m_byTilesNumber,   m_horTilesNumber, m_vertTilesNumber,  m_byTilesSize, m_horTilesSize,
        m_vertTilesSize,   m_tilesUnits,     m_horMargins,       m_vertMargins, m_marginsUnits,
        m_destinationPath, m_browse,         m_namingConvention, m_OK,          m_cancelButton};
    // Each call puts one widget right after another, so the pairs must overlap and run from front
    // to back: the first field after the first radio button, then the second field after the
    // first, up to Cancel after OK.
    for (std::size_t at = 1; at < std::size(order); ++at)
        setTabOrder(order[at - 1], order[at]);
}

// Sets every visible text in one place. Running it again also refills three combo boxes, which
// puts each back on its first entry, and sets the file count to 0, so the caller must then restore
// those values.
void CTilingDialogBase::languageChange()
{
    setWindowTitle(tr("Tile"));
    m_OK->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));
    tilingGroup->setTitle(tr("Tiling Schema "));
    m_marginsUnits->clear();
    // The position is what OnMarginsUnitChanged receives: 0 for pixels, 1 for ground units, 2 for
    // percent. m_tilesUnits uses the same order without percent, so reordering either list changes
    // what the handlers are told.
    m_marginsUnits->addItems({tr("Pixels"), tr("Ground Units"), tr("Percent")});
    textlabel2_5_3->setText(tr("Units:"));
    textlabel2_5->setText(tr("Horizontal:"));
    textlabel2_5_2->setText(tr("Vertical:"));
    textLabel1->setText(tr("Overlap"));
    m_byTilesNumber->setText(tr("By Number of Tiles"));
    textlabel3->setText(tr("Vertical:"));
    textlabel2->setText(tr("Horizontal:"));
    textlabel2_3_2->setText(tr("Units:"));
    m_tilesUnits->clear();
    m_tilesUnits->addItems({tr("Pixels"), tr("Ground Units")});
    textlabel3_3->setText(tr("Vertical:"));
    textlabel2_3->setText(tr("Horizontal:"));
    m_byTilesSize->setText(tr("By Size of Tiles"));
    destinationGroup->setTitle(tr("Destination "));
    textlabel2_2_2_2->setText(tr("Naming:"));
    textLabel1_2->setText(tr("Reference File Format:"));
    m_browse->setText(tr("Browse..."));
    m_totalFiles->setText(tr("0"));
    m_namingConvention->clear();
    m_namingConvention->addItems(
        {tr("Sequential Numbering (Row-Major Order)"), tr("Separate Row/Column Numbers")});
    textlabel2_2->setText(tr("Total Files:"));
    textlabel2_2_2->setText(tr("Location:"));
}

// This and the handlers below are plain virtual methods rather than pure ones, so the form can be
// created on its own, and a handler that isn't overridden leaves a warning instead of stopping the
// build.
void CTilingDialogBase::OnTilesNumberChanged(QString const&)
{
    NotImplemented("OnTilesNumberChanged(const QString&)");
}

void CTilingDialogBase::OnTilesSizeChanged(QString const&)
{
    NotImplemented("OnTilesSizeChanged(const QString&)");
}

void CTilingDialogBase::OnTilesUnitChanged(int)
{
    NotImplemented("OnTilesUnitChanged(int)");
}

void CTilingDialogBase::OnBrowseClicked()
{
    NotImplemented("OnBrowseClicked()");
}

void CTilingDialogBase::OnTilesSchemaChanged()
{
    NotImplemented("OnTilesSchemaChanged()");
}

// Doesn't close the dialog: without an override, OK logs the warning and the form stays open.
void CTilingDialogBase::OnOKClicked()
{
    NotImplemented("OnOKClicked()");
}

void CTilingDialogBase::OnMarginsUnitChanged(int)
{
    NotImplemented("OnMarginsUnitChanged(int)");
}

void CTilingDialogBase::OnDestinationPathChanged(QString const&)
{
    NotImplemented("OnDestinationPathChanged(const QString&)");
}
