/*
 * Exercises how the data source files of the coordinate system repository are chosen, loaded,
 * stored in the preferences and edited, along with the start-up log and a wait window. The
 * requested, stored and default paths form an ordered list of candidate pairs; loading falls back
 * along it, stores the pair that worked and reports a failed request by exception. The repository,
 * the preferences and the dialog responder are reached through global access, so some tests
 * destroy the repository between steps. Replies to dialogs are queued in the responder before the
 * dialog opens.
 */
#include "GeoPlatformFixture.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Geo/ShowLoadDelayDialog.h"
#include "Platform/Kozavir/CDataSourceEditor.h"
#include "Platform/RezIvur/BCoordSysRepositoryException.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Common::CException;
using Common::CString;
using Common::Preferences::kCommonPrefBaseDataSourcePath;
using Common::Preferences::kCommonPrefCustomDataSourcePath;
using Pair = Common::Geo::CGeoBaseCommon::DataSourcePair;

::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GeoApplicationEnvironment);

// Adds path helpers to the platform fixture. The default paths are asked for on each call and not
// kept, because a test may change the installation settings that decide them.
class GeoDataSourceTest : public GeoPlatformFixture
{
protected:
    CString DefaultBase() const { return CGeoBaseCommon::GetDefaultBaseDataSourceFilePath(); }
    CString DefaultCustom() const { return CGeoBaseCommon::GetDefaultCustomDataSourceFilePath(); }
    // Path expected for a new custom file once customsystems.xml exists: the auxiliary data
    // folder, with 0 added to the name.
    CString FreshCustom() const
    {
        return CString(CGeoBaseCommon::GetDefaultAuxDataLocation() + QStringLiteral("/customsystems0.xml"));
    }
    static CString Q(std::string const& path) { return CString(QString::fromStdString(path)); }
    // Writes a file that exists but cannot be loaded, so that a test can cover a bad file as well
    // as a missing one.
    std::string NotADataSource(char const* name) const
    {
        return WriteFile(folder.File(name), "not a data source");
    }

    // Returns the text of the CException thrown by the work, or an empty string if nothing was
    // thrown, so comparing with an expected message also proves that the exception came.
    // Exceptions of other types are not caught here.
    static QString MessageOf(std::function<void()> const& work)
    {
        try
        {
            work();
        }
        catch (CException const& error)
        {
            return error.GetString();
        }
        return QString();
    }
};

TEST_F(GeoDataSourceTest, DefaultFilesComeFromTheInstallationOrItsSettings)
{
    EXPECT_EQ(QString::fromStdString(DataFolder() + "/halvoren.xml"), QString(DefaultBase()));
    EXPECT_EQ(QString::fromStdString(DataFolder() + "/customsystems.xml"), QString(DefaultCustom()));
    // A setting replaces the full path, file name included, and not just the folder.
    SetInstallationSetting(QStringLiteral("BaseDataSourcePath"), QStringLiteral("/elsewhere/base.xml"));
    SetInstallationSetting(QStringLiteral("CustomDataPath"), QString());
    EXPECT_EQ(QStringLiteral("/elsewhere/base.xml"), QString(DefaultBase()));
    EXPECT_TRUE(DefaultCustom().isEmpty()) << "an empty setting still replaces the default";
}

TEST_F(GeoDataSourceTest, CandidateTable)
{
    // Nothing stored, no default custom file yet: the fresh custom path is the default one itself.
    EXPECT_EQ((std::vector<Pair>{{DefaultBase(), DefaultCustom()}}),
              CGeoBaseCommon::GetDataSourceCandidates({}, {}));

    // The default custom file exists: the fresh one is beside it.
    WriteFile(DefaultCustom().toStdString(), "");
    // The default custom file is empty, yet it stays listed ahead of the fresh one: listing looks
    // at whether the file exists, not at whether it can be loaded.
    EXPECT_EQ((std::vector<Pair>{{DefaultBase(), DefaultCustom()}, {DefaultBase(), FreshCustom()}}),
              CGeoBaseCommon::GetDataSourceCandidates({}, {}));

    // A stored pair equal to the default pair is listed once.
    Store(kCommonPrefBaseDataSourcePath, DefaultBase().toStdString());
    Store(kCommonPrefCustomDataSourcePath, DefaultCustom().toStdString());
    EXPECT_EQ((std::vector<Pair>{{DefaultBase(), DefaultCustom()}, {DefaultBase(), FreshCustom()}}),
              CGeoBaseCommon::GetDataSourceCandidates({}, {}));

    // Another stored pair, and a requested base: the request takes the stored custom file.
    Store(kCommonPrefBaseDataSourcePath, "/stored/base.xml");
    Store(kCommonPrefCustomDataSourcePath, "/stored/custom.xml");
    // The order is the request, the stored pair, the default pair, and last the default base with
    // a fresh custom file. Loading falls back in this order, so a change here changes which files
    // a user ends up with.
    EXPECT_EQ((std::vector<Pair>{{CString("/chosen.xml"), CString("/stored/custom.xml")},
                                 {CString("/stored/base.xml"), CString("/stored/custom.xml")},
                                 {DefaultBase(), DefaultCustom()},
                                 {DefaultBase(), FreshCustom()}}),
              CGeoBaseCommon::GetDataSourceCandidates(CString("/chosen.xml"), {}));

    // Half a stored pair is not a candidate; its half still resolves the request.
    Store(kCommonPrefCustomDataSourcePath, "");
    // The empty request takes the stored base and, as no custom path is stored, the default custom
    // file. That makes the first pair.
    EXPECT_EQ((std::vector<Pair>{{CString("/stored/base.xml"), DefaultCustom()},
                                 {DefaultBase(), DefaultCustom()},
                                 {DefaultBase(), FreshCustom()}}),
              CGeoBaseCommon::GetDataSourceCandidates({}, {}));
}

TEST_F(GeoDataSourceTest, StartUpFallsBackSilentlyAndStoresThePairLoaded)
{
    InstallDefaultBase();
    NotADataSource("unused");
    WriteFile(DefaultCustom().toStdString(), "not a data source");
    // Only the base is stored, so the first candidate is this path with the default custom file.
    Store(kCommonPrefBaseDataSourcePath, "/kept/base.xml");
    EXPECT_TRUE(CGeoBaseCommon::GetCurrentBaseDataSourceFilePath().isEmpty()) << "nothing loaded yet";

    // Two pairs fail before one loads: the stored base does not exist, and the default pair has
    // the unusable custom file written above. The default base with the fresh custom file
    // succeeds. Nothing was requested by the caller, so the failures are not reported.
    EXPECT_NO_THROW(CGeoBaseCommon::LoadDataSource({}, {}));
    EXPECT_TRUE(RezIvur::BCoordSysRepository::Instance()->IsLoaded());
    // The keys now name the pair that loaded, and the stored /kept/base.xml has been replaced.
    EXPECT_EQ(QString(DefaultBase()), QString(Stored(kCommonPrefBaseDataSourcePath)));
    EXPECT_EQ(QString(FreshCustom()), QString(Stored(kCommonPrefCustomDataSourcePath)));
    EXPECT_EQ(QString(FreshCustom()), QString(CGeoBaseCommon::GetCurrentCustomDataSourceFilePath()));
}

TEST_F(GeoDataSourceTest, TheLoadedPairIsNotLoadedAgain)
{
    InstallDefaultBase();
    CGeoBaseCommon::LoadDataSource({}, {});
    // The request names only the base. The custom path is filled in from the preferences, which
    // gives the very pair that is loaded.
    EXPECT_EQ(QStringLiteral("The specified datasource is currently loaded."),
              MessageOf([&] { CGeoBaseCommon::LoadDataSource(DefaultBase(), {}); }));
    EXPECT_EQ(QStringLiteral("The specified datasource is currently loaded."),
              MessageOf([] { CGeoBaseCommon::LoadDataSource({}, {}); }));

    // With nothing loaded the same request loads.
    RezIvur::BCoordSysRepository::DestroyInstance();
    EXPECT_NO_THROW(CGeoBaseCommon::LoadDataSource(DefaultBase(), {}));
    EXPECT_TRUE(RezIvur::BCoordSysRepository::Instance()->IsLoaded());
}

TEST_F(GeoDataSourceTest, FailedRequestsAreReportedAfterTheFallbackLoaded)
{
    InstallDefaultBase();
    std::string const storedBase = CopyOfBase("stored.xml");
    // This file is named but not written: a custom file that does not exist yet does not keep the
    // pair from loading.
    std::string const storedCustom = folder.File("stored-custom.xml");
    Store(kCommonPrefBaseDataSourcePath, storedBase);
    Store(kCommonPrefCustomDataSourcePath, storedCustom);
    std::string const bad = NotADataSource("bad.xml");
    std::string const missing = folder.File("missing.xml");
    // Takes the platform's own message from a fresh exception, so the test does not depend on its
    // wording.
    QString const platformMessage =
        QString::fromStdWString(RezIvur::BCoordSysRepositoryException(L"", L"").GetMessage().ToWString());

    struct Case
    {
        std::string base;
        std::string custom;
        QString report;
    };
    // An empty string means that the caller left this path open. The first row requests only a
    // base, and the report names the stored custom file that was filled in. The last row requests
    // only a custom file, and the report then leaves out the base, which was not the caller's
    // choice.
    Case const cases[] = {
        {bad, "",
         QStringLiteral("Failed to load base data source from:\n%1\n and custom data source from:\n%2.")
             .arg(Q(bad), Q(storedCustom))},
        {missing, bad,
         QStringLiteral("Failed to load base data source from:\n%1\n and custom data source from:\n%2.")
             .arg(Q(missing), Q(bad))},
        {"", bad, QStringLiteral("Failed to load custom data source from:\n%1.").arg(Q(bad))},
    };
    for (Case const& c : cases)
    {
        // Each row has to start with nothing loaded. Otherwise the pair loaded by the row before
        // would still be in place, and the check of IsLoaded would prove nothing about the
        // fallback.
        RezIvur::BCoordSysRepository::DestroyInstance();
        QString const message = MessageOf([&] { CGeoBaseCommon::LoadDataSource(Q(c.base), Q(c.custom)); });
        // The report and the platform message are checked separately, as the beginning and the end
        // of one text joined by a line break.
        EXPECT_TRUE(message.startsWith(c.report + QLatin1Char('\n'))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(platformMessage)) << message.toStdString();
        // The stored pair is loaded and stored again.
        EXPECT_TRUE(RezIvur::BCoordSysRepository::Instance()->IsLoaded());
        EXPECT_EQ(QString::fromStdString(storedBase), QString(Stored(kCommonPrefBaseDataSourcePath)));
        EXPECT_EQ(QString::fromStdString(storedCustom), QString(Stored(kCommonPrefCustomDataSourcePath)));
    }
}

TEST_F(GeoDataSourceTest, EveryCandidateFailingKeepsTheStoredKeys)
{
    // No default base is installed in this test, so the stored pair and the default pairs all
    // fail.
    Store(kCommonPrefBaseDataSourcePath, "/kept/base.xml");
    Store(kCommonPrefCustomDataSourcePath, "/kept/custom.xml");
    // The message names the default pair, although the stored pair was tried as well.
    QString const expected =
        QStringLiteral("Failed to load default base data source from:\n%1\n and custom data "
                       "source from:\n %2.\n You may have to reinstall %3.\n")
            .arg(DefaultBase(), DefaultCustom(), Common::kProductName());
    EXPECT_EQ(expected, MessageOf([] { CGeoBaseCommon::LoadDataSource({}, {}); }));
    // The keys are written only after a pair has loaded, so a complete failure leaves the user's
    // choice in place.
    EXPECT_EQ(QStringLiteral("/kept/base.xml"), QString(Stored(kCommonPrefBaseDataSourcePath)));
    EXPECT_EQ(QStringLiteral("/kept/custom.xml"), QString(Stored(kCommonPrefCustomDataSourcePath)));
    EXPECT_FALSE(RezIvur::BCoordSysRepository::Instance()->IsLoaded());
}

TEST_F(GeoDataSourceTest, LoadDialogLoadsTheChosenBaseAndShowsItsErrors)
{
    InstallDefaultBase();
    // The responder answers dialogs from a queue, so each reply is pushed before the call that
    // opens the dialog.
    Common::GUI::CResponder& responder = Common::GUI::CResponder::Get();

    responder.PushFileName(QString()); // cancelled
    CGeoBaseCommon::OpenDataSourceLoadDialog();
    EXPECT_FALSE(RezIvur::BCoordSysRepository::Instance()->IsLoaded());

    std::string const chosen = CopyOfBase("chosen.xml");
    responder.PushFileName(QString::fromStdString(chosen));
    CGeoBaseCommon::OpenDataSourceLoadDialog();
    // The dialog asks for the base file alone, so the check looks at the base path.
    EXPECT_EQ(QString::fromStdString(chosen), QString(CGeoBaseCommon::GetCurrentBaseDataSourceFilePath()));

    // The same file again: the error is shown, not thrown.
    responder.TakeLog();
    responder.PushFileName(QString::fromStdString(chosen));
    EXPECT_NO_THROW(CGeoBaseCommon::OpenDataSourceLoadDialog());
    EXPECT_TRUE(LogShows(QStringLiteral("The specified datasource is currently loaded.")))
        << responder.Log().join('\n').toStdString();
}

TEST_F(GeoDataSourceTest, EditDialogRunsTheEditorOnTheLoadedDataSource)
{
    Common::GUI::CResponder& responder = Common::GUI::CResponder::Get();
    CGeoBaseCommon::OpenDataSourceEditDialog();
    EXPECT_TRUE(responder.Log().isEmpty()) << "nothing loaded: nothing shown";

    InstallDefaultBase();
    CGeoBaseCommon::LoadDataSource({}, {});
    // Gives the editor an entry that the test can find by its code and remove.
    Kozavir::DS::CSystemEntry custom;
    custom.code = L"My_system";
    custom.name = L"My system";
    custom.authority = L"EPSG";
    custom.authorityCode = L"32633";
    custom.custom = true;
    RezIvur::BCoordSysRepository::Instance()->GetDSInstance().AddCustomSystem(custom);

    // Filled in by the action below while the dialog is open, so it has to outlive the call that
    // opens the editor.
    int rows = 0;
    responder.PushAction(
        [&rows](QDialog& dialog)
        {
            auto* const list =
                dialog.findChild<QListWidget*>(Kozavir::QtDialogs::CDataSourceEditor::kListName);
            // Inside the lambda this returns only from the lambda, and the test goes on. The row
            // count then stays 0, so the check after the dialog fails as well.
            ASSERT_NE(nullptr, list);
            rows = list->count();
            // The entry is found by its code and not by position, so the order of the list does
            // not matter. It has to be the current row before the remove button is clicked.
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().contains(QStringLiteral("My_system")))
                    list->setCurrentRow(i);
            dialog.findChild<QPushButton*>(Kozavir::QtDialogs::CDataSourceEditor::kRemoveButtonName)->click();
            dialog.accept();
        });
    CGeoBaseCommon::OpenDataSourceEditDialog();
    EXPECT_TRUE(LogShows(QStringLiteral("\"Edit Geodetic Data Source\"")));
    // The list also holds the systems that come with the data source, not just the custom one
    // added here.
    EXPECT_GT(rows, 200);
    // The removal must have reached the loaded data source itself and not only the list in the
    // dialog.
    EXPECT_EQ(nullptr, RezIvur::BCoordSysRepository::Instance()->GetDSInstance().FindSystem(
                           Kozavir::CIdentifier(L"GC", L"My_system")));
}

TEST_F(GeoDataSourceTest, StartUpOpensTheLogWithoutFollowingAPlantedLink)
{
    // With the level at 3, the line written further down with level 2 gets into the log.
    Common::Preferences::CPreferences::SetInteger(Common::Preferences::kCommonPrefCoordinateKitLogLevel, 3,
                                                  Common::Preferences::CPreferences::kDefaultPreferenceGroup);
    // The log lies one folder above the data folder.
    std::string const log = DataFolder() + "/../log.txt";
    std::string const victim = WriteFile(folder.File("victim.txt"), "precious");
    ASSERT_EQ(0, ::symlink(victim.c_str(), log.c_str()));
    CGeoBaseCommon::RUVInit();
    // The log must stay closed here. Opening it through the link would empty the file that the
    // link points to, so that file is read back to show that its text is still there.
    EXPECT_FALSE(RezIvur::BLogger::Instance()->IsOpen());
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ("precious", text);
    // Start-up carries on without the log and still sets the data path.
    EXPECT_EQ(QString(CGeoBaseCommon::GetDefaultAuxDataLocation()),
              QString::fromStdWString(RezIvur::BDataManager::GetAuxDataPath().ToWString()));

    // A plain file is emptied and written.
    ::unlink(log.c_str());
    WriteFile(log, "old line\n");
    // The log is opened during start-up, so it takes a shutdown and a new start to try the plain
    // file.
    CGeoBaseCommon::RUVShutdown();
    CGeoBaseCommon::RUVInit();
    ASSERT_TRUE(RezIvur::BLogger::Instance()->IsOpen());
    RezIvur::BLogger::Instance()->WriteLine(2, "%s", "new line");
    // Shuts down before reading, so that the line cannot still be waiting in a buffer.
    CGeoBaseCommon::RUVShutdown();
    std::ifstream written(log);
    std::string first;
    std::getline(written, first);
    // The new line has to be the first one, which shows that "old line" was removed and not
    // appended to.
    EXPECT_NE(std::string::npos, first.find("[2] new line")) << first;
}
TEST_F(GeoDataSourceTest, WaitWindowShowsItsTextAndReturnsAtOnce)
{
    // The test takes ownership of the returned dialog, so it is deleted even when an ASSERT leaves
    // early.
    std::unique_ptr<QDialog> const wait(Common::Geo::ShowLoadDelayDialog(nullptr, CString("Loading")));
    ASSERT_NE(nullptr, wait);
    EXPECT_TRUE(wait->isVisible());
    // A modal window would block the caller's other windows while the loading it announces goes
    // on.
    EXPECT_FALSE(wait->isModal());
    EXPECT_TRUE(wait->windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_NE(nullptr, wait->findChild<QLabel*>());
    // The text is padded with five spaces on each side, which gives the frameless window its
    // margin.
    EXPECT_EQ(QStringLiteral("     Loading     "), wait->findChild<QLabel*>()->text());
}
} // namespace
