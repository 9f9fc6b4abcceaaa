/*
 * Loads copies of a probe library from differently arranged folders and asks each copy which
 * bundle it finds and what it may load. A test builds its folders, installs the probe under the
 * product's library name and then opens it. The answers come from the copy's own location, so the
 * layout on disk is the real input.
 */
#include <dlfcn.h>

#include "Platform/Carbon/CodeFragments.h"

#include "CarbonTestSupport.h"

namespace
{
// Loads a copy of the probe library from a folder, as the editor loads the product. The library stays
// loaded, as the product does, so what its look-ups keep for the process stays reachable.
class LoadedProbe
{
public:
    // RTLD_LOCAL keeps the symbols of one copy from serving another that exports the same names. A
    // failed load leaves null, so IsLoaded must be checked before the other methods are used.
    explicit LoadedProbe(std::string const& path) : m_library(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    bool IsLoaded() const { return m_library != nullptr; }

    std::string BundlePath() const
    {
        auto const probe = reinterpret_cast<int (*)(char*, int)>(::dlsym(m_library, "CarbonProbeBundlePath"));
        char path[kCarbonPathMax] = {};
        return probe && probe(path, sizeof(path)) ? std::string(path) : std::string("<none>");
    }

    int Load(std::string const& path) const
    {
        auto const probe = reinterpret_cast<int (*)(char const*)>(::dlsym(m_library, "CarbonProbeLoad"));
        // The 1 differs from noErr, so a missing export cannot pass for a successful load.
        return probe ? probe(path.c_str()) : 1;
    }

private:
    void* m_library;
};

class CarbonBundleDiscovery : public CarbonTest::TempFolder
{
protected:
    void Install(std::string const& relative)
    {
        // A failed assertion leaves just this helper, and the test goes on until its own IsLoaded
        // check stops it.
        ASSERT_TRUE(QFile::copy(CARBON_BUNDLE_PROBE, QString::fromStdString(Path(relative))));
    }
};
} // namespace

TEST_F(CarbonBundleDiscovery, BundleFolderHoldingTheLibrary)
{
    MakeFolder("prefix/Orvella.plugin");
    Install("prefix/Orvella.plugin/libOrvella.so");
    ASSERT_TRUE(QFile::copy(CARBON_TEST_FRAGMENT, QString::fromStdString(Path("prefix/libpart.so"))));
    LoadedProbe const probe(Path("prefix/Orvella.plugin/libOrvella.so"));
    ASSERT_TRUE(probe.IsLoaded()) << ::dlerror();
    EXPECT_EQ(probe.BundlePath(), Path("prefix/Orvella.plugin"));
    // The installation folder is the one that holds the bundle.
    EXPECT_EQ(probe.Load(Path("prefix/libpart.so")), noErr);
    // The same library is refused at its original place, which lies outside the prefix folder.
    EXPECT_EQ(probe.Load(CARBON_TEST_FRAGMENT), cfragNoLibraryErr);
}

TEST_F(CarbonBundleDiscovery, BundleFolderBesideTheLibrary)
{
    MakeFolder("lib/Orvella.plugin");
    Install("lib/libOrvella.so");
    LoadedProbe const probe(Path("lib/libOrvella.so"));
    ASSERT_TRUE(probe.IsLoaded()) << ::dlerror();
    EXPECT_EQ(probe.BundlePath(), Path("lib/Orvella.plugin"));
}

TEST_F(CarbonBundleDiscovery, NoBundleFolderNoBundle)
{
    MakeFolder("bare");
    Install("bare/libOrvella.so");
    LoadedProbe const probe(Path("bare/libOrvella.so"));
    ASSERT_TRUE(probe.IsLoaded()) << ::dlerror();
    EXPECT_EQ(probe.BundlePath(), "<none>");
    // This file exists, so the refusal comes from the lack of a bundle and with it of an
    // installation folder.
    EXPECT_EQ(probe.Load(CARBON_TEST_FRAGMENT), cfragNoLibraryErr);
}
