/*
 * Turns typed corner coordinates into a crop record for the current document and redoes the
 * conversion on every edit. The constructor looks up the document and its georeferencing,
 * Initialize builds the validators and enables the modes that fit, and LoadSettings then checks
 * the radio buttons. That order matters because checking a mode button runs a handler that
 * installs those validators. Edits, mode changes and rounding changes all end in Update, which
 * copies the fields into m_data, validates it and switches OK. Preferences are written only when
 * OK is pressed.
 */
#include "Plugins/GeoCrop/CGeoCropDialog.h"

#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/Geo/CWorldPointValidator.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BUnit.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace ORV
{

namespace
{

using Common::Photoshop::CPSPreferences;
using Common::Photoshop::EPSPreferenceKey;

constexpr int kGeodeticType = 1;
constexpr int kProjectedDecimals = 4;

// Translated on the first call and kept from then on, so a translator installed later does not
// change the text.
Common::CString const& kPixelUnits()
{
    static Common::CString const text(QCoreApplication::translate("CGeoCropDialog", "pixels"));
    return text;
}

Common::CString const& kErrorDmsConversion()
{
    static Common::CString const text(QCoreApplication::translate(
        "CGeoCropDialog", "Conversion of DMS value failed, please check the input format."));
    return text;
}

// Built on first use, so it does not rely on the initialization order of statics in different
// source files.
Common::CString const& DefaultGroup()
{
    static Common::CString const group(CPSPreferences::kDefaultPreferenceGroup);
    return group;
}

// Each corner has its own key, so the two modes are remembered independently.
EPSPreferenceKey ModeKey(CGeoCropDialog::ECorner corner)
{
    return corner == CGeoCropDialog::eUpperLeft ? EPSPreferenceKey::kPSPrefGeoCropTopLeftMode
                                                : EPSPreferenceKey::kPSPrefGeoCropBottomRightMode;
}

// A nonzero result of DMSParse means failure and becomes an exception, whose text Update shows in
// the status line. Latin-1 hands the parser one byte per character, so a degree sign arrives as a
// single byte.
double ParseDms(QString const& text)
{
    double value = 0.0;
    if (Common::Geo::CGeoBaseCommon::DMSParse(text.toLatin1().constData(), &value) != 0)
        throw Common::CException(kErrorDmsConversion(), Common::CException::eNormal, CEXCEPTION_LOCATION);
    return value;
}

// Numbers are typed as the C locale writes them, whatever the user's locale, and without group
// separators: that is what QString::toDouble reads.
QLocale NumberLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

// Accepts whole numbers from 0 to `maximum`, both included. The parent owns the validator and
// deletes it.
QIntValidator* PixelValidator(int maximum, QObject* parent)
{
    auto* const validator = new QIntValidator(0, maximum, parent);
    validator->setLocale(NumberLocale());
    return validator;
}

QDoubleValidator* ProjectedValidator(double minimum, double maximum, QObject* parent)
{
    auto* const validator = new QDoubleValidator(minimum, maximum, kProjectedDecimals, parent);
    validator->setLocale(NumberLocale());
    validator->setNotation(QDoubleValidator::StandardNotation);
    return validator;
}

// The unit of the geodetic system under `system` (the system itself when it is geodetic), or none
// when there is no such base or unit.
std::optional<Common::CString> GeodeticUnitsOf(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system)
{
    if (!system)
        return std::nullopt;
    // A RezIvur failure while looking up the base or its unit counts as having no unit, so the
    // dialog still opens, without geodetic entry.
    try
    {
        RezIvur::BSharedPtr<RezIvur::BCoordSys> const base =
            system->GetType() == kGeodeticType ? system : system->GetBaseCoordSys();
        if (!base)
            return std::nullopt;
        RezIvur::BSharedPtr<RezIvur::BUnit> const unit = base->GetUnits();
        if (!unit)
            return std::nullopt;
        return Common::CString(unit->GetAbbreviation());
    }
    catch (RezIvur::BException const&)
    {
        return std::nullopt;
    }
}

} // namespace

// Delegates with a default record, whose modes and round option then serve as the fallbacks for
// the preferences.
CGeoCropDialog::CGeoCropDialog(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags)
    : CGeoCropDialog(CGeoCropData(), parent, name, modal, flags)
{
}

CGeoCropDialog::CGeoCropDialog(CGeoCropData const& data, QWidget* parent, char const* name, bool modal,
                               Qt::WindowFlags flags)
    : CGeoCropDialogBase(parent, name, modal, flags), m_data(data)
{
    m_document = Core::CDocumentList::Get()->GetCurrentDocument();
    if (m_document == nullptr)
        throw Common::CException(Common::CString(tr("You must have at least one open document.")),
                                 Common::CException::eNormal, CEXCEPTION_LOCATION);
    // Stays null for a plain image. The other methods test this pointer to decide whether anything
    // but pixel entry is possible.
    if (m_document->IsGeoreferenced())
        m_georeference = m_document->GetGeoreference();
    m_geometry = m_document->GetGeometry();
    // Has to be known before Initialize, which offers geodetic entry only when a unit was found.
    if (m_georeference != nullptr)
        m_geodeticUnits = GeodeticUnitsOf(m_georeference->GetCoordinateSystem());
    Initialize();
    LoadSettings();
}

int CGeoCropDialog::Run()
{
    return Common::GUI::CResponder::Get().Exec(*this);
}

// A document can be georeferenced and still have no coordinate system, so callers need this test
// before they use GetCoordinateSystem.
bool CGeoCropDialog::HasCoordinateSystem() const
{
    return m_georeference != nullptr && m_georeference->HasCoordinateSystem();
}

// False as well when there is no coordinate system at all; Initialize relies on that to offer
// projected entry for such a document.
bool CGeoCropDialog::IsGeodeticSystem() const
{
    return HasCoordinateSystem() && m_georeference->GetCoordinateSystem()->GetType() == kGeodeticType;
}

void CGeoCropDialog::Initialize()
{
    // Pixel positions count from 0, so an image 1000 pixels wide takes 0 to 999 in X.
    m_validators[eCoordinatePixel][eX] = PixelValidator(m_geometry.width - 1, this);
    m_validators[eCoordinatePixel][eY] = PixelValidator(m_geometry.height - 1, this);
    if (m_georeference == nullptr)
        return;
    if (m_geodeticUnits)
    {
        ulGeodeticRadioButton->setEnabled(true);
        lrGeodeticRadioButton->setEnabled(true);
        // The X field takes longitudes (ending in E or W), the Y field latitudes (N or S).
        m_validators[eCoordinateGeodetic][eX] = new Core::Geo::CWorldPointValidator(
            QRegularExpression(QRegularExpression::anchoredPattern(Core::Geo::CWorldPointValidator::kDmsPatternLatitude())),
            this);
        m_validators[eCoordinateGeodetic][eY] = new Core::Geo::CWorldPointValidator(
            QRegularExpression(QRegularExpression::anchoredPattern(Core::Geo::CWorldPointValidator::kDmsPatternLongitude())),
            this);
    }
    // Covers every georeferenced document whose system is not geodetic, including one without a
    // system. The typed range comes from the document's world extents.
    if (!IsGeodeticSystem())
    {
        ulProjectedRadioButton->setEnabled(true);
        lrProjectedRadioButton->setEnabled(true);
        Core::CDocument::Extents const extents = m_document->GetWorldExtents();
        m_validators[eCoordinateProjected][eX] = ProjectedValidator(extents.GetMinX(), extents.GetMaxX(), this);
        m_validators[eCoordinateProjected][eY] = ProjectedValidator(extents.GetMinY(), extents.GetMaxY(), this);
    }
}

// The mode is used directly as the row index of m_validators. The range check must come first,
// because operator[] of std::array does not check its index.
QValidator* CGeoCropDialog::GetValidator(ECoordinateSelectionMode mode, int dimension) const
{
    if (mode < eCoordinatePixel || mode > eCoordinateProjected)
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    if (dimension != eX && dimension != eY)
        return nullptr;
    return m_validators[mode][dimension];
}

// There is no failure path: a corner other than eUpperLeft means the lower-right fields, and a
// dimension other than eX means the Y field.
QLineEdit* CGeoCropDialog::Field(ECorner corner, int dimension) const
{
    if (corner == eUpperLeft)
        return dimension == eX ? ulXLineEdit : ulYLineEdit;
    return dimension == eX ? lrXLineEdit : lrYLineEdit;
}

QRadioButton* CGeoCropDialog::Radio(ECorner corner, ECoordinateSelectionMode mode) const
{
    bool const upper = corner == eUpperLeft;
    switch (mode)
    {
    case eCoordinateGeodetic:
        return upper ? ulGeodeticRadioButton : lrGeodeticRadioButton;
    case eCoordinateProjected:
        return upper ? ulProjectedRadioButton : lrProjectedRadioButton;
    default:
        return upper ? ulPixelRadioButton : lrPixelRadioButton;
    }
}

// Pixel is also the answer while no button of the corner is checked, as is the case before
// LoadSettings has run.
ECoordinateSelectionMode CGeoCropDialog::GetCoordinateSelectionMode(ECorner corner) const
{
    if (Radio(corner, eCoordinateGeodetic)->isChecked())
        return eCoordinateGeodetic;
    if (Radio(corner, eCoordinateProjected)->isChecked())
        return eCoordinateProjected;
    return eCoordinatePixel;
}

CGeoCropData::EPixelRoundOption CGeoCropDialog::GetPixelRoundOption() const
{
    if (roundUpRadioButton->isChecked())
        return CGeoCropData::eRoundUp;
    if (roundDownRadioButton->isChecked())
        return CGeoCropData::eRoundDown;
    return CGeoCropData::eRoundClosest;
}

RezIvur::BPoint CGeoCropDialog::GetCornerPoint(ECorner corner) const
{
    QString const x = Field(corner, eX)->text();
    QString const y = Field(corner, eY)->text();
    if (GetCoordinateSelectionMode(corner) == eCoordinateGeodetic)
    {
        double const longitude = ParseDms(x);
        return RezIvur::BPoint(longitude, ParseDms(y), 0.0);
    }
    return RezIvur::BPoint(x.toDouble(), y.toDouble(), 0.0);
}

void CGeoCropDialog::SetCorner(ECorner corner, RezIvur::BPoint const& point)
{
    Field(corner, eX)->setText(QString::number(point.GetX(), 'g', 6));
    Field(corner, eY)->setText(QString::number(point.GetY(), 'g', 6));
}

void CGeoCropDialog::SetUnits(ECorner corner, Common::CString const& units)
{
    QLabel* const x = corner == eUpperLeft ? ulXUnitsTextLabel : lrXUnitsTextLabel;
    QLabel* const y = corner == eUpperLeft ? ulYUnitsTextLabel : lrYUnitsTextLabel;
    x->setText(units);
    y->setText(units);
}

void CGeoCropDialog::SetOutputStatus(Common::CString const& text)
{
    outputDimensionsTextLabel->setText(text);
}

// The projected mode falls back to a generic word when the document has no coordinate system or
// the system has no unit.
Common::CString CGeoCropDialog::UnitsOf(ECoordinateSelectionMode mode) const
{
    switch (mode)
    {
    case eCoordinateGeodetic:
        return m_geodeticUnits.value_or(Common::CString());
    case eCoordinateProjected:
        if (HasCoordinateSystem())
            if (RezIvur::BSharedPtr<RezIvur::BUnit> const unit = m_georeference->GetCoordinateSystem()->GetUnits())
                return Common::CString(unit->GetAbbreviation());
        return Common::CString("units");
    default:
        return kPixelUnits();
    }
}

// Empties the fields whose text the new mode cannot accept, each axis on its own. Only Invalid
// counts; an Intermediate text stays so that the user can complete it. Going from projected to
// pixel, "12.5" is dropped because the integer validator refuses the point, while "12" stays. With
// no validator, a text is removed only when `clear` is set.
void CGeoCropDialog::UpdateCornerValue(ECorner corner, ECoordinateSelectionMode mode, bool clear)
{
    for (int const dimension : {eX, eY})
    {
        QLineEdit* const field = Field(corner, dimension);
        QValidator const* const validator = GetValidator(mode, dimension);
        // A local copy, because validate takes the text and the position by non-const reference
        // and may change them.
        QString text = field->text();
        int position = 0;
        if (clear || (validator != nullptr && validator->validate(text, position) == QValidator::Invalid))
            field->setText(QString());
    }
}

// Runs once the new mode's button is checked, so GetCoordinateSelectionMode already reports that
// mode. Clearing a field emits textChanged and thus runs Update early; the call at the end is
// still needed when both texts survive, since the same numbers now mean another place.
void CGeoCropDialog::OnModeRadio(ECorner corner, ECoordinateSelectionMode mode)
{
    UpdateCornerValue(corner, mode, false);
    Field(corner, eX)->setValidator(GetValidator(mode, eX));
    Field(corner, eY)->setValidator(GetValidator(mode, eY));
    SetUnits(corner, UnitsOf(mode));
    Update();
}

// GetCornerPoint can throw on a DMS text, which leaves the record partly updated. Update then
// keeps OK disabled until a later pass gets through.
void CGeoCropDialog::UpdateData()
{
    m_data.SetPixelRoundOption(GetPixelRoundOption());
    m_data.SetUpperLeft(GetCornerPoint(eUpperLeft), GetCoordinateSelectionMode(eUpperLeft));
    m_data.SetLowerRight(GetCornerPoint(eLowerRight), GetCoordinateSelectionMode(eLowerRight));
}

void CGeoCropDialog::Update()
{
    static QString const kMoreInformationRequired;
    static QString const kDimensionTemplate("Dimensions: %1 x %2 pixels");
    for (QLineEdit const* const field : {ulXLineEdit, ulYLineEdit, lrXLineEdit, lrYLineEdit})
        if (field->text().isEmpty())
        {
            SetOutputStatus(Common::CString(kMoreInformationRequired));
            OKButton->setEnabled(false);
            OKButton->setToolTip(tr("Type both coordinates of both corners."));
            return;
        }
    try
    {
        UpdateData();
        // Comes before the pixel corners are read, so that an exception from it skips both the
        // size text and the enabling of OK.
        m_data.Validate();
        Common::CVertex<double> const upperLeft = m_data.GetPixelUpperLeft();
        Common::CVertex<double> const lowerRight = m_data.GetPixelLowerRight();
        // The size is the plain difference of the pixel corners: (100, 50) and (740, 530) give
        // "Dimensions: 640 x 480 pixels".
        SetOutputStatus(Common::CString(kDimensionTemplate.arg(lowerRight.GetX() - upperLeft.GetX(), 0, 'g', -1)
                                            .arg(lowerRight.GetY() - upperLeft.GetY(), 0, 'g', -1)));
        OKButton->setEnabled(true);
        OKButton->setToolTip(QString());
    }
    catch (Common::CException const& error)
    {
        // The status line and OK's tip say why OK is off.
        SetOutputStatus(error.GetString());
        OKButton->setEnabled(false);
        OKButton->setToolTip(error.GetDetail().isEmpty() ? error.GetString() : error.GetString() + QStringLiteral("\n") + error.GetDetail());
    }
}

// Checking the buttons fires the handlers connected by the base class, so this also installs the
// validators and the unit labels.
void CGeoCropDialog::LoadSettings()
{
    LoadSelectionModeState(eUpperLeft);
    LoadSelectionModeState(eLowerRight);
    LoadPixelRoundOptionState();
}

void CGeoCropDialog::StoreSettings()
{
    StoreSelectionModeState(eUpperLeft);
    StoreSelectionModeState(eLowerRight);
    StorePixelRoundOptionState();
}

// The stored preference comes first and the mode recorded in m_data is its default. The result is
// then fitted to the document, since the preference may stem from one with other coordinates.
void CGeoCropDialog::LoadSelectionModeState(ECorner corner)
{
    RezIvur::BPoint point;
    ECoordinateSelectionMode recorded = eCoordinatePixel;
    if (corner == eUpperLeft)
        m_data.GetUpperLeft(point, recorded);
    else
        m_data.GetLowerRight(point, recorded);
    int mode = CPSPreferences::GetEnum(ModeKey(corner), eCoordinatePixel, eCoordinateProjected, recorded,
                                       DefaultGroup());
    if (m_georeference == nullptr)
        mode = eCoordinatePixel;
    if (mode == eCoordinateGeodetic && !m_geodeticUnits)
        mode = eCoordinatePixel;
    if (mode == eCoordinateProjected && IsGeodeticSystem())
        mode = eCoordinateGeodetic;
    QRadioButton* const radio = Radio(corner, static_cast<ECoordinateSelectionMode>(mode));
    // toggle() inverts the state, so a button that is already checked is left alone. On an
    // unchecked one it emits toggled(true), which leads to OnModeRadio.
    if (!radio->isChecked())
        radio->toggle();
}

void CGeoCropDialog::StoreSelectionModeState(ECorner corner)
{
    // The modes chosen for georeferenced documents survive a crop of a plain image.
    if (m_georeference != nullptr)
        CPSPreferences::SetInteger(ModeKey(corner), GetCoordinateSelectionMode(corner), DefaultGroup());
}

void CGeoCropDialog::LoadPixelRoundOptionState()
{
    int const option = CPSPreferences::GetEnum(EPSPreferenceKey::kPSPrefGeoCropPixelRounding, CGeoCropData::eRoundClosest,
                                               CGeoCropData::eRoundDown, m_data.GetPixelRoundOption(), DefaultGroup());
    // A value that is neither up nor down selects rounding to the closest pixel.
    QRadioButton* const radio = option == CGeoCropData::eRoundUp     ? roundUpRadioButton
                                : option == CGeoCropData::eRoundDown ? roundDownRadioButton
                                                                     : roundClosestRadioButton;
    if (!radio->isChecked())
        radio->toggle();
}

void CGeoCropDialog::StorePixelRoundOptionState()
{
    CPSPreferences::SetInteger(EPSPreferenceKey::kPSPrefGeoCropPixelRounding, GetPixelRoundOption(), DefaultGroup());
}

void CGeoCropDialog::OnTextChanged(QString const&)
{
    Update();
}

// Switching options emits toggled for the button going off and for the one going on; reacting to
// the second alone gives one Update per switch.
void CGeoCropDialog::OnOptionChanged(bool on)
{
    if (on)
        Update();
}

// No conversion is needed here: only a successful Update enables OK, and each change of text, mode
// or rounding runs Update again, so m_data matches the form. Cancel does not come this way and
// leaves the preferences untouched.
void CGeoCropDialog::OnOKButton()
{
    StoreSettings();
    accept();
}

// The signal of the button going off is ignored, so only the newly chosen mode's validators and
// unit reach the corner. The other mode handlers below follow the same rule.
void CGeoCropDialog::OnUpperLeftPixel(bool on)
{
    if (on)
        OnModeRadio(eUpperLeft, eCoordinatePixel);
}

void CGeoCropDialog::OnLowerRightPixel(bool on)
{
    if (on)
        OnModeRadio(eLowerRight, eCoordinatePixel);
}

void CGeoCropDialog::OnUpperLeftGeodetic(bool on)
{
    if (on)
        OnModeRadio(eUpperLeft, eCoordinateGeodetic);
}

void CGeoCropDialog::OnLowerRightGeodetic(bool on)
{
    if (on)
        OnModeRadio(eLowerRight, eCoordinateGeodetic);
}

void CGeoCropDialog::OnUpperLeftProjected(bool on)
{
    if (on)
        OnModeRadio(eUpperLeft, eCoordinateProjected);
}

void CGeoCropDialog::OnLowerRightProjected(bool on)
{
    if (on)
        OnModeRadio(eLowerRight, eCoordinateProjected);
}

} // namespace ORV
