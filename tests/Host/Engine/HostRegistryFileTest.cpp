/*
 * Checks how descriptors registered under a key reach the settings file and come back in a later
 * session. Register and Erase go through the registry suite of a CHostEditor, and that same call
 * saves persistent entries, so its result also carries a failed save. UseSettingsFolder comes
 * first in each editor, since it names the folder and reads the file already there. The tests then
 * look at the outcome from outside: through a second editor, through CRegistryFile::Load, or
 * through the file's inode.
 */
#include "HostTempFolder.h"

#include "Host/Engine/CDescriptorCodec.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CList.h"
#include "Host/Engine/CReference.h"
#include "Host/Engine/CRegistryFile.h"
#include "Platform/Photoshop/PIDescriptorRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace
{

using Host::CDescriptor;
using Host::CHostEditor;
using Host::CHostEngine;
using Host::CRegistryFile;
using Host::CValue;

// Builds the same descriptor on each call, so a test can compare what it read back with a fresh
// one. The values are picked to show losses on the way: a negative number, one too large for 16
// bits, text beyond ASCII and a nested object.
CDescriptor Preferences()
{
    CDescriptor point;
    point.Put('HlPX', CValue::Integer(-3));
    point.Put('HlPY', CValue::Integer(70000));
    CDescriptor d;
    d.Put(15, CValue::Boolean(true));
    // The literal is split after \xA9 because a hex escape takes as many hex digits as follow, and
    // the f of the next letters would become part of it.
    d.Put(0x2000 + 9, CValue::Text("/data/r\xC3\xA9" "f\xC3\xA9rences"));
    // 0.1 has no exact binary form, so equality after a round trip holds only if the stored value
    // keeps its full precision.
    d.Put(46, CValue::Float(0.1));
    d.Put(2, CValue::Object('HlPt', point));
    return d;
}

// Registers through the suite, as the product does.
PIResult Register(CHostEngine& engine, char const* key, CDescriptor const& descriptor, bool persistent)
{
    auto const* registry = static_cast<PIDescriptorRegistrySuite1 const*>(
        engine.FindSuite(kPIDescriptorRegistrySuite, kPIDescriptorRegistrySuiteVersion));
    _ADsc* const handle = engine.NewDescriptor(descriptor);
    PIResult const result = registry->Register(key, handle, persistent ? 1 : 0);
    // The handle goes away whatever Register answered, so an entry that is read later must not
    // depend on it.
    engine.FreeDescriptor(handle);
    return result;
}

PIResult Erase(CHostEngine& engine, char const* key)
{
    auto const* registry = static_cast<PIDescriptorRegistrySuite1 const*>(
        engine.FindSuite(kPIDescriptorRegistrySuite, kPIDescriptorRegistrySuiteVersion));
    return registry->Erase(key);
}

TEST(HostRegistryFileTest, EncodedEntriesDecodeAndEveryCutOrChangedLengthIsRefused)
{
    // The second entry has an empty key and an empty descriptor, the smallest entry there can be;
    // it must still count as one, which gives the 2 below.
    CRegistryFile::Entries const entries = {{"ORVPrefs2.0", Preferences()}, {"", CDescriptor{}}};
    std::vector<char> const bytes = CRegistryFile::Encode(entries);
    auto const decoded = CRegistryFile::Decode(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(2u, decoded->size());
    EXPECT_EQ("ORVPrefs2.0", (*decoded)[0].first);
    EXPECT_EQ(Preferences(), (*decoded)[0].second);

    // Each proper prefix is tried, from no bytes at all up to one byte short of the whole, so a
    // decoder that accepts a partial entry or drops the last one fails here.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(CRegistryFile::Decode(bytes.data(), size)) << "cut at " << size;
    std::vector<char> longer = bytes;
    longer.push_back('\0');
    EXPECT_FALSE(CRegistryFile::Decode(longer.data(), longer.size())) << "trailing bytes";
    std::vector<char> hugeKey = bytes;
    hugeKey[15] = '\x7F'; // first key length: far past the data
    EXPECT_FALSE(CRegistryFile::Decode(hugeKey.data(), hugeKey.size()));
}

TEST(HostRegistryFileTest, PersistentEntriesSurviveARestartAndOthersDoNot)
{
    HostTempFolder folder;
    std::string const settings = folder.File("settings"); // made on the first save
    {
        // The inner scope ends this editor before the next one opens the same folder, which is
        // what stands for the restart.
        CHostEditor engine;
        ASSERT_TRUE(engine.UseSettingsFolder(settings));
        EXPECT_EQ(0, Register(engine, "ORVPrefs2.0", Preferences(), true));
        EXPECT_EQ(0, Register(engine, "ORVDontShowPrefs2.0", Preferences(), true));
        EXPECT_EQ(0, Register(engine, "session", Preferences(), false));
        EXPECT_EQ(0, Erase(engine, "ORVDontShowPrefs2.0"));
    }
    // The mask drops bits such as set-user-ID and sticky, leaving the plain access bits: the owner
    // has all three, group and others have none.
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(settings).permissions() & std::filesystem::perms::all);
    CHostEditor engine;
    ASSERT_TRUE(engine.UseSettingsFolder(settings));
    ASSERT_TRUE(engine.Registry().Get("ORVPrefs2.0"));
    EXPECT_EQ(Preferences(), *engine.Registry().Get("ORVPrefs2.0"));
    EXPECT_TRUE(engine.Registry().IsPersistent("ORVPrefs2.0"));
    // This entry was persistent and had been saved, so its absence shows that Erase also took it
    // out of the file.
    EXPECT_FALSE(engine.Registry().Get("ORVDontShowPrefs2.0"));
    EXPECT_FALSE(engine.Registry().Get("session"));
}

// Each save replaces the file by a new one, so the file's inode tells whether it was written.
ino_t FileId(std::string const& path)
{
    // A failed stat gives 0, which is why a test first asserts that the number is not 0 before it
    // compares it with later ones.
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(HostRegistryFileTest, UnchangedSettingsAreNotWrittenAgain)
{
    HostTempFolder folder;
    std::string const file = CRegistryFile::PathIn(folder.Path());
    CDescriptor changed = Preferences();
    changed.Put(46, CValue::Float(0.25));
    {
        CHostEditor engine;
        ASSERT_TRUE(engine.UseSettingsFolder(folder.Path()));
        ASSERT_EQ(0, Register(engine, "ORVPrefs2.0", Preferences(), true));
        ino_t const first = FileId(file);
        ASSERT_NE(0u, first);
        // A command's run registers its settings again and again, most often unchanged.
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(0, Register(engine, "ORVPrefs2.0", Preferences(), true));
        EXPECT_EQ(0, Register(engine, "session", Preferences(), false));
        // Erasing a key that was never registered succeeds and, like the entry for the session
        // only, leaves the file alone.
        EXPECT_EQ(0, Erase(engine, "not there"));
        EXPECT_EQ(first, FileId(file)) << "written once for one change";

        ASSERT_EQ(0, Register(engine, "ORVPrefs2.0", changed, true));
        ino_t const second = FileId(file);
        EXPECT_NE(first, second) << "a real change is written";
        ASSERT_EQ(0, Register(engine, "ORVPrefs2.0", changed, true));
        EXPECT_EQ(second, FileId(file));
    }
    // A new session that reads the file does not write it back unchanged, and stores a change.
    CHostEditor engine;
    ASSERT_TRUE(engine.UseSettingsFolder(folder.Path()));
    ino_t const read = FileId(file);
    ASSERT_EQ(0, Register(engine, "ORVPrefs2.0", changed, true));
    EXPECT_EQ(read, FileId(file));
    // The last entry is gone, yet the file is written again with no entries; otherwise the old
    // settings would come back in the next session.
    ASSERT_EQ(0, Erase(engine, "ORVPrefs2.0"));
    EXPECT_NE(read, FileId(file));
    CRegistryFile::Entries entries;
    ASSERT_TRUE(CRegistryFile::Load(file, entries));
    EXPECT_TRUE(entries.empty());
}

TEST(HostRegistryFileTest, ACorruptFileIsKeptAsideAndLoadsNothing)
{
    HostTempFolder folder;
    std::string const file = CRegistryFile::PathIn(folder.Path());
    std::vector<char> bytes = CRegistryFile::Encode({{"ORVPrefs2.0", Preferences()}});
    bytes.resize(bytes.size() - 3);
    // The stream is a temporary, closed at the end of this statement, so the shortened file is
    // complete on disk before the editor reads it.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    CHostEditor engine;
    EXPECT_FALSE(engine.UseSettingsFolder(folder.Path()));
    EXPECT_EQ(0u, engine.Registry().Count());
    EXPECT_TRUE(std::filesystem::exists(file + ".bad"));
    // The next save writes a whole file again.
    EXPECT_EQ(0, Register(engine, "ORVPrefs2.0", Preferences(), true));
    CRegistryFile::Entries entries;
    ASSERT_TRUE(CRegistryFile::Load(file, entries));
    EXPECT_EQ(1u, entries.size());
}

TEST(HostRegistryFileTest, AFailedSaveIsReportedAndKeepsTheEntryForTheSession)
{
    HostTempFolder folder;
    // A plain file stands where the settings folder should be. UseSettingsFolder still answers
    // true, and the trouble shows only when an entry has to be saved.
    std::string const notAFolder = folder.File("plain-file");
    std::ofstream(notAFolder) << "x";
    CHostEditor engine;
    ASSERT_TRUE(engine.UseSettingsFolder(notAFolder));
    EXPECT_EQ(-36, Register(engine, "ORVPrefs2.0", Preferences(), true));
    EXPECT_TRUE(engine.Registry().Get("ORVPrefs2.0"));
    EXPECT_EQ(0, Register(engine, "session", Preferences(), false)) << "nothing to save";
}

TEST(HostRegistryFileTest, SettingsThatCannotBeStoredAreReportedOnceNamingTheFolder)
{
    HostTempFolder folder;
    std::string const notAFolder = folder.File("plain-file");
    std::ofstream(notAFolder) << "x";
    CHostEditor engine;
    ASSERT_TRUE(engine.UseSettingsFolder(notAFolder));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-36, Register(engine, "ORVPrefs2.0", Preferences(), true));
    EXPECT_EQ(-36, Register(engine, "ORVDontShowPrefs2.0", Preferences(), true));
    // The erase reports the failed save too, but it does take effect in the session, as the count
    // at the end shows.
    EXPECT_EQ(-36, Erase(engine, "ORVDontShowPrefs2.0"));
    std::string const printed = ::testing::internal::GetCapturedStderr();
    std::string const note = "the settings cannot be stored in the folder " + notAFolder;
    std::size_t const first = printed.find(note);
    ASSERT_NE(std::string::npos, first) << printed;
    // The search goes on one character after the first hit, so a second note from the two later
    // failures would be found.
    EXPECT_EQ(std::string::npos, printed.find(note, first + 1)) << "one note for the session:\n" << printed;
    EXPECT_NE(std::string::npos, printed.find("kept until the editor quits")) << printed;

    // Once the folder can be written, the next save stores what the session kept.
    std::filesystem::remove(notAFolder);
    // The path is free now, so this save can make the folder itself.
    EXPECT_EQ(0, Register(engine, "session", Preferences(), true));
    CRegistryFile::Entries entries;
    ASSERT_TRUE(CRegistryFile::Load(CRegistryFile::PathIn(notAFolder), entries));
    // ORVPrefs2.0 from the failed save and the new session entry make 2; ORVDontShowPrefs2.0 was
    // erased in between.
    EXPECT_EQ(2u, entries.size());
}

} // namespace
