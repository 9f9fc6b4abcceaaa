// The Preferences dialog opened by the launcher, and the reference-file chooser's form, over the
// editor's preference registry.

#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CMessageBoxBase.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Core/GUI/CChooseReferenceFileDialog.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/CFormatsDB.h"
#include "Host/Editor/CHostEditor.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CMenuLauncher.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/MainPalette/CPreferencesDialog.h"

#include "ListenerInEditor.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <cstdlib>
#include <functional>

namespace
{

using Common::CString;
using Common::GUI::CResponder;
using Common::Photoshop::CPSPreferences;
using Common::Preferences::CPreferences;
using ORV::CListenerPlugin;
using ORV::MainPalette::CPreferencesDialog;
namespace Keys = Common::Preferences;

// GoogleTest builds a new fixture for each test, so the editor and its preference registry start
// empty every time. The responder, the install prefix and the dialog's scripting-message flag
// belong to the process and must be reset by hand, or one test would leak into the next.
class PreferencesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        CResponder::Get().Reset();
        // The IDs go in before the startup call, because the listener's entry is called directly
        // and no bundle load supplies them.
        ProductStringIds::Add(engine.StringIds());
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_EQ(ListenerInEditor::Call(engine, listener, kSPInterfaceStartupSelector), 0);
        // Whatever startup logged is dropped, so Boxes() later reports only what the test itself
        // caused.
        CResponder::Get().TakeLog();
        CPreferencesDialog::ResetScriptingMessageForTesting();
    }

    void TearDown() override
    {
        // The listener stops while the install prefix is still set and before the responder is
        // reset, undoing SetUp in reverse.
        ListenerInEditor::Stop(engine, listener);
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        CResponder::Get().Reset();
    }

    // Opens Preferences from the launcher with `act` run on the dialog.
    void OpenPreferences(std::function<void(CPreferencesDialog&)> act)
    {
        // The action is queued before the launcher is called, since it has to run while the dialog
        // is open. The cast to a reference throws std::bad_cast if some other dialog turns up.
        // `act` must click OK or Cancel itself to end the dialog.
        CResponder::Get().PushAction([act](QDialog& dialog) { act(dynamic_cast<CPreferencesDialog&>(dialog)); });
        // The same -128 is expected whether `act` clicks OK or Cancel, so the result tells nothing
        // about storing; the tests read the registry for that.
        EXPECT_EQ(ORV::Core::CMenuLauncher::OnOpenPreferencesDialog(), -128);
    }

    static CString Group() { return CString(CPreferences::kDefaultPreferenceGroup); }

    // The return value tells whether the key is present and `value` receives its content. Tests
    // use a false return as proof that nothing was stored.
    static bool HasBoolean(Keys::ECommonPreferenceKey key, bool& value) { return CPreferences::GetBoolean(key, value, Group()); }

    static QStringList Boxes()
    {
        // Taking the log also empties it, so each call covers the time since the previous one, and
        // entries that are not message boxes are lost with it. A kept entry starts with box, a
        // quoted title and a colon.
        QStringList boxes = CResponder::Get().TakeLog().filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
        for (QString& box : boxes)
            box.replace('\n', ' ');
        return boxes;
    }

    // The priority is read from the live formats database at each call, so it shows what the last
    // OK applied. The format must be one the database knows, as the lookup result is used
    // unchecked.
    static ORV::Core::ELoadingPriority Priority(Common::Geo::EGeoreferenceFormat format)
    {
        return ORV::Core::CFormatsDB::Get()->GetFormatByID(format)->GetLoadingPriority();
    }

    Host::CHostEditor engine;
    // Members are initialised in declaration order, so the engine must stay above the listener it
    // creates.
    SPPlugin* listener = engine.AddPlugin("Listener", ListenerInEditor::kBundle);
};

// The controls are read into locals while the dialog is open and compared after it has closed. OK
// is clicked without touching anything, so the stored values must equal the ones shown.
TEST_F(PreferencesDialogTest, AFirstStartShowsTheDefaultsAndOKStoresExactlyThem)
{
    QString shownFormat;
    bool scripting = false;
    bool geoTiff = false;
    int decimals = 0;
    QString title;
    OpenPreferences([&](CPreferencesDialog& dialog) {
        title = dialog.windowTitle();
        shownFormat = dialog.referenceFormatComboBox->currentText();
        scripting = dialog.checkboxScriptingSupport->isChecked();
        geoTiff = dialog.checkboxGeotiffDefault->isChecked();
        decimals = dialog.precisionSpinBox->value();
        QStringList names;
        // The names are requested with the same direction, format and flags as the default looked
        // up below, so both speak of one list. QStringList equality also checks the order of the
        // rows.
        ORV::Core::CFormatsDB::Get()->GetFormatsNames(names, ORV::Core::eIODirectionInput,
                                                      Common::Geo::EGeoreferenceFormat(0), 0x1);
        QStringList listed;
        for (int i = 0; i < dialog.referenceFormatComboBox->count(); ++i)
            listed.append(dialog.referenceFormatComboBox->itemText(i));
        EXPECT_EQ(listed, names);
        dialog.OKButton->click();
    });
    ORV::Core::CFormatsDB const* const formats = ORV::Core::CFormatsDB::Get();
    Common::Geo::EGeoreferenceFormat const fallback =
        formats->GetDefaultFormatID(ORV::Core::eIODirectionInput, Common::Geo::EGeoreferenceFormat(0), 0x1);
    EXPECT_EQ(title, "Preferences");
    EXPECT_EQ(shownFormat, formats->GetFormatByID(fallback)->GetName());
    EXPECT_TRUE(scripting);
    EXPECT_TRUE(geoTiff);
    EXPECT_EQ(decimals, 3);

    bool stored = false;
    // Presence is asserted before each value because `stored` and `value` are reused: with a
    // missing key, the check could pass on what the previous read left behind.
    ASSERT_TRUE(HasBoolean(Keys::kCommonPrefScriptingSupport, stored));
    EXPECT_TRUE(stored);
    ASSERT_TRUE(HasBoolean(Keys::kCommonPrefReferenceFormatRegistryOption, stored));
    EXPECT_TRUE(stored);
    int value = 0;
    ASSERT_TRUE(CPreferences::GetInteger(Keys::kCommonPrefDefaultReferenceFormat, value, Group()));
    EXPECT_EQ(value, fallback);
    // The decimals live in the other store, CPSPreferences, under its own default group, unlike
    // the three preferences read above.
    ASSERT_TRUE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, value,
                                           CString(CPSPreferences::kDefaultPreferenceGroup)));
    EXPECT_EQ(value, 3);
    // Pressing OK with nothing changed must raise no message box.
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(PreferencesDialogTest, CancelStoresNothingAndAFormatChosenWithOKGetsTheFirstPriority)
{
    OpenPreferences([](CPreferencesDialog& dialog) {
        dialog.precisionSpinBox->setValue(7);
        dialog.CancelButton->click();
    });
    int value = 0;
    // The registry was empty at the start, so a missing key proves that the 7 typed before Cancel
    // was dropped.
    EXPECT_FALSE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, value,
                                            CString(CPSPreferences::kDefaultPreferenceGroup)));

    QString const tab = ORV::Core::CFormatsDB::Get()->GetFormatByID(Common::Geo::eGeoreferenceFormatMapInfoTAB)->GetName();
    OpenPreferences([&](CPreferencesDialog& dialog) {
        // The row is found by its display name, so the test does not depend on the order of the
        // list.
        dialog.referenceFormatComboBox->setCurrentIndex(dialog.referenceFormatComboBox->findText(tab));
        dialog.checkboxGeotiffDefault->setChecked(false);
        // QSpinBox clamps a value outside its range: 99 becomes the maximum, 15, and that is what
        // OK stores.
        dialog.precisionSpinBox->setValue(99);
        dialog.OKButton->click();
    });
    ASSERT_TRUE(CPreferences::GetInteger(Keys::kCommonPrefDefaultReferenceFormat, value, Group()));
    EXPECT_EQ(value, Common::Geo::eGeoreferenceFormatMapInfoTAB);
    // The chosen format moves to the default-format priority. GeoTIFF, now unticked, drops to the
    // same ordinary priority as the world file, which nobody selected.
    EXPECT_EQ(Priority(Common::Geo::eGeoreferenceFormatMapInfoTAB), ORV::Core::eLoadingPriorityDefaultFormat);
    EXPECT_EQ(Priority(Common::Geo::eGeoreferenceFormatWorldFile), ORV::Core::eLoadingPriorityDefault);
    EXPECT_EQ(Priority(Common::Geo::eGeoreferenceFormatGeoTIFF), ORV::Core::eLoadingPriorityDefault);
    ASSERT_TRUE(CPSPreferences::GetInteger(Common::Photoshop::kPSPrefControlPointDecimals, value,
                                           CString(CPSPreferences::kDefaultPreferenceGroup)));
    EXPECT_EQ(value, 15) << "the spin box keeps its range";

    // Reopened, the dialog shows what was stored; GeoTIFF on again takes priority 2.
    OpenPreferences([&](CPreferencesDialog& dialog) {
        EXPECT_EQ(dialog.referenceFormatComboBox->currentText(), tab);
        EXPECT_FALSE(dialog.checkboxGeotiffDefault->isChecked());
        dialog.checkboxGeotiffDefault->setChecked(true);
        dialog.OKButton->click();
    });
    // GeoTIFF gets its own priority although MapInfo TAB remains the chosen format, and OK applies
    // it to the running database at once.
    EXPECT_EQ(Priority(Common::Geo::eGeoreferenceFormatGeoTIFF), ORV::Core::eLoadingPriorityGeoTIFFFirst);

    // A stored format the list does not offer selects the default one.
    CPreferences::SetInteger(Keys::kCommonPrefDefaultReferenceFormat, 3, Group());
    QString shown;
    OpenPreferences([&](CPreferencesDialog& dialog) {
        shown = dialog.referenceFormatComboBox->currentText();
        dialog.CancelButton->click();
    });
    // A combo box with no current row has an empty text, so any text shows that some row was
    // selected. Which one is not checked here.
    EXPECT_FALSE(shown.isEmpty());
}

TEST_F(PreferencesDialogTest, TurningScriptingOffAsksOnceAndOnlyOKStoresIt)
{
    // No: the box goes back on, nothing is stored.
    bool checkedAfterNo = false;
    OpenPreferences([&](CPreferencesDialog& dialog) {
        // The answer is queued first, because the question is asked from within setChecked. After
        // No, the box is already ticked again when that call returns.
        CResponder::Get().PushResult(CMessageBoxBase::No);
        dialog.checkboxScriptingSupport->setChecked(false);
        checkedAfterNo = dialog.checkboxScriptingSupport->isChecked();
        dialog.CancelButton->click();
    });
    EXPECT_TRUE(checkedAfterNo);
    QStringList boxes = Boxes();
    // Exactly one box: ticking the checkbox again after No must not raise a second message.
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().contains("All scripting support will be disabled next time you restart Photoshop."));
    bool stored = true;
    EXPECT_FALSE(HasBoolean(Keys::kCommonPrefScriptingSupport, stored));

    // Yes, then Cancel: nothing stored, and no later toggle shows a message.
    OpenPreferences([&](CPreferencesDialog& dialog) {
        // The question comes up again in this second dialog, so answering No did not use up the
        // one message per process. Yes does, even though the dialog is then cancelled.
        CResponder::Get().PushResult(CMessageBoxBase::Yes);
        dialog.checkboxScriptingSupport->setChecked(false);
        EXPECT_FALSE(dialog.checkboxScriptingSupport->isChecked());
        dialog.CancelButton->click();
    });
    // This call also empties the log, so the next check covers only the third dialog.
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_FALSE(HasBoolean(Keys::kCommonPrefScriptingSupport, stored));
    OpenPreferences([&](CPreferencesDialog& dialog) {
        // No answer is queued, as no question is expected. After three toggles the box ends
        // unticked, and that last state is what OK stores.
        dialog.checkboxScriptingSupport->setChecked(false);
        dialog.checkboxScriptingSupport->setChecked(true);
        dialog.checkboxScriptingSupport->setChecked(false);
        dialog.OKButton->click();
    });
    EXPECT_TRUE(Boxes().isEmpty()) << "one scripting message per process";
    ASSERT_TRUE(HasBoolean(Keys::kCommonPrefScriptingSupport, stored));
    EXPECT_FALSE(stored);

    // Turning it on again tells once, after a restart of the editor.
    CPreferencesDialog::ResetScriptingMessageForTesting();
    OpenPreferences([&](CPreferencesDialog& dialog) {
        // The form is filled from the stored false, so ticking the box below is a real change.
        EXPECT_FALSE(dialog.checkboxScriptingSupport->isChecked());
        dialog.checkboxScriptingSupport->setChecked(true);
        dialog.OKButton->click();
    });
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("Scripting support will be enabled next time you restart Photoshop."));
    ASSERT_TRUE(HasBoolean(Keys::kCommonPrefScriptingSupport, stored));
    EXPECT_TRUE(stored);
}

TEST_F(PreferencesDialogTest, ResetPurgesTheDontShowChoicesOnlyOnOKAndAtOnce)
{
    CString const dontShow(CPSPreferences::kDontShowPreferenceGroup);
    // A purged key and a key stored as false both read as not silenced.
    auto const silenced = [&] {
        bool value = false;
        return CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, value, dontShow) && value;
    };
    CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, true, dontShow);
    // Cancel has to come first. It leaves the stored choice in place for the second pass, whereas
    // starting with Ok would purge it and leave Cancel nothing to keep.
    for (int const answer : {int(CMessageBoxBase::Cancel), int(CMessageBoxBase::Ok)})
    {
        SCOPED_TRACE(answer);
        OpenPreferences([answer](CPreferencesDialog& dialog) {
            CResponder::Get().PushResult(answer);
            dialog.showWarningButton->click();
            // The dialog itself is cancelled in both passes, so the purge depends only on the
            // answer to the message box.
            dialog.CancelButton->click();
        });
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().contains("All Orvella's warning dialogs that were disabled by checking \"Don't show again\""))
            << boxes.front().toStdString();
        EXPECT_EQ(silenced(), answer == CMessageBoxBase::Cancel);
    }
}

TEST_F(PreferencesDialogTest, TheFormLaysOutItsControlsAsNamed)
{
    // Qt widgets need an application object before they are built, and no launcher call provides
    // one here. Declared first, it also outlives the form.
    Common::GUI::CApplicationWrapper const application;
    CPreferencesDialogBase base;
    EXPECT_EQ(base.objectName(), "CPreferencesDialogBase");
    EXPECT_EQ(base.precisionSpinBox->minimum(), 1);
    EXPECT_EQ(base.precisionSpinBox->maximum(), 15);
    EXPECT_TRUE(base.OKButton->isDefault());
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take Enter in place of OK.
    EXPECT_FALSE(base.showWarningButton->autoDefault());
    EXPECT_EQ(base.findChild<QLabel*>("textLabel2")->text(), "Use GeoTIFF Referencing\nformat for TIFFs (if available)");
    EXPECT_GE(base.width(), 548);
}

// --- The reference-file chooser --------------------------------------------------------------------

TEST_F(PreferencesDialogTest, TheChooserStoresTheNegatedBoxOnOKOnly)
{
    Common::GUI::CApplicationWrapper const application;
    CString const group(CPSPreferences::kDefaultPreferenceGroup);
    // `value` starts as true, so a failed read would also return true; each pass below therefore
    // stores the key before reading it.
    auto const key8 = [&] {
        bool value = true;
        CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat, value, group);
        return value;
    };
    struct Case
    {
        bool ticked;
        bool ok;
        bool stored;
    };
    // Ticked with OK stores false and unticked with OK stores true. Ticked with Cancel ends as
    // true because the seeded value survives; had it been stored, it would be false.
    for (Case const c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}})
    {
        SCOPED_TRACE(std::to_string(c.ticked) + std::to_string(c.ok));
        CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat, true, group);
        // The chooser is never executed as a modal dialog: click() runs the connected slots
        // directly, and result() then holds the outcome.
        ORV::MainPalette::CChooseReferenceFileDialog chooser(nullptr, "resolve ambiguity", true, 0);
        EXPECT_EQ(chooser.objectName(), "resolve ambiguity");
        EXPECT_EQ(chooser.windowTitle(), "Reference File Ambiguity");
        EXPECT_FALSE(chooser.referenceFilesCombobox->isEnabled()) << "the caller enables the list";
        chooser.useDefaultCheckbox->setChecked(c.ticked);
        (c.ok ? chooser.OKButton : chooser.CancelButton)->click();
        EXPECT_EQ(chooser.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(key8(), c.stored);
    }
    // The bare form carries its own object name, while the chooser above takes the name given to
    // its constructor.
    ChooseReferenceFileDialogBase base;
    EXPECT_EQ(base.objectName(), "CChooseReferenceDialogBase");
    EXPECT_NE(base.findChild<QLabel*>("textLabel2"), nullptr);
    EXPECT_NE(base.findChild<QPushButton*>("OKButton"), nullptr);
}

} // namespace
