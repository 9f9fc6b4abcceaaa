/*
 * Checks that the generic store used by message boxes writes to the editor's preference registry
 * once the Photoshop implementation is installed. Choices go in through CShowPreferenceStore or a
 * checker box and are read back through the preference classes, which confirms the key, the group
 * and the sense of the flag.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/GUI/CPSPreferenceCheckerBox.h"
#include "Common/Code/GUI/CShowPreferenceStore.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPSShowPreferenceStore.h"
#include "Common/Code/Photoshop/CPreferences.h"

namespace
{

using Common::GUI::CShowPreferenceStore;
using Common::Photoshop::CPSPreferences;
using Common::Photoshop::CPSShowPreferenceStore;
using Common::Preferences::CPreferences;

// The message boxes' don't-show choices land in the editor's registry once the store is installed.
class PSShowPreferenceStoreTest : public PhotoshopSuitesFixture
{
protected:
    // The base fixture goes first, so the store is installed on a running editor; TearDown undoes
    // both in reverse order.
    void SetUp() override
    {
        PhotoshopSuitesFixture::SetUp();
        CPSShowPreferenceStore::Install();
    }
    void TearDown() override
    {
        CPSShowPreferenceStore::Uninstall();
        PhotoshopSuitesFixture::TearDown();
    }
};

// Number 21 is used for both kinds on purpose. Only the key kind and the group keep the two
// choices apart.
TEST_F(PSShowPreferenceStoreTest, ChoicesOfBothNumberingsGoToTheirOwnKeys)
{
    CShowPreferenceStore& store = CShowPreferenceStore::Get();
    store.SetBoolean(CShowPreferenceStore::EKeyKind::eCommon, 21, true, CShowPreferenceStore::kDefaultPreferenceGroup());
    store.SetBoolean(CShowPreferenceStore::EKeyKind::eHost, 21, false, CShowPreferenceStore::kDontShowPreferenceGroup());

    bool value = false;
    EXPECT_TRUE(CPreferences::GetBoolean(Common::Preferences::kCommonPrefDontShowTransformSetUpMessage, value,
                                         CPreferences::kDefaultPreferenceGroup));
    EXPECT_TRUE(value);
    // The common choice is stored under 21 + 0x2000 = 0x2015.
    EXPECT_TRUE(engine.Registry().Get(CPSPreferences::kDefaultPreferenceGroup)->Has(21 + 0x2000));
    EXPECT_TRUE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowCoordSysDialogMessage, value,
                                           CPSPreferences::kDontShowPreferenceGroup));
    // The variable was true from the first read, so false here proves that a stored false was
    // found and written.
    EXPECT_FALSE(value);
}

TEST_F(PSShowPreferenceStoreTest, AHostBoxSilencedByTheUserShowsAgainAfterThePurge)
{
    Common::Photoshop::CPSPreferenceCheckerBox box(Common::Photoshop::kPSPrefDontShowTrimWarning, "Don't show this message again");
    // With nothing stored, a box is shown.
    EXPECT_TRUE(box.GetShowPreference());
    // The sense is reversed on storage: show = false is kept as don't show = true.
    box.SaveShowPreference(false);
    EXPECT_FALSE(box.GetShowPreference());
    bool stored = false;
    EXPECT_TRUE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefDontShowTrimWarning, stored,
                                           CPSPreferences::kDontShowPreferenceGroup));
    EXPECT_TRUE(stored);

    CShowPreferenceStore::Get().Purge(CShowPreferenceStore::kDontShowPreferenceGroup());
    EXPECT_TRUE(box.GetShowPreference());
    EXPECT_FALSE(engine.Registry().Get(CPSPreferences::kDontShowPreferenceGroup));
}

} // namespace
