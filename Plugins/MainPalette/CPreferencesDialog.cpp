/*
 * Moves the settings between the preference stores and the dialog's controls. Construction lists
 * the format names and then loads; OK writes the controls back and closes with Accepted. The
 * decimals go through CPSPreferences and the rest through CPreferences, and loading and storing
 * must agree on store, group and key. The scripting box also reports changes made by code, so
 * m_isScriptingSupportOn holds the last accepted state and lets the handler ignore those.
 */
#include "Plugins/MainPalette/CPreferencesDialog.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/CFormatsDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace ORV::MainPalette
{

using Common::CString;
using Common::GUI::CMessageBox;
using Common::Photoshop::CPSPreferences;
using Common::Preferences::CPreferences;

namespace
{

// The reference formats read from a file beside the image.
constexpr int kReferenceCapability = 0x1;
constexpr int kDefaultDecimals = 3;

CString CommonGroup()
{
    return CString(CPreferences::kDefaultPreferenceGroup);
}

CString HostGroup()
{
    return CString(CPSPreferences::kDefaultPreferenceGroup);
}

// The result of GetBoolean is not looked at: the fallback stands whenever the call leaves value
// untouched.
bool StoredBoolean(Common::Preferences::ECommonPreferenceKey key, bool fallback)
{
    bool value = fallback;
    CPreferences::GetBoolean(key, value, CommonGroup());
    return value;
}

CString const& kResetWarningsMessage()
{
    static CString const text(QObject::tr("All %1's warning dialogs that were disabled by checking \"Don't show again\" "
                                          "will be now enabled and will be shown the next time they are applicable.")
                                  .arg(Common::kProductName()));
    return text;
}

CString const& kScriptingEnabledMessage()
{
    static CString const text(QObject::tr("Scripting support will be enabled next time you restart Photoshop."));
    return text;
}

CString const& kScriptingDisabledMessage()
{
    static CString const text(
        QObject::tr("All scripting support will be disabled next time you restart Photoshop.\n\nDo you want to continue?"));
    return text;
}

} // namespace

CPreferencesDialog::CPreferencesDialog(QWidget* parent, char const* name, bool modal, unsigned int flags)
    : CPreferencesDialogBase(parent, name, modal, Qt::WindowFlags(static_cast<int>(flags)))
{
    // The combo box gets the names in the order of m_formatNames, so a position in the list is
    // also a combo box index. LoadSettings() relies on this and must run after the list is filled.
    Core::CFormatsDB::Get()->GetFormatsNames(m_formatNames, Core::eIODirectionInput,
                                             Common::Geo::EGeoreferenceFormat(0), kReferenceCapability);
    referenceFormatComboBox->addItems(m_formatNames);
    LoadSettings();
}

CPreferencesDialog::~CPreferencesDialog() = default;

void CPreferencesDialog::LoadSettings()
{
    // The member is set before the box: setChecked() emits toggled when the state changes, and
    // OnScriptSupportToggled() returns early only if the member already has the new value.
    // Otherwise loading could bring up a message.
    m_isScriptingSupportOn = StoredBoolean(Common::Preferences::kCommonPrefScriptingSupport, true);
    checkboxScriptingSupport->setChecked(m_isScriptingSupportOn);

    Core::CFormatsDB const* const formats = Core::CFormatsDB::Get();
    // Asked with the same direction and capability as the constructor's list, so keep the two
    // calls in step.
    Common::Geo::EGeoreferenceFormat const fallback = formats->GetDefaultFormatID(
        Core::eIODirectionInput, Common::Geo::EGeoreferenceFormat(0), kReferenceCapability);
    auto const stored = static_cast<Common::Geo::EGeoreferenceFormat>(
        CPreferences::GetEnum(Common::Preferences::kCommonPrefDefaultReferenceFormat, 1, 7, fallback, CommonGroup()));
    // A stored format the list does not offer selects the default one.
    int index = -1;
    // A look-up that throws leaves index at -1, just as a name missing from the list does, and the
    // default is tried next. A stored format whose name is third in the list gives 2, and the
    // default is not needed.
    try
    {
        index = m_formatNames.indexOf(formats->GetFormatByID(stored)->GetName());
    }
    catch (Common::CException const&)
    {
    }
    if (index < 0 && fallback != 0)
        index = m_formatNames.indexOf(formats->GetFormatByID(fallback)->GetName());
    if (index >= 0)
        referenceFormatComboBox->setCurrentIndex(index);

    int decimals = kDefaultDecimals;
    // The default is assigned again on failure, so nothing a failed read left in decimals reaches
    // the spin box.
    if (!CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, decimals, HostGroup()))
        decimals = kDefaultDecimals;
    // The spin box limits the value to its range of 1 to 15: a stored 20 shows as 15, and OK then
    // stores 15.
    precisionSpinBox->setValue(decimals);

    checkboxGeotiffDefault->setChecked(StoredBoolean(Common::Preferences::kCommonPrefReferenceFormatRegistryOption, true));
}

void CPreferencesDialog::StoreSettings()
{
    Core::CFormatsDB* const formats = Core::CFormatsDB::Get();
    // The look-up comes first, so that an unknown name stores nothing at all.
    Common::Geo::EGeoreferenceFormat const format =
        formats->GetFormatByName(CString(referenceFormatComboBox->currentText()))->GetID();
    CPreferences::SetBoolean(Common::Preferences::kCommonPrefScriptingSupport, checkboxScriptingSupport->isChecked(),
                             CommonGroup());
    CPSPreferences::SetInteger(Common::Photoshop::kPSPrefControlPointDecimals, precisionSpinBox->value(), HostGroup());
    CPreferences::SetInteger(Common::Preferences::kCommonPrefDefaultReferenceFormat, format, CommonGroup());
    formats->SetLoadingPriority(format, Core::eLoadingPriorityDefaultFormat);
    bool const geoTiffFirst = checkboxGeotiffDefault->isChecked();
    CPreferences::SetBoolean(Common::Preferences::kCommonPrefReferenceFormatRegistryOption, geoTiffFirst, CommonGroup());
    // When the chosen format is GeoTIFF itself, this call addresses the same format as the one
    // above, and the check box has the later word.
    formats->SetLoadingPriority(Common::Geo::eGeoreferenceFormatGeoTIFF,
                                geoTiffFirst ? Core::eLoadingPriorityGeoTIFFFirst : Core::eLoadingPriorityDefault);
}

// done() comes after the store, so code that sees Accepted runs after the new values were written,
// and an exception from StoreSettings() skips the closing.
void CPreferencesDialog::OnOKButton()
{
    StoreSettings();
    done(QDialog::Accepted);
}

void CPreferencesDialog::OnShowWarningsButton()
{
    // Cancel carries the Default flag, so the purge needs a deliberate Ok.
    int const answer = CMessageBox::warning(this, Common::kProductName(), kResetWarningsMessage(), CMessageBoxBase::Ok,
                                            CMessageBoxBase::Cancel | CMessageBoxBase::Default);
    if (answer == CMessageBoxBase::Ok)
        CPSPreferences::Purge(CString(CPSPreferences::kDontShowPreferenceGroup));
}

// Changes only the state in memory; StoreSettings() reads the box itself. The message flag is
// shared by both directions and by later dialogs: after ticking the box has shown its information,
// unticking it again asks nothing and is accepted at once.
void CPreferencesDialog::OnScriptSupportToggled(bool on)
{
    if (on == m_isScriptingSupportOn)
        return;
    if (on)
    {
        if (!s_wasMessageDisplayed)
        {
            CMessageBox::information(this, Common::kProductName(), kScriptingEnabledMessage(), CMessageBoxBase::Ok);
            s_wasMessageDisplayed = true;
        }
        m_isScriptingSupportOn = true;
        return;
    }
    if (s_wasMessageDisplayed)
    {
        m_isScriptingSupportOn = false;
        return;
    }
    int const answer = CMessageBox::warning(this, Common::kProductName(), kScriptingDisabledMessage(), CMessageBoxBase::Yes,
                                            CMessageBoxBase::No | CMessageBoxBase::Default);
    if (answer == CMessageBoxBase::No)
    {
        // The member is still true here, so the nested toggled(true) returns at the first test.
        // The message flag stays unset, and the next unticking asks again.
        checkboxScriptingSupport->setChecked(true);
        return;
    }
    m_isScriptingSupportOn = false;
    s_wasMessageDisplayed = true;
}

} // namespace ORV::MainPalette
