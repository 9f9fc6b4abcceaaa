/*
 * Checks strings, file URLs and bundles against the behaviour expected of Core Foundation. Objects
 * from Create and Copy functions are released by the test, while results of Get functions stay
 * with their owner. The bundle tests lay out a product folder on disk and register its path before
 * they look it up by identifier. That path is shared by the process, so the CarbonBundle fixture
 * clears it after each test.
 */
#include "Platform/Carbon/CoreFoundation.h"

#include <cstring>

#include "CarbonTestSupport.h"

namespace
{
std::string Text(CFStringRef s)
{
    char buffer[2048];
    return CFStringGetCString(s, buffer, sizeof(buffer), kCFStringEncodingUTF8) ? std::string(buffer) : "<none>";
}

class CarbonBundle : public CarbonTest::TempFolder
{
protected:
    void TearDown() override { CarbonSetProductBundlePath(nullptr); }
};
} // namespace

TEST(CarbonCFString, CharactersAndEncodings)
{
    // The last two units are a surrogate pair for the single character U+10000. The length counts
    // units, so it is 6 for five characters.
    UniChar const units[] = {'c', 'a', 'f', 0xE9, 0xD800, 0xDC00};
    CFStringRef s = CFStringCreateWithCharacters(kCFAllocatorDefault, units, 6);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CFStringGetLength(s), 6);
    UniChar back[6] = {};
    // The range is a start and a count: units 3, 4 and 5 land in back[0] to back[2].
    CFStringGetCharacters(s, CFRange{3, 3}, back);
    EXPECT_EQ(back[0], 0xE9);
    EXPECT_EQ(back[2], 0xDC00);
    // In UTF-8 the accented letter takes two bytes and U+10000 four, nine in all with "caf".
    EXPECT_EQ(Text(s), "caf\xC3\xA9\xF0\x90\x80\x80");

    char ascii[16];
    // Two of the characters have no ASCII form, and the whole conversion fails instead of
    // replacing them.
    EXPECT_FALSE(CFStringGetCString(s, ascii, sizeof(ascii), kCFStringEncodingASCII));
    char tiny[4];
    // Nine bytes and a terminator do not fit in four, and the call reports this instead of cutting
    // the text short.
    EXPECT_FALSE(CFStringGetCString(s, tiny, sizeof(tiny), kCFStringEncodingUTF8));

    EXPECT_EQ(CFGetRetainCount(s), 1);
    CFRetain(s);
    EXPECT_EQ(CFGetRetainCount(s), 2);
    // Two releases balance the creation and the extra retain, so the string must not be used after
    // them.
    CFRelease(s);
    CFRelease(s);

    // In UTF-8 the byte E9 opens a three-byte sequence, and here nothing follows it; ASCII ends at
    // 7F. Latin-1 maps each byte to the character of the same number, so there the same input is
    // valid.
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "caf\xE9", kCFStringEncodingUTF8), nullptr);
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "caf\xE9", kCFStringEncodingASCII), nullptr);
    CFStringRef latin = CFStringCreateWithCString(kCFAllocatorDefault, "caf\xE9", kCFStringEncodingISOLatin1);
    EXPECT_EQ(Text(latin), "caf\xC3\xA9");
    CFRelease(latin);
}

TEST(CarbonCFURL, FileUrlsFromPathsAndRecords)
{
    CFStringRef path = CFStringCreateWithCString(nullptr, "/tmp", kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, true);
    // The URL is used long after this release, so it cannot depend on the caller's reference to
    // the path.
    CFRelease(path);
    ASSERT_NE(url, nullptr);
    EXPECT_TRUE(CFURLHasDirectoryPath(url));

    CFStringRef name = CFStringCreateWithCString(nullptr, "x y.txt", kCFStringEncodingUTF8);
    CFURLRef file = CFURLCreateCopyAppendingPathComponent(nullptr, url, name, false);
    CFRelease(name);
    CFStringRef filePath = CFURLCopyFileSystemPath(file, kCFURLPOSIXPathStyle);
    EXPECT_EQ(Text(filePath), "/tmp/x y.txt");
    EXPECT_FALSE(CFURLHasDirectoryPath(file));
    FSRef missing;
    // A file record needs an existing item, so this expects that /tmp holds no file of that name.
    EXPECT_FALSE(CFURLGetFSRef(file, &missing));
    CFURLRef parent = CFURLCreateCopyDeletingLastPathComponent(nullptr, file);
    CFStringRef parentPath = CFURLCopyFileSystemPath(parent, kCFURLPOSIXPathStyle);
    EXPECT_EQ(Text(parentPath), "/tmp");

    FSRef ref;
    ASSERT_TRUE(CFURLGetFSRef(url, &ref));
    CFURLRef fromRef = CFURLCreateFromFSRef(nullptr, &ref);
    UInt8 buffer[64];
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(fromRef, true, buffer, sizeof(buffer)));
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "/tmp");
    // No folder flag was passed when the URL was made from the record, so the answer has to come
    // from the item itself.
    EXPECT_TRUE(CFURLHasDirectoryPath(fromRef));

    for (CFTypeRef object : {CFTypeRef(url), CFTypeRef(file), CFTypeRef(filePath), CFTypeRef(parent),
                             CFTypeRef(parentPath), CFTypeRef(fromRef)})
        CFRelease(object);
}

TEST_F(CarbonBundle, ProductBundleAndItsResources)
{
    MakeFolder("Orvella.plugin/Resources/pictures");
    Touch("Orvella.plugin/Resources/about.png");
    Touch("Orvella.plugin/Resources/pictures/menu.png");
    // Lies beside the bundle, exactly where "../../secret.txt" leads from Resources. That row is
    // therefore refused although the file exists.
    Touch("secret.txt");
    CarbonSetProductBundlePath(Path("Orvella.plugin").c_str());

    CFStringRef id = CFStringCreateWithCString(nullptr, kOrvellaBundleIdentifier, kCFStringEncodingUTF8);
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(id);
    // The bundle comes from a Get function, so the test releases the identifier but not the
    // bundle.
    CFRelease(id);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(Text(CFBundleGetIdentifier(bundle)), kOrvellaBundleIdentifier);

    CFURLRef bundleUrl = CFBundleCopyBundleURL(bundle);
    CFStringRef bundlePath = CFURLCopyFileSystemPath(bundleUrl, kCFURLPOSIXPathStyle);
    EXPECT_EQ(Text(bundlePath), Path("Orvella.plugin"));
    CFRelease(bundlePath);
    CFRelease(bundleUrl);

    struct Case
    {
        char const* name;
        char const* type;
        char const* subFolder;
        char const* expected; // relative to the bundle, null when refused
    };
    // A type is added as an extension, so "about" with "png" and "about.png" without a type find
    // the same file.
    Case const cases[] = {
        {"about", "png", nullptr, "Resources/about.png"},
        {"about.png", nullptr, nullptr, "Resources/about.png"},
        {"menu", "png", "pictures", "Resources/pictures/menu.png"},
        {"missing", "png", nullptr, nullptr},
        {"../../secret", "txt", nullptr, nullptr},
        {"secret", "txt", "..", nullptr},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFStringRef name = CFStringCreateWithCString(nullptr, c.name, kCFStringEncodingUTF8);
        CFStringRef type = c.type ? CFStringCreateWithCString(nullptr, c.type, kCFStringEncodingUTF8) : nullptr;
        CFStringRef sub = c.subFolder ? CFStringCreateWithCString(nullptr, c.subFolder, kCFStringEncodingUTF8) : nullptr;
        CFURLRef url = CFBundleCopyResourceURL(bundle, name, type, sub);
        if (c.expected)
        {
            ASSERT_NE(url, nullptr);
            CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
            EXPECT_EQ(Text(path), Path(std::string("Orvella.plugin/") + c.expected));
            CFRelease(path);
            CFRelease(url);
        }
        else
        {
            EXPECT_EQ(url, nullptr);
        }
        // Type and sub are null in several rows, so this loop relies on CFRelease accepting null,
        // which Apple's own does not.
        for (CFTypeRef object : {CFTypeRef(name), CFTypeRef(type), CFTypeRef(sub)})
            CFRelease(object);
    }
}

TEST_F(CarbonBundle, OnlyTheProductIdentifierIsKnown)
{
    MakeFolder("Orvella.plugin");
    CarbonSetProductBundlePath(Path("Orvella.plugin").c_str());
    CFStringRef other = CFStringCreateWithCString(nullptr, "com.example.Other", kCFStringEncodingUTF8);
    // The product bundle is registered and present, so null can only be due to the identifier.
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(other), nullptr);
    CFRelease(other);

    // Without the folder there is no product bundle.
    CarbonSetProductBundlePath(Path("Gone.plugin").c_str());
    CFStringRef id = CFStringCreateWithCString(nullptr, kOrvellaBundleIdentifier, kCFStringEncodingUTF8);
    EXPECT_EQ(CFBundleGetBundleWithIdentifier(id), nullptr);
    CFRelease(id);

    CFStringRef folder = CFStringCreateWithCString(nullptr, Path().c_str(), kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, folder, kCFURLPOSIXPathStyle, true);
    // A bundle can be made from an ordinary folder, but it has no identifier and does not pass for
    // the product.
    CFBundleRef made = CFBundleCreate(nullptr, url);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CFBundleGetIdentifier(made), nullptr);
    for (CFTypeRef object : {CFTypeRef(folder), CFTypeRef(url), CFTypeRef(made)})
        CFRelease(object);
}
