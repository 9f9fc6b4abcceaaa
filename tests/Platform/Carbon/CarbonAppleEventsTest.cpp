/*
 * Checks how Apple event descriptors turn into file records and how descriptor lists store and
 * return their items. The first test runs a table of source types through AECoerceDesc, and the
 * second puts one path in a list and reads it back in several ways. Descriptors are disposed by
 * the test that made them, and the paths lie in the fixture's temporary folder.
 */
#include "Platform/Carbon/AppleEvents.h"

#include <cstring>

#include "CarbonTestSupport.h"

namespace
{
class CarbonAppleEvents : public CarbonTest::TempFolder
{
};
} // namespace

TEST_F(CarbonAppleEvents, FileRecordsCoerceFromPathsAndUrls)
{
    Touch("a b.txt");
    struct Case
    {
        char const* name;
        DescType type;
        std::string data;
        OSErr expected;
    };
    // A path may name a missing file as long as its folder exists. The URL is percent-decoded, so
    // "a%20b.txt" must come out as "a b.txt".
    Case const cases[] = {
        {"path text", typeUTF8Text, Path("a b.txt"), noErr},
        {"file URL", typeFileURL, "file://" + Path("a%20b.txt"), noErr},
        {"not yet existing", typeChar, Path("new.txt"), noErr},
        {"missing folder", typeChar, Path("none/new.txt"), errAECoercionFail},
        {"web URL", typeFileURL, "http://example.com/a", errAECoercionFail},
        {"number", 'long', "1234", errAECoercionFail},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        AEDesc source;
        ASSERT_EQ(AECreateDesc(c.type, c.data.data(), static_cast<Size>(c.data.size()), &source), noErr);
        AEDesc coerced;
        ASSERT_EQ(AECoerceDesc(&source, typeFSS, &coerced), c.expected);
        if (c.expected == noErr)
        {
            ASSERT_EQ(AEGetDescDataSize(&coerced), static_cast<Size>(sizeof(FSSpec)));
            FSSpec spec;
            ASSERT_EQ(AEGetDescData(&coerced, &spec, sizeof(spec)), noErr);
            EXPECT_EQ(std::string(spec.path), c.type == typeFileURL ? Path("a b.txt") : c.data);
        }
        // Runs after refused coercions too, so a failed AECoerceDesc has to leave a descriptor
        // that can be disposed.
        AEDisposeDesc(&coerced);
        AEDisposeDesc(&source);
    }
}

TEST_F(CarbonAppleEvents, ListsHoldCopiesAndCheckTheirIndexes)
{
    AEDescList list;
    ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
    std::string const path = Path("x.txt");
    AEDesc item;
    ASSERT_EQ(AECreateDesc(typeUTF8Text, path.data(), static_cast<Size>(path.size()), &item), noErr);
    // Index 0 appends to the list. The item is disposed right afterwards, so the reads below
    // depend on the list's own copy.
    ASSERT_EQ(AEPutDesc(&list, 0, &item), noErr);
    AEDisposeDesc(&item);

    long count = 0;
    ASSERT_EQ(AECountItems(&list, &count), noErr);
    EXPECT_EQ(count, 1);

    FSSpec spec;
    DescType type = 0;
    Size size = 0;
    AEKeyword keyword = 0;
    ASSERT_EQ(AEGetNthPtr(&list, 1, typeFSS, &keyword, &type, &spec, sizeof(spec), &size), noErr);
    EXPECT_EQ(type, static_cast<DescType>(typeFSS));
    EXPECT_EQ(size, static_cast<Size>(sizeof(FSSpec)));
    EXPECT_EQ(std::string(spec.path), path);
    EXPECT_EQ(AEGetNthPtr(&list, 2, typeFSS, nullptr, nullptr, &spec, sizeof(spec), nullptr), errAEBadListItem);
    // Reading counts from 1, so the 0 that appends when putting is refused here.
    EXPECT_EQ(AEGetNthPtr(&list, 0, typeFSS, nullptr, nullptr, &spec, sizeof(spec), nullptr), errAEBadListItem);

    // At most the given size is copied.
    char first[4] = {'?', '?', '?', '?'};
    ASSERT_EQ(AEGetNthPtr(&list, 1, typeUTF8Text, nullptr, nullptr, first, 3, &size), noErr);
    // The reported size is that of the whole item, not the three bytes copied, so a caller can
    // notice a short buffer.
    EXPECT_EQ(size, static_cast<Size>(path.size()));
    EXPECT_EQ(first[3], '?');
    AEDisposeDesc(&list);
}
