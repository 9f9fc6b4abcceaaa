/*
 * Runs the pixel size form on a private copy of the transformation record, with the radio buttons
 * as the sole store of the calculation method. The constructor fills the form from the record and
 * connects the signals last. After that a typed value or a method change goes through Update,
 * which validates the fields, writes the inputs to the record, lets the record calculate the rest
 * and shows the result. Writing a result into a field fires the same change handlers again, so
 * these compare field and record first. The typed custom width or latitude is remembered as text
 * and comes back when the user returns to the custom method.
 */
#include "Plugins/Reprojection/CAdvancedPixelSizeDialog.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionQTSignalConnectionFailed.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CWindowFlags.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Plugins/Reprojection/DialogNumbers.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ORV::Reprojection
{
namespace
{
using Common::CString;

double ValueOf(QLineEdit const* field)
{
    return NumberOf(field->text());
}

// QObject::connect reports failure through its result, for example when the sender is null.
// Turning that into an exception makes the constructor fail rather than leave a dialog with a
// control that does nothing.
template <class Sender, class Signal, class Receiver, class Slot>
void Connect(Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    if (!QObject::connect(sender, signal, receiver, slot))
        throw Common::CExceptionQTSignalConnectionFailed(CEXCEPTION_LOCATION);
}
} // namespace

// The fields and the radio button are set while no signal is connected yet, so none of this
// filling starts a recalculation of the record. That is also why UpdateFieldsStatus and
// UpdatePixelCalculationModeInfo are called by hand here; later they run as part of Update.
CAdvancedPixelSizeDialog::CAdvancedPixelSizeDialog(CTransformationData const& data, int pixelSizePrecision,
                                                   int latitudePrecision, QWidget* parent, char const* name,
                                                   bool modal, unsigned int flags)
    : CAdvancedPixelSizeDialogBase(parent, name, modal, Common::GUI::CWindowFlags::ToQt(flags)),
      m_pixelSizePrecision(pixelSizePrecision), m_latitudePrecision(latitudePrecision), m_data(data)
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const destination = m_data.GetDestinationCoordinateSystem();
    // A record without a destination, or a system without a unit, gives an empty unit label
    // instead of a null dereference.
    RezIvur::BSharedPtr<RezIvur::BUnit> const unit = destination ? destination->GetUnits() : RezIvur::BSharedPtr<RezIvur::BUnit>();
    labelPixelUnit->setText(unit ? QString::fromStdWString(unit->GetAbbreviation().ToWString()) : QString());
    // Zero passes this validator, since the lower bound is inclusive. ValidateInputFields is what
    // refuses it.
    SetupValidator(pEditPixelSizeY, 0.0, 0.0, false, m_pixelSizePrecision);
    SetupValidator(pEditPixelSizeX, 0.0, 0.0, false, m_pixelSizePrecision);
    // The bounds stop just short of the poles. A validator does not keep all out-of-range text out
    // of the field: 95 has as many digits as 89 and counts as intermediate, so it can be typed and
    // reaches the record. OnOKButton therefore tests the range again.
    SetupValidator(pEditCentralLatitude, -89.999999, 89.999999, true, m_latitudePrecision);
    SetAvailableModes();
    SetCalculationMode(m_data.GetPixelCalculationMode());
    SetPixelSizeX(m_data.GetPixelSizeX());
    if (m_data.IsCentralLatitudeAvailable())
        SetCentralLatitude(m_data.GetCentralLatitude());
    else
    {
        labelCentralLatitude->setEnabled(false);
        labelLatitudeUnit->clear();
    }
    SetPixelSizeY(m_data.GetPixelSizeY());
    UpdateFieldsStatus();
    UpdatePixelCalculationModeInfo();
    SetGeneralInfo();
    SetupConnections();
}

CAdvancedPixelSizeDialog::~CAdvancedPixelSizeDialog() = default;

// Without hasTop the top argument is ignored and the validator keeps its default, which is
// infinity. The C locale fixes the decimal point as the separator whatever the system locale, and
// standard notation rules out exponents such as 1e5. The dialog owns the validator, because
// setValidator does not take ownership.
void CAdvancedPixelSizeDialog::SetupValidator(QLineEdit* field, double bottom, double top, bool hasTop, int decimals)
{
    auto* validator = new QDoubleValidator(this);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setBottom(bottom);
    if (hasTop)
        validator->setTop(top);
    validator->setDecimals(decimals);
    field->setValidator(validator);
}

void CAdvancedPixelSizeDialog::SetAvailableModes()
{
    pRadioButtonCurrentScale->setEnabled(m_data.IsValidPixelCalculationMode(kPixelCalculationKeepRatio));
    pRadioButtonSquarePixel->setEnabled(m_data.IsValidPixelCalculationMode(kPixelCalculationSquarePixels));
    pRadioButtonImageMidpoint->setEnabled(m_data.IsValidPixelCalculationMode(kPixelCalculationMidpoint));
    pRadioButtonUserSpecified->setEnabled(m_data.IsValidPixelCalculationMode(kPixelCalculationCustom));
}

// The record is asked directly whether the source is geographic, but for the destination the
// availability of a central latitude serves as the test. The rest of the dialog uses the same test
// to choose between the latitude and the width as the second custom input.
void CAdvancedPixelSizeDialog::SetGeneralInfo()
{
    bool const source = m_data.IsSourceGeographic();
    bool const destination = m_data.IsCentralLatitudeAvailable();
    QString kind;
    if (source && destination)
        kind = tr("Geodetic to Geodetic");
    else if (source)
        kind = tr("Geodetic to Projected");
    else if (destination)
        kind = tr("Projected to Geodetic");
    else
        kind = tr("Projected to Projected");
    pLabelGeneralInfo->setText(tr("Transformation: ") + kind);
}

// textChanged fires for setText as well as for typing, so values that UpdateData writes also
// arrive in the three field handlers. Call this once, after the fields are filled: a second call
// would connect everything twice and run each handler twice.
void CAdvancedPixelSizeDialog::SetupConnections()
{
    Connect(pButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    Connect(pRadioButtonUserSpecified, &QRadioButton::toggled, this,
            &CAdvancedPixelSizeDialog::OnCustomCalculationModeChanged);
    for (QRadioButton* button : {pRadioButtonImageMidpoint, pRadioButtonCurrentScale, pRadioButtonSquarePixel})
        Connect(button, &QRadioButton::toggled, this, &CAdvancedPixelSizeDialog::OnAutoCalculationModeChanged);
    Connect(pButtonOk, &QPushButton::clicked, this, &CAdvancedPixelSizeDialog::OnOKButton);
    Connect(pEditPixelSizeY, &QLineEdit::textChanged, this, &CAdvancedPixelSizeDialog::OnPixelYChanged);
    Connect(pEditPixelSizeX, &QLineEdit::textChanged, this, &CAdvancedPixelSizeDialog::OnPixelXChanged);
    Connect(pEditCentralLatitude, &QLineEdit::textChanged, this, &CAdvancedPixelSizeDialog::OnCentralLatitudeChanged);
}

double CAdvancedPixelSizeDialog::GetPixelSizeX() const
{
    return ValueOf(pEditPixelSizeX);
}

double CAdvancedPixelSizeDialog::GetPixelSizeY() const
{
    return ValueOf(pEditPixelSizeY);
}

double CAdvancedPixelSizeDialog::GetCentralLatitude() const
{
    return ValueOf(pEditCentralLatitude);
}

void CAdvancedPixelSizeDialog::SetPixelField(QLineEdit* field, double value, int precision)
{
    field->setText(FormatNumber(value, precision));
}

void CAdvancedPixelSizeDialog::SetPixelSizeX(double value)
{
    SetPixelField(pEditPixelSizeX, value, m_pixelSizePrecision);
}

void CAdvancedPixelSizeDialog::SetPixelSizeY(double value)
{
    SetPixelField(pEditPixelSizeY, value, m_pixelSizePrecision);
}

void CAdvancedPixelSizeDialog::SetCentralLatitude(double value)
{
    SetPixelField(pEditCentralLatitude, value, m_latitudePrecision);
}

// toggle flips the state, so a button that is already checked is left alone. Once the signals are
// connected, checking a button here also starts the recalculation through its toggled handler. A
// value outside the four cases leaves the selection as it is.
void CAdvancedPixelSizeDialog::SetCalculationMode(EPixelCalculationMode mode)
{
    QRadioButton* button = nullptr;
    switch (mode)
    {
    case kPixelCalculationKeepRatio:
        button = pRadioButtonCurrentScale;
        break;
    case kPixelCalculationMidpoint:
        button = pRadioButtonImageMidpoint;
        break;
    case kPixelCalculationSquarePixels:
        button = pRadioButtonSquarePixel;
        break;
    case kPixelCalculationCustom:
        button = pRadioButtonUserSpecified;
        break;
    }
    if (button != nullptr && !button->isChecked())
        button->toggle();
}

// With no button checked the answer is the keep-ratio method, so callers get a usable mode in that
// state too.
EPixelCalculationMode CAdvancedPixelSizeDialog::GetPixelCalculationMode() const
{
    if (pRadioButtonImageMidpoint->isChecked())
        return kPixelCalculationMidpoint;
    if (pRadioButtonSquarePixel->isChecked())
        return kPixelCalculationSquarePixels;
    if (pRadioButtonUserSpecified->isChecked())
        return kPixelCalculationCustom;
    return kPixelCalculationKeepRatio;
}

// The switch needs no default, because GetPixelCalculationMode returns one of these four values
// and nothing else.
void CAdvancedPixelSizeDialog::UpdatePixelCalculationModeInfo()
{
    switch (GetPixelCalculationMode())
    {
    case kPixelCalculationKeepRatio:
        pLabelModeInfo->setText(tr("This option keeps the pixel dimension ratio the same as in the source image. It "
                                   "allows you to keep transformed image extents close to the original ones."));
        break;
    case kPixelCalculationMidpoint:
        pLabelModeInfo->setText(tr("This option calculates the pixel ratio based on the central latitude of the "
                                   "outgoing image which will be the latitude of the true scale. Choosing this option "
                                   "minimizes the distance distortion of the image."));
        break;
    case kPixelCalculationSquarePixels:
        pLabelModeInfo->setText(tr("This option makes sure the pixels of the transformed image are square."));
        break;
    case kPixelCalculationCustom:
        pLabelModeInfo->setText(tr("This option allows you to specify a custom x-to-y ratio."));
        break;
    }
}

// The custom method opens one more input beside the height: the latitude for a geographic
// destination, the width for the others. The remaining methods close both, since there the two
// values are results of the calculation. The height is an input in all four methods.
void CAdvancedPixelSizeDialog::UpdateFieldsStatus()
{
    bool const geographic = m_data.IsCentralLatitudeAvailable();
    if (IsCustom())
    {
        if (geographic)
            pEditCentralLatitude->setEnabled(true);
        else
            pEditPixelSizeX->setEnabled(true);
    }
    else
    {
        pEditPixelSizeX->setEnabled(false);
        pEditCentralLatitude->setEnabled(false);
    }
    pEditPixelSizeY->setEnabled(true);
}

// The height must be a number other than zero under each method. The second input counts under the
// custom method alone. A width of 0 is refused, while a latitude of 0 is the equator and valid, so
// for the latitude just an empty field fails.
bool CAdvancedPixelSizeDialog::ValidateInputFields() const
{
    if (pEditPixelSizeY->text().isEmpty() || GetPixelSizeY() == 0.0)
        return false;
    if (!IsCustom())
        return true;
    if (m_data.IsCentralLatitudeAvailable())
        return !pEditCentralLatitude->text().isEmpty();
    return !pEditPixelSizeX->text().isEmpty() && GetPixelSizeX() != 0.0;
}

// Needs fields that passed ValidateInputFields, because it copies them into the record unchecked.
// The inputs must be stored before Calculate, which works from the record and not from the fields.
// Under a method other than custom the height is the one value taken from the form.
void CAdvancedPixelSizeDialog::UpdateData()
{
    bool const geographic = m_data.IsCentralLatitudeAvailable();
    m_data.SetPixelSizeY(GetPixelSizeY());
    if (IsCustom())
    {
        if (geographic)
            m_data.SetCentralLatitude(GetCentralLatitude());
        else
            m_data.SetPixelSizeX(GetPixelSizeX());
    }
    m_data.Calculate(GetPixelCalculationMode());
    // Writing the field calls OnPixelXChanged, which can lead back here when formatting has
    // rounded the number and field and record still differ. The chain ends once the calculation
    // yields the same text again, because QLineEdit emits textChanged for a real change of text
    // only.
    if (m_data.GetPixelSizeX() != GetPixelSizeX())
        SetPixelSizeX(m_data.GetPixelSizeX());
    if (geographic && m_data.GetCentralLatitude() != GetCentralLatitude())
        SetCentralLatitude(m_data.GetCentralLatitude());
}

// With invalid fields the record keeps its last valid values and OK is disabled, so a half-typed
// number never replaces a good one. The enabled fields and the explanation are refreshed either
// way, as the method may have changed.
void CAdvancedPixelSizeDialog::Update()
{
    bool const valid = ValidateInputFields();
    if (valid)
        UpdateData();
    UpdateFieldsStatus();
    UpdatePixelCalculationModeInfo();
    pButtonOk->setEnabled(valid);
}

// Compares numbers, not text: going from 10 to 10.0 leaves the value equal to the record and
// causes no recalculation.
void CAdvancedPixelSizeDialog::OnPixelYChanged(QString const&)
{
    if (GetPixelSizeY() != m_data.GetPixelSizeY())
        Update();
}

void CAdvancedPixelSizeDialog::OnPixelXChanged(QString const& text)
{
    if (GetPixelSizeX() == m_data.GetPixelSizeX())
        return;
    // The width is remembered just while it is the user's own input. Under the other methods, or
    // with a geographic destination, the text in this field is a calculated result and must not
    // replace what the user typed earlier.
    if (IsCustom() && !m_data.IsCentralLatitudeAvailable())
        m_customPixelSizeXText = text;
    Update();
}

void CAdvancedPixelSizeDialog::OnCentralLatitudeChanged(QString const& text)
{
    // An emptied field reads as 0. If the record's latitude is 0 as well, the comparison alone
    // would see no change, so empty text goes on to Update, where validation fails and OK is
    // disabled.
    if (GetCentralLatitude() == m_data.GetCentralLatitude() && !text.isEmpty())
        return;
    if (IsCustom() && m_data.IsCentralLatitudeAvailable())
        m_customLatitudeText = text;
    Update();
}

// Switching methods emits toggled twice, once for the button going off and once for the one going
// on. Reacting to the second alone gives one recalculation per switch.
void CAdvancedPixelSizeDialog::OnAutoCalculationModeChanged(bool on)
{
    if (on)
        Update();
}

// Brings back the user's own input. Suppose 12 was typed as the custom width and another method
// then replaced it with a calculated value: returning to custom puts the text 12 back. For a
// geographic destination the same happens with the latitude.
void CAdvancedPixelSizeDialog::OnCustomCalculationModeChanged(bool on)
{
    if (!on)
        return;
    bool written = false;
    if (IsCustom())
    {
        bool const geographic = m_data.IsCentralLatitudeAvailable();
        if (!geographic && !m_customPixelSizeXText.isEmpty() && pEditPixelSizeX->text() != m_customPixelSizeXText)
        {
            pEditPixelSizeX->setText(m_customPixelSizeXText);
            written = true;
        }
        else if (geographic && !m_customLatitudeText.isEmpty() && pEditCentralLatitude->text() != m_customLatitudeText)
        {
            pEditCentralLatitude->setText(m_customLatitudeText);
            written = true;
        }
    }
    // After a restored text, setText has already called the field's change handler, which runs
    // Update when the number differs from the record. Calling it here as well would calculate
    // twice.
    if (!written)
        Update();
}

void CAdvancedPixelSizeDialog::OnOKButton()
{
    // Both poles give an infinite width: the latitude must lie strictly inside (-90, 90).
    double const latitude = m_data.GetCentralLatitude();
    // Tests the record, not the field, whatever the kind of destination. Written as a negation,
    // the condition also refuses a latitude that is not a number, because both comparisons are
    // then false. Returning without accept leaves the dialog open for correction.
    if (!(latitude > -90.0 && latitude < 90.0))
    {
        Common::GUI::CMessageBox::warning(this, Common::kProductName(),
                                          CString(tr("Please specify a valid central latitude value in (-90,90) range.")),
                                          Common::GUI::CMessageBox::Ok);
        return;
    }
    accept();
}

} // namespace ORV::Reprojection
