/*
 * Checks how paths are split, completed and probed, and when a progress reporter asks for a
 * report. The existence cases need ORVELLA_SOURCE_DIR to be defined by the build as a string
 * literal, since it is joined with other literals.
 */
#include "Platform/RezIvur/BFileUtilities.h"
#include "Platform/RezIvur/BProgressReporter.h"

#include <gtest/gtest.h>

using namespace RezIvur;

TEST(BFileUtilities, PathPartsTable)
{
    struct Case
    {
        wchar_t const* path;
        wchar_t const* extension;
        wchar_t const* fileName;
        wchar_t const* folder;
    };
    // Only the last dot of the last component starts the extension: archive.tar.gz gives .gz, and
    // the dot in the folder data.d counts for nothing. A trailing dot is an extension by itself.
    Case const cases[] = {
        {L"/data/image.TIF", L".TIF", L"image.TIF", L"/data"},
        {L"/data/archive.tar.gz", L".gz", L"archive.tar.gz", L"/data"},
        {L"/data.d/noextension", L"", L"noextension", L"/data.d"},
        {L"relative.tab", L".tab", L"relative.tab", L""},
        {L"/data/trailingdot.", L".", L"trailingdot.", L"/data"},
        {L"", L"", L"", L""},
    };
    for (auto const& c : cases)
    {
        EXPECT_EQ(BFileUtilities::GetExtension(c.path), BString(c.extension)) << BString(c.path).Utf8();
        EXPECT_EQ(BFileUtilities::GetFileName(c.path), BString(c.fileName)) << BString(c.path).Utf8();
        EXPECT_EQ(BFileUtilities::GetFolder(c.path), BString(c.folder)) << BString(c.path).Utf8();
    }
}

TEST(BFileUtilities, CompletePathIsAbsoluteAndNormal)
{
    EXPECT_EQ(BFileUtilities::CompletePath(L"/a/b/../c/./d.tif"), BString(L"/a/c/d.tif"));
    EXPECT_TRUE(BFileUtilities::CompletePath(L"x.tif").StartsWith(L"/"));
    // An empty path stays empty; it does not turn into the current folder.
    EXPECT_TRUE(BFileUtilities::CompletePath(L"").IsEmpty());
}

TEST(BFileUtilities, ExistsForFilesAndFoldersOnly)
{
    EXPECT_TRUE(BFileUtilities::Exists(BString(ORVELLA_SOURCE_DIR)));
    EXPECT_TRUE(BFileUtilities::Exists(BString(ORVELLA_SOURCE_DIR "/CMakeLists.txt")));
    EXPECT_FALSE(BFileUtilities::Exists(BString(ORVELLA_SOURCE_DIR "/no-such-file")));
    EXPECT_FALSE(BFileUtilities::Exists(L""));
}

TEST(BProgressReporter, ReportsOnMultiplesOfTheIntervalAndAtTheEnd)
{
    // With interval 10, the counts 0 and 30 are multiples and 31 is not; 95 reports only because
    // it equals the total.
    BProgressReporter const every10(10);
    EXPECT_TRUE(every10.IsTimeToReportProgress(0, 95));
    EXPECT_TRUE(every10.IsTimeToReportProgress(30, 95));
    EXPECT_FALSE(every10.IsTimeToReportProgress(31, 95));
    EXPECT_TRUE(every10.IsTimeToReportProgress(95, 95));
    // Interval 0 turns reporting off, even at the end.
    BProgressReporter const never(0);
    EXPECT_FALSE(never.IsTimeToReportProgress(10, 10));
    EXPECT_TRUE(every10.Report(1, 2));
}
