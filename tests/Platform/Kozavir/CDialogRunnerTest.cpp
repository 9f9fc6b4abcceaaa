/*
 * Checks what happens to modal dialogs when nobody is there to answer them. CDialogRunner passes a
 * dialog to an installed runner, or rejects it at once without showing it and leaves a note.
 * UnattendedDialogWatch collects the shown windows and the notes, so it is created before the
 * dialog is run. The last test takes the same path through a real editor.
 */
#include "Platform/Kozavir/CDataSource.h"
#include "Platform/Kozavir/CDataSourceEditor.h"
#include "Platform/Kozavir/CDialogRunner.h"

#include "tests/Platform/Kozavir/UnattendedDialogWatch.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/Platform/Kozavir/QtWidgetsEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using Kozavir::QtDialogs::CDataSourceEditor;
using Kozavir::QtDialogs::CDialogRunner;

namespace
{
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new KozavirTest::QtWidgetsEnvironment);

// The runner is static state shared by the whole process, so it is cleared before and after each
// test. Clearing it afterwards also drops the lambda that refers to a local variable of a finished
// test.
class CDialogRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { CDialogRunner::SetRunner({}); }
    void TearDown() override { CDialogRunner::SetRunner({}); }
};

TEST_F(CDialogRunnerTest, WithoutARunnerADialogIsAnsweredAtOnceAndNeverShown)
{
    UnattendedDialogWatch const watch;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Any platform dialog"));
    EXPECT_EQ(CDialogRunner::Run(dialog), QDialog::Rejected);
    EXPECT_EQ(CDialogRunner::UnattendedResult(), QDialog::Rejected);
    // The dialog's own result must agree with the returned value, for callers that ask the dialog
    // later.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(watch.Shown().isEmpty()) << watch.Shown().join(", ").toStdString();
    // Fatal because the lines below index the first note.
    ASSERT_EQ(watch.Notes().size(), 1);
    EXPECT_TRUE(watch.Notes()[0].contains(QStringLiteral("\"Any platform dialog\""))) << watch.Notes()[0].toStdString();
    EXPECT_TRUE(watch.Notes()[0].contains(QStringLiteral("unattended"))) << watch.Notes()[0].toStdString();
}

TEST_F(CDialogRunnerTest, AnInstalledRunnerAnswers)
{
    int runs = 0;
    CDialogRunner::SetRunner([&runs](QDialog&) {
        ++runs;
        // The cast makes the lambda return int instead of the enumeration type.
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(CDialogRunner::HasRunner());
    QDialog dialog;
    EXPECT_EQ(CDialogRunner::Run(dialog), QDialog::Accepted);
    EXPECT_EQ(runs, 1);
}

TEST_F(CDialogRunnerTest, TheDataSourceEditorWithoutARunnerChangesNothing)
{
    QTemporaryDir const folder;
    QString const custom = folder.path() + QStringLiteral("/custom.xml");
    Kozavir::DS::CDataSource dataSource;
    dataSource.Load(Kozavir::DS::CDataSource::GetDefaultFolder() + L"/" + Kozavir::DS::CDataSource::kBaseFileName,
                    custom.toStdWString());
    ASSERT_TRUE(dataSource.IsLoaded());
    // Recorded after the load and before the editor runs, so the comparison at the end sees only
    // what the editor did to the file.
    bool const customExisted = QFileInfo::exists(custom);

    UnattendedDialogWatch const watch;
    CDataSourceEditor editor(&dataSource, 0xf3ff, nullptr, "Edit Geodetic Data Source", true, nullptr, nullptr, "", "",
                             0, false);
    EXPECT_EQ(editor.Show(), QDialog::Rejected);
    EXPECT_TRUE(watch.Shown().isEmpty()) << watch.Shown().join(", ").toStdString();
    ASSERT_EQ(watch.Notes().size(), 1);
    // The title given to the constructor must appear in the note, which shows that the note
    // belongs to this editor's dialog.
    EXPECT_TRUE(watch.Notes()[0].contains(QStringLiteral("Edit Geodetic Data Source"))) << watch.Notes()[0].toStdString();
    EXPECT_EQ(QFileInfo::exists(custom), customExisted);
}
} // namespace
