/*
 * Lets the user choose the destination system, pixel size and processing options for a
 * reprojection, and collects them in a copy of the transformation record. The destination comes
 * from the system picker or from another open document, and each of these two sources keeps its
 * own transform, so switching the radio buttons brings back the earlier choice. A new system is
 * checked for its kind, related to the document's system by a transform, and then passed to
 * UpdatePixelSize, which recalculates the record. Changes emit DataIsDirty, which leads to
 * UpdateStatus and decides whether OK is available. The preferences are written when the user
 * confirms, not before.
 */
#include "Plugins/Reprojection/CGeoPropertiesDialog.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/GUI/QtDialogExecWrapper.h"
#include "Common/Code/Photoshop/CBackgroundLayerDesc.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Plugins/Reprojection/CAdvancedPixelSizeDialog.h"
#include "Plugins/Reprojection/DialogNumbers.h"
#include "Platform/CarbonUI/QuickDraw.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BException.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>

#include <cmath>

namespace ORV::Reprojection
{
namespace
{
using Common::CString;
using Common::Geo::CGeoBaseCommon;
using Common::GUI::CMessageBox;

// A typed pixel height within this distance of the record's counts as unchanged and starts no
// recalculation.
constexpr double kPixelTolerance = 1e-8;

// Looks the text up in the QObject translation context, not in that of the dialog class, so
// translations of these strings must be filed there.
CString Tr(char const* text)
{
    return CString(QObject::tr(text));
}

CString const& kResampling_Nearest()
{
    // Being a local static, the text is translated at the first call and not at program start,
    // when no translator is installed yet. It then stays as it is, even if the language changes
    // later. The other text functions here work the same way.
    static CString const text(Tr("Nearest Neighbor (preserve hard edges)"));
    return text;
}
CString const& kResampling_Bilinear()
{
    static CString const text(Tr("Bilinear"));
    return text;
}
CString const& kResampling_Cubic()
{
    static CString const text(Tr("Bicubic (best for smooth gradients)"));
    return text;
}
CString const& kProcessLayersNoChange()
{
    static CString const text(Tr("Leave intact"));
    return text;
}
CString const& kProcessLayersMerge()
{
    static CString const text(Tr("Merge raster layers"));
    return text;
}
CString const& kProcessLayersFlatten()
{
    static CString const text(Tr("Flatten image"));
    return text;
}
CString const& kRasterizeLayerMessage()
{
    static CString const text(
        Tr("The some layers must be rasterized before the document can be transformed. Do you want to continue?"));
    return text;
}

CString Text(RezIvur::BString const& text)
{
    return CString(QString::fromStdWString(text.ToWString()));
}

CString NameOf(RezIvur::BCoordSys const& system)
{
    return Text(system.GetName());
}

// A system without a unit gives an empty text.
CString UnitOf(RezIvur::BCoordSys const& system)
{
    RezIvur::BSharedPtr<RezIvur::BUnit> const unit = system.GetUnits();
    return unit ? Text(unit->GetAbbreviation()) : CString();
}

RezIvur::BSharedPtr<RezIvur::BCoordSys> TargetOf(RezIvur::BCoordTransform const& transform)
{
    return RezIvur::BSharedPtr<RezIvur::BCoordSys>(new RezIvur::BCoordSys(transform.GetTargetCoordSys()));
}

// Guards the conversions in both directions for both enums, which rely on the enum values and the
// combo box positions being the same numbers, 0 to 2. A combo box without a selection reports -1
// and ends in the exception. A fourth option in either enum needs a wider bound here.
int CheckedIndex(int index)
{
    if (index < 0 || index > 2)
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    return index;
}

double ValueOf(QString const& text)
{
    return NumberOf(text);
}

// An unexpected error of "Browse...", shown over the dialog.
void ShowUnexpectedFailure(QWidget* parent, CString const& text)
{
    CMessageBox::critical(parent, Common::kProductName(), CString(QString("Unexpected failure: %1").arg(text)),
                          CMessageBox::Ok);
}
} // namespace

int ResamplingType2ComboboxIndex(GeoTransform::EResamplingType type)
{
    return CheckedIndex(static_cast<int>(type));
}

GeoTransform::EResamplingType ComboboxIndex2ResamplingType(int index)
{
    return static_cast<GeoTransform::EResamplingType>(CheckedIndex(index));
}

int ProcessLayersOption2ComboboxIndex(EProcessLayersOption option)
{
    return CheckedIndex(static_cast<int>(option));
}

EProcessLayersOption ComboboxIndex2ProcessLayersOption(int index)
{
    return static_cast<EProcessLayersOption>(CheckedIndex(index));
}

CString const& CGeoPropertiesDialog::kWarningPixelSizeRequired()
{
    static CString const text(Tr("Please enter a valid pixel size."));
    return text;
}

CString const& CGeoPropertiesDialog::kLabelDefaultSameAs()
{
    static CString const text(Tr("select document"));
    return text;
}

CString const& CGeoPropertiesDialog::kLabelDatumShiftNotRequired()
{
    static CString const text(Tr("[not required]"));
    return text;
}

CString const& CGeoPropertiesDialog::kLabelDatumShiftNone()
{
    static CString const text(Tr("[none]"));
    return text;
}

// Needs a current document, as m_document is dereferenced without a check. LoadSameAsList can be
// called from the initializer list because it asks the document list itself and reads no member of
// this dialog.
CGeoPropertiesDialog::CGeoPropertiesDialog(CTransformationData const& data, QWidget* parent, char const* name,
                                           bool modal, unsigned int flags)
    : CGeoPropertiesDialogBase(parent, name, modal, Common::GUI::CWindowFlags::ToQt(flags)),
      m_document(Core::CDocumentList::Get()->GetCurrentDocument()), m_data(data),
      m_sameAsTitles(LoadSameAsList(), 38, &kLabelDefaultSameAs())
{
    SetupResamplingCombobox();
    SetupProcessLayersOptionCombobox();
    SetupStripSizeSpinBox();
    // The range has to be set before the value: a spin box clamps to its current range, and the
    // default of 0 to 99 would cut a strip size of 500 down to 99.
    stripSizeSpinBox->setValue(static_cast<int>(m_data.GetStripSize()));
    // toggle flips the box, so this relies on it starting out unchecked.
    if (m_data.GetTrimEdges())
        trimCheckBox->toggle();
    bool const gcp = m_document->GetGeoreference()->GetMaintenanceMode() == 2;
    if (gcp)
        m_dirty = true;
    LoadSettings();
    if (!connect(this, &CGeoPropertiesDialog::DataIsDirty, this, &CGeoPropertiesDialog::OnDataChanged))
        throw Common::CExceptionQTSignalConnectionFailed(CEXCEPTION_LOCATION);
    InitializeDialog();
    CancelButton->setFocus();
    setMinimumWidth(600);
    // Sent last, when the slot is connected and the widgets hold their values, so that
    // UpdateStatus judges the finished form. In this mode the dialog counts as changed from the
    // start, but the other conditions for OK still apply.
    if (gcp)
        emit DataIsDirty();
}

CGeoPropertiesDialog::~CGeoPropertiesDialog() = default;

void CGeoPropertiesDialog::show()
{
    // Taking the maximum means the width can grow but not shrink when the dialog is shown again.
    sameAsCSRadio->setMinimumWidth(std::max(sameAsCSRadio->minimumWidth(), pixelDimensionsLabel->width()));
    QDialog::show();
}

GeoTransform::EResamplingType CGeoPropertiesDialog::GetResamplingMethod() const
{
    return ComboboxIndex2ResamplingType(resamplingMethodComboBox->currentIndex());
}

EProcessLayersOption CGeoPropertiesDialog::GetProcessLayerOption() const
{
    return ComboboxIndex2ProcessLayersOption(processLayersComboBox->currentIndex());
}

void CGeoPropertiesDialog::SetupResamplingCombobox()
{
    // The order of the entries must match the numeric values of the enum, because the index is
    // converted by a plain cast. The same goes for the layer options below.
    resamplingMethodComboBox->addItems({kResampling_Nearest(), kResampling_Bilinear(), kResampling_Cubic()});
    resamplingMethodComboBox->setCurrentIndex(ResamplingType2ComboboxIndex(m_data.GetResamplingMethod()));
}

void CGeoPropertiesDialog::SetupProcessLayersOptionCombobox()
{
    processLayersComboBox->addItems({kProcessLayersNoChange(), kProcessLayersMerge(), kProcessLayersFlatten()});
    // With nothing but a background layer there is no choice to make, so the first entry is fixed.
    // The disabled state is also a signal to StoreSettings, which then leaves the saved preference
    // alone instead of overwriting it with this forced value.
    if (m_document->GetLayersCount() == 0 && Common::Photoshop::CBackgroundLayerDesc::IsThereBackgroundLayer())
    {
        processLayersComboBox->setCurrentIndex(0);
        processLayersComboBox->setEnabled(false);
        return;
    }
    processLayersComboBox->setCurrentIndex(ProcessLayersOption2ComboboxIndex(m_data.GetProcessLayersOption()));
}

void CGeoPropertiesDialog::SetupStripSizeSpinBox()
{
    int const width = m_document->GetGeometry().width;
    // The lower bound follows very narrow images down, so the range is never reversed: a width of
    // 3 gives 3 to 3, a width of 4000 gives 5 to 4000.
    stripSizeSpinBox->setRange(std::min(5, width), width);
}

// A failure to read the host's setting must not stop the dialog from opening. It is recorded as
// -1, and StoreSettings skips negative values.
void CGeoPropertiesDialog::LoadSettings()
{
    try
    {
        uint32_t code = 0;
        Common::Photoshop::CPSPreferences::GetApplicationPreference('IntM', &code);
        m_hostInterpolation = static_cast<int32_t>(code);
    }
    catch (...)
    {
        m_hostInterpolation = -1;
    }
}

// While m_initialized is false, the handlers for the pixel size and the two destination radio
// buttons return at once, so filling the widgets neither recalculates the record nor marks it as
// changed. The flag must be set again at the end, or these handlers would stay silent.
void CGeoPropertiesDialog::InitializeDialog()
{
    m_initialized = false;
    SetLabelText(datumLabel, kLabelDatumShiftNotRequired());
    DatumShiftSpecifyButton->setEnabled(false);
    PopulateSameAsCombobox();
    CorrectButtonSizes();
    if (m_document->IsGeoreferenced() && m_document->HasCoordinateSystem())
    {
        RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = m_document->GetGeoreference()->GetCoordinateSystem();
        selectedCSLabel->setText(NameOf(*system));
        pixelUnitLabel->setText(UnitOf(*system));
        SetPixelSizeText(m_data.GetPixelSizeY());
        SetChangeCentralLatitudeButtonState();
        auto* validator = new QDoubleValidator(this);
        // The bound still lets 0 through; UpdateStatus and OnOKButton deal with that value.
        validator->setBottom(0.0);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        pixelSizeLineEdit->setValidator(validator);
        selectCSRadio->setChecked(true);
        // Undoes the enabling that PopulateSameAsCombobox has just done, as the dialog starts with
        // the picker's radio button selected. The other radio button stays available if there are
        // documents to choose from.
        sameAsCombobox->setEnabled(false);
    }
    else if (m_document->IsGeoreferenced())
        pixelUnitLabel->clear();
    UpdatePixelDimensionStatus();
    m_initialized = true;
}

void CGeoPropertiesDialog::CorrectButtonSizes()
{
    // The size hint follows the translated text, so the column stays aligned in languages with
    // longer labels.
    int const radio = sameAsCSRadio->sizeHint().width();
    for (QWidget* widget : {static_cast<QWidget*>(sameAsCSRadio), static_cast<QWidget*>(selectCSRadio),
                            static_cast<QWidget*>(textLabel1)})
        widget->setMinimumWidth(std::max(widget->minimumWidth(), radio));
    for (QPushButton* button : {OKButton, CancelButton, BrowseCSButton, DatumShiftSpecifyButton})
        button->setMinimumWidth(std::max(button->minimumWidth(), 95));
}

void CGeoPropertiesDialog::SetPixelSizeText(double value)
{
    pixelSizeLineEdit->setText(FormatNumber(value, 8));
}

void CGeoPropertiesDialog::OnPixelSizeChange(QString const& text)
{
    if (!m_initialized)
        return;
    double const value = ValueOf(text);
    // Zero stands for text that is not a number as well. The record keeps its last usable height,
    // but the signal is still needed so that UpdateStatus disables OK.
    if (value == 0.0)
    {
        emit DataIsDirty();
        return;
    }
    // With 30 in the record, typing 30.000000001 differs by 1e-9 and is not taken over, while
    // 30.001 is.
    if (std::fabs(m_data.GetPixelSizeY() - value) > kPixelTolerance)
    {
        m_data.SetPixelSizeY(value);
        EPixelCalculationMode mode = m_data.GetPixelCalculationMode();
        // A height typed here ends the custom method: the width or latitude entered in the
        // advanced dialog belonged to the old height, so the record's default method works the
        // rest out anew.
        if (mode == kPixelCalculationCustom)
            mode = m_data.GetDefaultPixelCalculationMethod();
        m_data.Calculate(mode);
        UpdatePixelDimensionStatus();
    }
    emit DataIsDirty();
}

// Reads the method back from the record, so call it after each Calculate. A value outside the four
// methods throws instead of leaving an outdated text in the label.
void CGeoPropertiesDialog::UpdatePixelDimensionStatus()
{
    switch (m_data.GetPixelCalculationMode())
    {
    case kPixelCalculationKeepRatio:
        pPixelDimensionsStatus->setText(tr("Preserve existing"));
        break;
    case kPixelCalculationMidpoint:
        pPixelDimensionsStatus->setText(tr("By center of output image"));
        break;
    case kPixelCalculationSquarePixels:
        pPixelDimensionsStatus->setText(tr("Keep pixels square"));
        break;
    case kPixelCalculationCustom:
        pPixelDimensionsStatus->setText(tr("User specified"));
        break;
    default:
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }
}

void CGeoPropertiesDialog::SetChangeCentralLatitudeButtonState()
{
    // Opening the advanced dialog is of use if at least one of its second inputs, latitude or
    // width, can be edited for this destination.
    advancedPixelSizeButton->setEnabled(m_data.IsCentralLatitudeAvailable() || m_data.IsPixelXDimensionAvailable());
}

// Shortens the text from the middle, asking for one character less per round until it fits: a text
// of 20 characters is tried at 19, 18 and so on down to 1. The limit on n ends the loop even if
// nothing fits. The result is for the label's present width and is not redone on a resize; the
// tooltip keeps the full text.
void CGeoPropertiesDialog::SetLabelText(QLabel* label, CString const& text)
{
    QFontMetrics const metrics(label->font());
    int const room = label->frameRect().width();
    CString candidate = text;
    for (int n = 1; metrics.horizontalAdvance(candidate) > room && n < text.length(); ++n)
        candidate = candidate.GetClipped(static_cast<int>(text.length()) - n, CString::eClipMiddle, CString::kEllipse());
    label->setText(candidate);
    label->setToolTip(QString());
    label->setToolTip(text);
}

void CGeoPropertiesDialog::OnDataChanged()
{
    m_dirty = true;
    UpdateStatus();
}

// Entry 0 is the prompt to select a document, not a document. With it showing, the second radio
// button has no destination to offer.
bool CGeoPropertiesDialog::IsSameAsPending() const
{
    return sameAsCSRadio->isChecked() && sameAsCombobox->currentIndex() == 0;
}

void CGeoPropertiesDialog::UpdateStatus()
{
    // Without a destination the unit and thus the meaning of the pixel size are open, so the size
    // controls are locked along with OK. Leaving this state enables them again below.
    if (IsSameAsPending())
    {
        pixelSizeLineEdit->setEnabled(false);
        advancedPixelSizeButton->setEnabled(false);
        OKButton->setEnabled(false);
        return;
    }
    pixelSizeLineEdit->setEnabled(true);
    SetChangeCentralLatitudeButtonState();
    bool enabled = m_dirty && !pixelSizeLineEdit->text().isEmpty() && ValueOf(pixelSizeLineEdit->text()) != 0.0 &&
                   !stripSizeSpinBox->text().isEmpty();
    // A change alone does not enable OK: the destination source now selected must also have been
    // confirmed. OnBrowseCS confirms the one and OnSameAsCSChanged the other, and the flags are
    // separate, so a confirmed system does not vouch for an unconfirmed document.
    if (enabled && selectCSRadio->isChecked())
        enabled = m_selectConfirmed;
    else if (enabled && sameAsCSRadio->isChecked())
        enabled = m_sameAsConfirmed;
    OKButton->setEnabled(enabled);
}

void CGeoPropertiesDialog::OnTrimEdgesToggled(bool on)
{
    m_data.SetTrimEdges(on);
}

void CGeoPropertiesDialog::OnAdvancedPixelSizeClicked()
{
    CAdvancedPixelSizeDialog dialog(m_data, 8, 6, this, nullptr, true, 144);
    dialog.activateWindow();
    // The advanced dialog works on its own copy, so cancelling needs no undo. An accepted dialog
    // without changes does not mark the data as changed either.
    if (QtDialogExecWrapper::exec(&dialog) == QDialog::Accepted && !(dialog.GetData() == m_data))
    {
        m_data = dialog.GetData();
        UpdatePixelDimensionStatus();
        // As the copied record normally holds this same destination, UpdatePixelSize finds the
        // systems equal, keeps the values just accepted and merely refreshes the height field.
        UpdatePixelSize(GetDestinationCoordinateSystem());
        emit DataIsDirty();
    }
    activateWindow();
}

// Order matters here: the questions and checks come first, then the combo box and strip values go
// into the record, and StoreSettings follows because it reads the strip size and the trim option
// from there. The trim option and the pixel size need no copying, since their handlers write them
// at once.
void CGeoPropertiesDialog::OnOKButton()
{
    if (m_data.GetRasterizationRequired())
    {
        int const answer = Common::GUI::CSafeMessageBox::question(Common::kProductName(), kRasterizeLayerMessage(),
                                                                  CMessageBox::Yes, CMessageBox::No);
        // Just the low byte of the answer is compared, so any flags in higher bits do not matter.
        // Declining closes the whole dialog as cancelled; it does not return to it.
        if ((answer & 0xff) != CMessageBox::Yes)
        {
            done(0);
            return;
        }
    }
    if (ValueOf(pixelSizeLineEdit->text()) == 0.0)
    {
        CMessageBox::warning(this, Common::kProductName(), kWarningPixelSizeRequired(), CMessageBox::Ok);
        pixelSizeLineEdit->setFocus();
        return;
    }
    m_data.SetResamplingMethod(GetResamplingMethod());
    m_data.SetProcessLayersOption(GetProcessLayerOption());
    // A value of 0 leaves the record's strip size as it was.
    if (stripSizeSpinBox->value() != 0)
        m_data.SetStripSize(stripSizeSpinBox->value());
    StoreSettings();
    done(1);
}

void CGeoPropertiesDialog::OnCloseButton()
{
    done(0);
}

// Runs on OK alone, so a cancelled dialog leaves the saved preferences untouched.
void CGeoPropertiesDialog::StoreSettings()
{
    using Common::Photoshop::CPSPreferences;
    CString const group(CPSPreferences::kDefaultPreferenceGroup);
    Common::Preferences::CPreferences::SetInteger(Common::Preferences::kCommonPrefImageResamplingMethod,
                                                  GetResamplingMethod(), group);
    // A negative value means that LoadSettings could not read the host's setting, and it must not
    // be stored as if it were one.
    if (m_hostInterpolation >= 0)
        CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformResampling, m_hostInterpolation, group);
    CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, m_data.GetTrimEdges(), group);
    CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformStripSize, static_cast<int>(m_data.GetStripSize()),
                               group);
    if (processLayersComboBox->isEnabled())
        CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformLayersOption, GetProcessLayerOption(), group);
}

// ---- the destination group ----

std::list<Core::CDocument*> CGeoPropertiesDialog::LoadSameAsList() const
{
    std::list<Core::CDocument*> documents;
    Core::CDocument const* const current = Core::CDocumentList::Get()->GetCurrentDocument();
    for (Core::CDocument* document : Core::CDocumentList::Get()->GetDocumentList(Core::EDocumentSearchType(0)))
        if (document != nullptr && (current == nullptr || document->GetDocumentID() != current->GetDocumentID()) &&
            document->IsGeoreferenced() && document->HasCoordinateSystem())
            documents.push_back(document);
    return documents;
}

void CGeoPropertiesDialog::PopulateSameAsCombobox()
{
    bool const any = m_sameAsTitles.GetCount() > 0;
    if (any)
        sameAsCombobox->addItems(m_sameAsTitles.GetStringList());
    sameAsCombobox->setEnabled(any);
    sameAsCSRadio->setEnabled(any);
}

// The radio button checked at the time of the call decides where the transform goes. Callers
// therefore select the right button before they set up a transform; with neither checked the
// transform is dropped.
void CGeoPropertiesDialog::SetCurrentTransform(RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform)
{
    if (selectCSRadio->isChecked())
        m_selectTransform = std::move(transform);
    else if (sameAsCSRadio->isChecked())
        m_sameAsTransform = std::move(transform);
}

RezIvur::BSharedPtr<RezIvur::BCoordTransform> CGeoPropertiesDialog::GetCurrentTransform() const
{
    if (selectCSRadio->isChecked())
        return m_selectTransform;
    if (sameAsCSRadio->isChecked())
        return m_sameAsTransform;
    return {};
}

// Before the user has picked a system, the destination is the document's own one, so the result
// describes an unchanged system. The counterpart for the other documents has no such fallback and
// returns null, which its callers must check.
RezIvur::BSharedPtr<RezIvur::BCoordSys> CGeoPropertiesDialog::GetCoordinationSystemBySelect() const
{
    if (m_selectTransform && m_selectTransform->IsValid())
        return TargetOf(*m_selectTransform);
    return m_document->GetGeoreference()->GetCoordinateSystem();
}

RezIvur::BSharedPtr<RezIvur::BCoordSys> CGeoPropertiesDialog::GetCoordinationSystemBySameAs() const
{
    if (m_sameAsTransform && m_sameAsTransform->IsValid())
        return TargetOf(*m_sameAsTransform);
    return {};
}

RezIvur::BSharedPtr<RezIvur::BCoordSys> CGeoPropertiesDialog::GetDestinationCoordinateSystem() const
{
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> const current = GetCurrentTransform();
    if (current)
        return TargetOf(*current);
    return m_document->GetGeoreference()->GetCoordinateSystem();
}

CString CGeoPropertiesDialog::GetCurrentDatumShiftCollectionName() const
{
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> const current = GetCurrentTransform();
    if (!current)
        return kLabelDatumShiftNotRequired();
    switch (current->GetDatumShiftStateType())
    {
    case RezIvur::BCoordTransform::kDatumShiftEstablished:
        return CGeoBaseCommon::GetDatumShiftName(current->GetDSInfo());
    // Both states mean that no shift is applied, whether none was found or the user agreed to go
    // without. The user sees the same text for both, but OnDatumShiftSpecifyEx allows another
    // choice for the second alone.
    case RezIvur::BCoordTransform::kDatumShiftNoValidShift:
    case RezIvur::BCoordTransform::kDatumShiftAcceptedWithoutShift:
        return kLabelDatumShiftNone();
    default:
        return kLabelDatumShiftNotRequired();
    }
}

// Sets up the transform from the document's system to the given one and, on success, stores it
// under the checked radio button. newSystem tells a freshly chosen destination from a new choice
// of shift for the present one. On a false result neither the stored transform nor the datum
// controls were changed, so callers can carry on with the previous state.
bool CGeoPropertiesDialog::OnDatumShiftSpecifyEx(RezIvur::BSharedPtr<RezIvur::BCoordSys> system, bool newSystem)
{
    Core::CDocument* const current = Core::CDocumentList::Get()->GetCurrentDocument();
    if (current == nullptr || !current->IsGeoreferenced() || !current->HasCoordinateSystem())
        return false;
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> const previous = GetCurrentTransform();
    std::vector<RezIvur::BDatumShiftInfo> defaults;
    // The shifts in use so far are offered as defaults. Without an earlier transform a null
    // pointer is passed instead of an empty list.
    if (previous)
        defaults = previous->GetDSInfo();
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform;
    try
    {
        transform = CGeoBaseCommon::SetupTransform(current->GetGeoreference()->GetCoordinateSystem(), system,
                                                   m_document->GetWorldExtents(), this, !newSystem, newSystem,
                                                   previous ? &defaults : nullptr, false);
    }
    catch (RezIvur::BException const&)
    {
        // No operation relates the two systems: handled as no transform below.
    }
    if (!transform)
    {
        // The two systems cannot be related: the choice is refused.
        CMessageBox::warning(this, Common::kProductName(), CString("Failed to calculate destination transformation"),
                             CMessageBox::Ok);
        return false;
    }
    // Cancelling is a decision of the user, so it ends without a message, unlike the failure
    // above.
    int const state = transform->GetDatumShiftStateType();
    if (state == RezIvur::BCoordTransform::kDatumShiftCancelled)
        return false;
    // This one flag serves both destination sources and describes the transform set up last. An
    // unavailable shift still counts as success; it just leaves the button disabled.
    m_datumShiftSpecifiable = state == RezIvur::BCoordTransform::kDatumShiftEstablished ||
                              state == RezIvur::BCoordTransform::kDatumShiftAcceptedWithoutShift;
    DatumShiftSpecifyButton->setEnabled(m_datumShiftSpecifiable);
    SetCurrentTransform(transform);
    if (m_datumShiftSpecifiable)
        CGeoBaseCommon::TestSelectedTransform(transform, this);
    SetLabelText(datumLabel, GetCurrentDatumShiftCollectionName());
    return true;
}

// The record has to be updated here directly, because UpdatePixelSize passes a transform on only
// when the coordinate system changes, and here the system stays the same while the shift is new.
void CGeoPropertiesDialog::OnDatumShiftSpecify()
{
    if (!OnDatumShiftSpecifyEx(GetDestinationCoordinateSystem(), false))
        return;
    // The shift shown is the one the reprojection uses.
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> const current = GetCurrentTransform();
    if (current && current->IsValid())
        m_data.SetDestinationCoordinateSystem(GetDestinationCoordinateSystem(), current);
}

// A different system replaces the destination and recalculates the sizes from the document, in
// that order, since the calculation needs the new destination. With an equal system this is
// skipped, which preserves sizes the user has entered.
void CGeoPropertiesDialog::UpdatePixelSize(RezIvur::BSharedPtr<RezIvur::BCoordSys> system)
{
    if (!CGeoBaseCommon::AreCoordinateSystemsEqual(system, m_data.GetDestinationCoordinateSystem()))
    {
        m_data.SetDestinationCoordinateSystem(system, GetCurrentTransform());
        m_data.CalculateFromDocument();
    }
    double const shown = ValueOf(pixelSizeLineEdit->text());
    double const height = m_data.GetPixelSizeY();
    double const larger = std::fabs(shown) > std::fabs(height) ? std::fabs(shown) : std::fabs(height);
    double const difference = std::fabs(shown - height);
    // The relative test suits both metres and degrees: next to 30 a difference of 1e-8 is below
    // the limit of 3e-8 and the text stays, while next to 0.00027778 a difference of 1e-12 exceeds
    // 2.8e-13 and the text is rewritten. The absolute test covers values at or near zero. Keeping
    // an equal text spares what the user typed from being reformatted.
    bool const equal = difference < 1e-14 || difference <= 1e-9 * larger;
    if (pixelSizeLineEdit->text().isEmpty() || !equal)
        SetPixelSizeText(height);
    UpdatePixelDimensionStatus();
}

void CGeoPropertiesDialog::ShowDestination(RezIvur::BCoordSys const& system)
{
    selectedCSLabel->setText(NameOf(system));
    pixelUnitLabel->setText(UnitOf(system));
}

// The handler runs for switching off as well, hence the first test. Returning to this source shows
// its system again and, if the other source had set a different one, recalculates the sizes for
// it.
void CGeoPropertiesDialog::OnSelectCSRadio()
{
    if (!selectCSRadio->isChecked() || !m_initialized)
        return;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = GetCoordinationSystemBySelect();
    if (!system)
        return;
    ShowDestination(*system);
    UpdatePixelSize(system);
    DatumShiftSpecifyButton->setEnabled(m_datumShiftSpecifiable);
    SetLabelText(datumLabel, GetCurrentDatumShiftCollectionName());
    UpdateStatus();
    if (m_selectConfirmed)
        OKButton->setFocus();
    ::InitCursor();
}

// The check reports a refusal by throwing; this turns it into a message and a false result.
// Exceptions of other types pass through to the caller.
bool CGeoPropertiesDialog::AcceptsDestination(RezIvur::BCoordSys const& system)
{
    try
    {
        CTransformationData::VerifyDestinationKind(system);
        return true;
    }
    catch (Common::CException const& error)
    {
        CMessageBox::warning(this, Common::kProductName(), error.GetString(), CMessageBox::Ok);
        return false;
    }
}

void CGeoPropertiesDialog::OnBrowseCS()
{
    bool switched = false;
    // The picker's transform is stored under the checked radio button, so the switch has to happen
    // before the picker opens. The flag remembers it, so that fallBack can return to the other
    // source if no system is accepted in the end.
    if (!selectCSRadio->isChecked())
    {
        selectCSRadio->setChecked(true);
        switched = true;
    }
    bool accepted = false;
    auto const fallBack = [&] {
        if (switched && !accepted)
            sameAsCSRadio->setChecked(true);
    };
    // Kept so that a cancelled picker or a refused transform leaves this source with the
    // destination it had before.
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> const kept = m_selectTransform;
    // These buttons stay disabled while the picker is open. Each way out of the function enables
    // Cancel again; OK depends on UpdateStatus.
    CancelButton->setEnabled(false);
    OKButton->setEnabled(false);
    DatumShiftSpecifyButton->setEnabled(false);
    try
    {
        RezIvur::BSharedPtr<RezIvur::BCoordSys> system = GetDestinationCoordinateSystem();
        CGeoBaseCommon::RoutePlatformDialogsThroughResponder();
        int const result = RezIvur::BCoordSysRepository::Instance()->ShowEditCoordSysDialog(
            RezIvur::BString(L"Select Destination Coordinate System"), system, this, 0x3000, false);
        // The kind of system is checked last, so a cancelled picker does not bring up a warning.
        if (result == 0 && system && AcceptsDestination(*system))
        {
            bool dropped = false;
            // Picking the system already in use needs no new transform and no suitability
            // warnings, but it still counts as a confirmed choice below. This is how the user can
            // confirm the present system.
            if (!CGeoBaseCommon::AreCoordinateSystemsEqual(system, GetCoordinationSystemBySelect()))
            {
                CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(
                    this, m_document->CheckCoordinateSystemSuitability(*system));
                if (!OnDatumShiftSpecifyEx(system, true))
                {
                    m_selectTransform = kept;
                    dropped = true;
                }
                else
                {
                    // Read back from the stored transform rather than taken from the picker, so
                    // the labels and the record show the target the transform really has.
                    RezIvur::BSharedPtr<RezIvur::BCoordSys> const chosen = GetCoordinationSystemBySelect();
                    ShowDestination(*chosen);
                    UpdatePixelSize(chosen);
                }
            }
            if (!dropped)
            {
                m_selectConfirmed = true;
                accepted = true;
                ::InitCursor();
                emit DataIsDirty();
            }
        }
        else
            m_selectTransform = kept;
        CancelButton->setEnabled(true);
        DatumShiftSpecifyButton->setEnabled(m_datumShiftSpecifiable);
        // Has to follow the change of m_selectConfirmed, on which the state of OK depends.
        UpdateStatus();
        if (m_datumShiftSpecifiable)
            OKButton->setFocus();
        fallBack();
    }
    catch (Common::CException const& error)
    {
        ShowUnexpectedFailure(this, error.GetString());
        CancelButton->setEnabled(true);
        fallBack();
    }
    catch (std::exception const& error)
    {
        ShowUnexpectedFailure(this, CString(QString::fromUtf8(error.what())));
        CancelButton->setEnabled(true);
        fallBack();
    }
    catch (...)
    {
        CancelButton->setEnabled(true);
        if (switched)
            selectCSRadio->setChecked(false);
        throw;
    }
}

// Returning to this source brings back the document taken earlier, with its own transform, and
// asks no questions again.
void CGeoPropertiesDialog::OnSameAsCSRadio()
{
    if (!sameAsCSRadio->isChecked() || !m_initialized)
        return;
    // ID 0 means that no document has been taken. After a refusal the last index is 0 too, so the
    // call below takes the branch that resets the labels and locks the controls.
    if (m_sameAsDocumentID == 0)
    {
        OnSameAsCSChanged(m_lastSameAsIndex);
        ::InitCursor();
        return;
    }
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = GetCoordinationSystemBySameAs();
    if (system)
    {
        ShowDestination(*system);
        UpdatePixelSize(system);
    }
    SetLabelText(datumLabel, GetCurrentDatumShiftCollectionName());
    DatumShiftSpecifyButton->setEnabled(m_datumShiftSpecifiable);
    UpdateStatus();
    if (m_sameAsConfirmed)
        OKButton->setFocus();
    ::InitCursor();
}

// Handles a selection in the document list. Entry 0 clears this source again; another entry must
// pass the checks and get a valid transform before it is confirmed, otherwise the dialog goes back
// to the picker's source. m_lastSameAsIndex holds the entry handled last.
void CGeoPropertiesDialog::OnSameAsCSChanged(int index)
{
    if (index == 0)
    {
        if (m_document->IsGeoreferenced())
        {
            m_sameAsTransform = {};
            RezIvur::BSharedPtr<RezIvur::BCoordSys> const own = m_document->GetGeoreference()->GetCoordinateSystem();
            selectedCSLabel->setText(own ? NameOf(*own) : CString());
            m_sameAsDocumentID = 0;
            m_sameAsConfirmed = false;
            DatumShiftSpecifyButton->setEnabled(false);
            SetLabelText(datumLabel, kLabelDatumShiftNotRequired());
        }
        m_lastSameAsIndex = 0;
        UpdateStatus();
        return;
    }
    // The same entry reported again must not repeat the warnings and questions below.
    if (index == m_lastSameAsIndex)
        return;
    Core::CDocument const* const document = m_sameAsTitles.GetDocumentByIndex(static_cast<unsigned long>(index));
    if (document == nullptr || !document->IsGeoreferenced() || !document->HasCoordinateSystem())
    {
        m_lastSameAsIndex = index;
        ::InitCursor();
        return;
    }
    Core::Geo::CGeoreferenceInfo const georeference(*document->GetGeoreference());
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = georeference.GetCoordinateSystem();
    bool const suitable = AcceptsDestination(*system);
    if (suitable)
        CGeoBaseCommon::DisplayCoordinateSystemSuitabilityWarnings(this, m_document->CheckCoordinateSystemSuitability(*system));
    // A transform that cannot carry the document's coordinates is refused like a cancelled picker.
    bool const taken =
        suitable && OnDatumShiftSpecifyEx(system, true) && m_sameAsTransform && m_sameAsTransform->IsValid();
    int handled = index;
    if (!taken)
    {
        // The transform and ID are cleared before the widgets are changed, because setChecked and
        // setCurrentIndex emit signals whose handlers may read them.
        m_sameAsTransform = {};
        m_sameAsDocumentID = 0;
        selectCSRadio->setChecked(true);
        m_sameAsConfirmed = false;
        DatumShiftSpecifyButton->setEnabled(false);
        sameAsCombobox->setCurrentIndex(0);
        UpdateStatus();
        // Recording entry 0 instead of the refused one lets the user pick the same document again
        // and have it checked afresh.
        handled = 0;
    }
    else
    {
        selectedCSLabel->setText(NameOf(*system));
        m_sameAsDocumentID = document->GetDocumentID();
        pixelUnitLabel->setText(UnitOf(*system));
        QString const note = georeference.IsRotationCalculatable() && georeference.GetRotation() != 0.0
                                 ? tr("(note: mosaicking into a non north-up document is not currently supported.")
                                 : tr("(e.g. for the purpose of mosaicking).");
        int const answer = CMessageBox::question(
            this, Common::kProductName(),
            CString(tr("Do you want to update the pixel dimensions to match these of the selected document %1?").arg(note)),
            CMessageBox::Yes | CMessageBox::Escape, CMessageBox::No | CMessageBox::Default);
        // Yes copies the pixel size of the other document; No leads to sizes calculated from this
        // document for the new system.
        if ((answer & 0xff) == CMessageBox::Yes)
        {
            // The destination comes first, because whether a latitude or a width can be set
            // depends on it. Whichever is available is then copied together with the height.
            m_data.SetDestinationCoordinateSystem(system, {});
            double x = 0.0, y = 0.0;
            document->GetPixelSize(x, y);
            m_data.SetPixelSizeY(y);
            if (m_data.IsCentralLatitudeAvailable())
                m_data.SetCentralLatitude(document->GetLatitudeOfTrueScale());
            if (m_data.IsPixelXDimensionAvailable())
                m_data.SetPixelSizeX(x);
            // The custom method is the one that takes the width or latitude as given input, as in
            // the advanced dialog. UpdatePixelSize then finds the destination already set and
            // leaves these copied values alone.
            m_data.Calculate(kPixelCalculationCustom);
            UpdatePixelSize(system);
        }
        else
            UpdatePixelSize(GetCoordinationSystemBySameAs());
        // Must be set before the signal, as UpdateStatus reads it when deciding about OK.
        m_sameAsConfirmed = true;
        DatumShiftSpecifyButton->setEnabled(m_datumShiftSpecifiable);
        if (!m_datumShiftSpecifiable)
            SetLabelText(datumLabel, kLabelDatumShiftNotRequired());
        emit DataIsDirty();
    }
    // Stored at the end, when it is known whether the entry was taken or the list went back to 0.
    m_lastSameAsIndex = handled;
    ::InitCursor();
}

} // namespace ORV::Reprojection
