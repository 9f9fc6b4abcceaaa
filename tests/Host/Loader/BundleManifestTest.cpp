/*
 * Checks what CBundleManifest accepts as a bundle's manifest and what it says when it refuses one.
 * Most tests hand text to Parse, often a single row wrapped by WithRow, then look at the resulting
 * rows or search the error for the telling words. The last test goes through Read with real paths,
 * because there the kind and size of the file must be judged before its content. A refused
 * manifest leaves a message in error, and after a refused Parse on a new object there are no rows.
 */
#include "Host/Loader/CBundleManifest.h"

#include "tests/Faults/FaultEnvironment.h"

#include <gtest/gtest.h>

using Host::Loader::CBundleManifest;

namespace
{
// Puts the text between the brackets of "plugins" as it is, so a caller can also pass several rows
// joined by commas.
std::string WithRow(std::string const& row)
{
    return R"({"library": "libOrvella.so", "plugins": [)" + row + "]}";
}
} // namespace

TEST(BundleManifest, ReadsTheRowsOfTheProduct)
{
    CBundleManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse(R"({"library": "libOrvella.so", "plugins": [
        {"export": "ListenerPluginMain", "protocol": "automation", "name": "Listener", "event": "HLal", "startup": true},
        {"export": "TransformPluginMain", "protocol": "automation", "name": "Transform", "event": "ATr ", "menu": "Transform",
         "title": "Transform..."},
        {"export": "CommandFilterMain", "protocol": "filter", "name": "Command",
         "event": "80BC5C51-A68C-4172-ACD4-B43266BDF95C", "hidden": true, "menu": "Command..."}]})",
                               error))
        << error;
    EXPECT_EQ(manifest.Library(), "libOrvella.so");
    ASSERT_EQ(manifest.Plugins().size(), 3u);
    CBundleManifest::SPlugin const& listener = manifest.Plugins()[0];
    EXPECT_EQ(listener.exportName, "ListenerPluginMain");
    EXPECT_EQ(listener.protocol, CBundleManifest::EProtocol::eAutomation);
    // The trailing space in a code such as "ATr " counts, so that event also has its four
    // characters.
    EXPECT_EQ(listener.eventCode, PIFourCC('HLal'));
    EXPECT_TRUE(listener.startup);
    // The row leaves out "hidden" and "title"; the defaults are false and an empty text.
    EXPECT_FALSE(listener.hidden);
    EXPECT_TRUE(listener.title.empty());
    CBundleManifest::SPlugin const& transform = manifest.Plugins()[1];
    EXPECT_EQ(transform.name, "Transform");
    EXPECT_EQ(transform.menu, "Transform");
    EXPECT_EQ(transform.title, "Transform...");
    CBundleManifest::SPlugin const& filter = manifest.Plugins()[2];
    EXPECT_EQ(filter.protocol, CBundleManifest::EProtocol::eFilter);
    // An event written as a longer ID fills eventStringId and leaves eventCode without a value, so
    // a reader has to check which of the two is set.
    EXPECT_FALSE(filter.eventCode.has_value());
    EXPECT_EQ(filter.eventStringId, "80BC5C51-A68C-4172-ACD4-B43266BDF95C");
    EXPECT_TRUE(filter.hidden);
    EXPECT_EQ(filter.menu, "Command...");
}

TEST(BundleManifest, AFilterMayNeedALayerAndOnlyAFilter)
{
    CBundleManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse(WithRow(R"({"export": "GCPFilterMain", "protocol": "filter", "name": "GCP", "event": "HLgf",
                                          "hidden": true, "needsLayer": true})"),
                               error))
        << error;
    ASSERT_EQ(manifest.Plugins().size(), 1u);
    EXPECT_TRUE(manifest.Plugins()[0].needsLayer);
    // The same object is parsed again, and its rows must be replaced. If they were appended, row 0
    // would still be the GCP filter and needsLayer would be true below.
    ASSERT_TRUE(manifest.Parse(WithRow(R"({"export": "A", "protocol": "filter", "name": "A", "event": "AAAA"})"), error));
    EXPECT_FALSE(manifest.Plugins()[0].needsLayer);
    EXPECT_FALSE(manifest.Parse(WithRow(R"({"export": "A", "protocol": "automation", "name": "A", "event": "AAAA", "needsLayer": true})"),
                                error));
    EXPECT_NE(error.find("only filter plug-ins need a layer"), std::string::npos) << error;
    // The number 1 is not taken for true; the flag has to be a JSON boolean.
    EXPECT_FALSE(manifest.Parse(WithRow(R"({"export": "A", "protocol": "filter", "name": "A", "event": "AAAA", "needsLayer": 1})"),
                                error));
}

TEST(BundleManifest, RefusesBadManifestsNamingTheRow)
{
    // A valid row to combine with bad parts, so that the refusal can come only from what the case
    // adds. Two copies of it make the duplicate export, reported at the second one as plug-in 2,
    // since rows are counted from 1.
    std::string const good = R"({"export": "A", "protocol": "automation", "name": "A", "event": "AAAA"})";
    struct Case
    {
        std::string text;
        // A part of the message, enough to tell which rule refused the text. A manifest refused
        // for another reason would otherwise pass unnoticed.
        std::string says;
    } const cases[] = {
        {"", "not JSON"},
        {"[]", "must be an object"},
        {R"({"library": "libOrvella.so"})", "\"plugins\""},
        {R"({"library": "libOrvella.so", "plugins": []})", "\"plugins\""},
        {R"({"library": "../libOrvella.so", "plugins": [)" + good + "]}", "plain file name"},
        {R"({"library": "libOrvella.so", "plugins": [)" + good + R"(], "extra": 1})", "unknown key \"extra\""},
        {WithRow(R"({"export": "A", "protocol": "automation", "name": "A"})"), "plug-in 1: missing \"event\""},
        {WithRow(good + "," + R"({"export": "B", "protocol": "movie", "name": "B", "event": "BBBB"})"),
         "plug-in 2: \"protocol\""},
        {WithRow(good + "," + good), "plug-in 2: export A is listed twice"},
        {WithRow(R"({"export": "1A", "protocol": "automation", "name": "A", "event": "AAAA"})"), "C function name"},
        {WithRow(R"({"export": "A", "protocol": "automation", "name": "A", "event": "AAA"})"), "four characters"},
        {WithRow(R"({"export": "A", "protocol": "automation", "name": "A", "event": "AAAA", "hidden": "yes"})"),
         "\"hidden\" must be true or false"},
        {WithRow(R"({"export": "A", "protocol": "filter", "name": "A", "event": "AAAA", "startup": true})"),
         "only automation"},
        {WithRow(R"({"export": "A", "protocol": "automation", "name": "", "event": "AAAA"})"), "\"name\""},
        {WithRow(R"({"export": "A", "protocol": "automation", "name": "A", "event": "AAAA", "title": 3})"), "\"title\""},
        {WithRow(R"({"export": "A", "protocol": "automation", "name": "A", "event": "AAAA", "Startup": true})"),
         "unknown key \"Startup\""},
    };
    for (Case const& c : cases)
    {
        CBundleManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        // Cases with a good first row and a bad second one must not leave the first behind.
        EXPECT_TRUE(manifest.Plugins().empty());
    }
}

TEST(BundleManifest, RefusesAnOversizedManifest)
{
    std::string text = WithRow(R"({"export": "A", "protocol": "automation", "name": "A", "event": "AAAA"})");
    // Spaces after the closing brace are still valid JSON, so only the size can be the reason to
    // refuse. Adding the full maximum to a text that is not empty goes over the limit whatever the
    // row's length.
    text += std::string(CBundleManifest::kMaximumSize, ' ');
    CBundleManifest manifest;
    std::string error;
    EXPECT_FALSE(manifest.Parse(text, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

// A manifest that is a FIFO or a device is refused at once: tried first in a child with bounded
// time, so that a read waiting for a writer fails the test instead of hanging it.
TEST(BundleManifest, ReadsOnlyARegularFileOfBoundedSize)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const fifo = folder.File("fifo.json");
    // Opening a FIFO for reading normally waits until someone opens it for writing, and here
    // nobody does.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string const zero = folder.File("zero.json");
    // The link has a harmless .json name but leads to a device that never ends, so the check has
    // to look at what the path resolves to.
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    std::string const large = folder.File("large.json");
    // One byte over the limit, the smallest size that must be refused.
    Faults::WriteBytes(large, std::string(CBundleManifest::kMaximumSize + 1, ' '));
    struct Case
    {
        std::string path;
        std::string says;
    } const cases[] = {
        {fifo, "cannot read the manifest: " + fifo + " is not a regular file"},
        {zero, "cannot read the manifest: " + zero + " is not a regular file"},
        {folder.Path(), "cannot read the manifest: " + folder.Path() + " is not a regular file"},
        {large, "cannot read the manifest: " + large + " is larger than 65536 bytes"},
        {folder.File("missing.json"), "cannot read the manifest: cannot open " + folder.File("missing.json")},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The child's result is 0 when Read refuses the path and 1 when it accepts it. The last
        // argument is the time limit, which ends a child that hangs.
        int const code = Faults::InChild([] { return true; },
                                         [&] {
                                             CBundleManifest manifest;
                                             std::string error;
                                             return manifest.Read(c.path, error) ? 1 : 0;
                                         },
                                         20);
        // An assertion and not an expectation: it leaves the test before the parent makes the same
        // call itself, which could otherwise hang the whole run.
        ASSERT_EQ(code, 0) << "read (1), or ended by the time limit (-1)";
        // Read is repeated here because the error text filled in the child does not come back;
        // only its code does.
        CBundleManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.Read(c.path, error));
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the expected text. More may follow, such as a reason after the
        // name of the missing file.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
}
