/*
 * Sets up and undoes the process-wide state that the geodetic tests touch: editor suites,
 * preference store, dialog responder, installation prefix, system-scope settings and the
 * platform's data source. The fixture does this around each test, while the environment keeps one
 * application object for the whole run. Tests place files under the temporary prefix through the
 * copy and write helpers, then read stored preferences and the responder's log to see what
 * happened. Much of this state is static, so a derived fixture that overrides SetUp has to call
 * this one first, or its own changes are reset again.
 */
#pragma once

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Photoshop/CInstallation.h"
#include "Common/Code/Photoshop/CPSShowPreferenceStore.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BDataManager.h"
#include "Platform/RezIvur/BLogger.h"
#include "tests/Host/HostTempFolder.h"

#include <QDialog>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

// One Qt application for the program.
class GeoApplicationEnvironment : public testing::Environment
{
public:
    // GoogleTest calls this before the first test; Qt needs an application object before any
    // widget or dialog is created.
    void SetUp() override { m_application = std::make_unique<Common::GUI::CApplication>(); }
    // Destroyed here and not with the environment, which GoogleTest deletes only when the program
    // exits.
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<Common::GUI::CApplication> m_application;
};

// A fresh editor with its preferences, an installation under a temporary prefix holding the shipped
// data-source files, installation settings in the same folder, and a platform without a data source.
class GeoPlatformFixture : public testing::Test
{
protected:
    using CGeoBaseCommon = Common::Geo::CGeoBaseCommon;

    // GoogleTest makes a new fixture object for each test, so engine and folder are new here. The
    // suites come from this engine and are acquired first; the data folder is created last, when
    // the prefix is in place.
    void SetUp() override
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        Common::Photoshop::CPSShowPreferenceStore::Install();
        Common::GUI::CResponder::Get().Reset();
        // The address of a member is handed over, so the string outlives this method; TearDown
        // passes nullptr before the member is destroyed.
        m_prefix = Common::CString(QString::fromStdString(folder.Path()));
        Common::CInstallation::SetInstallPrefix(&m_prefix);
        // setPath affects only QSettings objects created afterwards, so it has to precede the
        // clearing below.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           QString::fromStdString(folder.File("settings")));
        ClearInstallationSettings();
        ResetPlatform();
        std::filesystem::create_directories(DataFolder());
    }

    // Undoes SetUp while engine, folder and prefix still exist, since members are destroyed after
    // TearDown. The suites were acquired first and are released last.
    void TearDown() override
    {
        ResetPlatform();
        ClearInstallationSettings();
        Common::CInstallation::SetInstallPrefix(nullptr);
        Common::GUI::CResponder::Get().Reset();
        Common::Photoshop::CPSShowPreferenceStore::Uninstall();
        Common::Photoshop::CPSSuites::Release();
    }

    // Run before and after each test. The run afterwards also drops a fake candidate provider that
    // captured the fixture, which would otherwise keep a pointer to a destroyed object.
    static void ResetPlatform()
    {
        CGeoBaseCommon::RUVShutdown();
        // The cached latitude and longitude system has to go together with the data source, or the
        // next test would get the one from this test.
        CGeoBaseCommon::s_pLatLong.reset();
        CGeoBaseCommon::ResetSessionNoticesForTesting();
        RezIvur::BCoordTransform::SetCandidateProviderForTesting({});
        RezIvur::BCoordTransform::ClearHistory();
    }

    static void ClearInstallationSettings()
    {
        QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, Common::kCompanyName(),
                           Common::kProductName());
        settings.clear();
        // Writes the change out at once, so that a QSettings object created later reads the new
        // state.
        settings.sync();
    }

    // Uses the same scope, company and product names as ClearInstallationSettings, so a value set
    // here is gone before the next test.
    static void SetInstallationSetting(QString const& key, QString const& value)
    {
        QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, Common::kCompanyName(),
                           Common::kProductName());
        settings.setValue(key, value);
        settings.sync();
    }

    std::string DataFolder() const { return CGeoBaseCommon::GetDefaultAuxDataLocation().toStdString(); }

    // The shipped base file at the default place.
    void InstallDefaultBase() const
    {
        // Without overwrite_existing, copy_file throws if the target is there, so a second call in
        // one test would fail.
        std::filesystem::copy_file(RezIvur::BDataManager::GetDefaultBaseDataSourceFile().ToUtf8(),
                                   CGeoBaseCommon::GetDefaultBaseDataSourceFilePath().toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // A copy of the shipped base file elsewhere.
    std::string CopyOfBase(char const* name) const
    {
        std::string const path = folder.File(name);
        std::filesystem::copy_file(RezIvur::BDataManager::GetDefaultBaseDataSourceFile().ToUtf8(), path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    std::string WriteFile(std::string const& path, std::string const& text) const
    {
        // Binary mode keeps line ends as given. The temporary stream is destroyed at the end of
        // this statement, so the file is flushed and closed before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static Common::CString Stored(Common::Preferences::ECommonPreferenceKey key)
    {
        // If GetString leaves the value untouched, the caller gets this default-constructed
        // string.
        Common::CString value;
        Common::Preferences::CPreferences::GetString(
            key, value, Common::Preferences::CPreferences::kDefaultPreferenceGroup);
        return value;
    }

    static void Store(Common::Preferences::ECommonPreferenceKey key, std::string const& value)
    {
        Common::Preferences::CPreferences::SetString(
            key, Common::CString(QString::fromStdString(value)),
            Common::Preferences::CPreferences::kDefaultPreferenceGroup);
    }

    // Whether the responder's log shows the text (line wrapping of message boxes ignored).
    static bool LogShows(QString const& text)
    {
        // Both sides have runs of white space reduced to one blank, so "No datum", a line break
        // and "shifts" matches "No datum shifts". Joining the entries also lets a text match
        // across two of them.
        QString const log = Common::GUI::CResponder::Get().Log().join(QLatin1Char(' ')).simplified();
        return log.contains(text.simplified());
    }

    // Counts occurrences of the text, not boxes, and adds up over the test until the log is taken
    // or reset.
    static int LogCount(QString const& text)
    {
        QString const log = Common::GUI::CResponder::Get().Log().join(QLatin1Char(' ')).simplified();
        return static_cast<int>(log.count(text.simplified()));
    }

    Host::CHostEditor engine;
    HostTempFolder folder;
    Common::CString m_prefix;
};
