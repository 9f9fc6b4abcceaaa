/*
 * Checks how message boxes keep a user's choice not to see them again. The fixture installs a
 * counting store, the boxes save and look up their flag in it under a key, and the tests then read
 * the store directly. Where a box must be answered, an action queued on the responder before
 * exec() finds the dialog's widgets and clicks them. The flag is stored inverted: a show
 * preference of false becomes a stored true.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "Common/Code/GUI/CPSMessageBox.h"
#include "Common/Code/GUI/CPSSafeMessageBox.h"
#include "GuiTestSupport.h"

namespace
{
using Common::CString;
using Common::GUI::CMessageBox;
using Common::GUI::CResponder;
using Common::GUI::CShowPreferenceStore;
using Common::Photoshop::CPSMessageBox;
using Common::Photoshop::CPSSafeMessageBox;
using Kind = CShowPreferenceStore::EKeyKind;

constexpr int kRevealAllKey = 13;

// Counts the writes that reach the store.
class CountingStore : public Common::GUI::CMemoryShowPreferenceStore
{
public:
    void SetBoolean(EKeyKind kind, int key, bool value, CString const& group) override
    {
        ++writes;
        CMemoryShowPreferenceStore::SetBoolean(kind, key, value, group);
    }
    int writes = 0;
};

class PSMessageBoxTest : public GuiTest::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // This must follow the base SetUp, which installs its own store; in the other order the
        // boxes would write there and the count would stay at 0.
        CShowPreferenceStore::Install(&counting);
    }
    bool DontShowFlag(int key, bool& value) const
    {
        return counting.GetBoolean(Kind::eHost, key, value, CShowPreferenceStore::kDontShowPreferenceGroup());
    }

    CountingStore counting;
};

TEST_F(PSMessageBoxTest, BoxWithoutKeyAlwaysShowsAndNeverWrites)
{
    CResponder::Get().PushAction(
        [](QDialog& dialog)
        {
            EXPECT_EQ(nullptr, dialog.findChild<QCheckBox*>());
            dialog.findChild<QPushButton*>("button1")->click();
        });
    CPSMessageBox box("Orvella", "No choice kept", CMessageBoxBase::Warning, CMessageBox::Ok, 0, 0);
    EXPECT_FALSE(box.HasShowPreference());
    EXPECT_TRUE(box.GetShowPreference());
    // Without a key there is nowhere to keep the choice, so this call must leave the store
    // untouched, as the count of 0 below shows.
    box.SaveShowPreference(false);
    EXPECT_EQ(CMessageBox::Ok, box.exec());
    EXPECT_EQ(0, counting.writes);
}

TEST_F(PSMessageBoxTest, ChoiceIsKeptInvertedInTheDontShowGroupUntilPurged)
{
    {
        CPSMessageBox box("Orvella", "Reveal all", CMessageBoxBase::Warning, CMessageBox::Ok, 0, 0,
                          kRevealAllKey, CMessageBox::kDontShowDefaultMessage());
        EXPECT_TRUE(box.GetShowPreference());
        box.SaveShowPreference(false);
    }
    bool flag = false;
    ASSERT_TRUE(DontShowFlag(kRevealAllKey, flag));
    EXPECT_TRUE(flag);
    bool common = false;
    // A false return means no entry was found, so the choice did not also land under the common
    // kind.
    EXPECT_FALSE(counting.GetBoolean(Kind::eCommon, kRevealAllKey, common,
                                     CShowPreferenceStore::kDefaultPreferenceGroup()));

    CPSMessageBox again("Orvella", "Reveal all", CMessageBoxBase::Warning, CMessageBox::Ok, 0, 0,
                        kRevealAllKey, CMessageBox::kDontShowDefaultMessage());
    EXPECT_FALSE(again.GetShowPreference());
    // No action is queued here: a silenced box returns its default button by itself and leaves no
    // shown line in the log.
    EXPECT_EQ(CMessageBox::Ok, again.exec());
    EXPECT_TRUE(ShownLines().isEmpty());

    counting.Purge(CShowPreferenceStore::kDontShowPreferenceGroup());
    // The same object sees the purge, so the preference is looked up again and not kept from
    // construction.
    EXPECT_TRUE(again.GetShowPreference());
}

TEST_F(PSMessageBoxTest, TickedSafeBoxStoresTheHostKey)
{
    CResponder::Get().PushAction(
        [](QDialog& dialog)
        {
            auto* const checkBox = dialog.findChild<QCheckBox*>();
            ASSERT_NE(nullptr, checkBox);
            EXPECT_EQ(QStringLiteral("Don't show this tip again"), checkBox->text());
            checkBox->setChecked(true);
            dialog.findChild<QPushButton*>("button1")->click();
        });
    CPSSafeMessageBox box("Orvella", "Trim warning", CMessageBoxBase::Warning, CMessageBox::Yes,
                          CMessageBox::No, 0, 12, CMessageBox::kTipMessage());
    EXPECT_EQ(CMessageBox::Yes, box.exec());
    EXPECT_FALSE(box.OwnsApplication());
    bool flag = false;
    ASSERT_TRUE(DontShowFlag(12, flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(1, counting.writes);
}

} // namespace
