/*
 * Checks the CUtilsDesc helpers that fetch descriptors, translate between indexes and IDs, play
 * simple events and turn paths into aliases and back. The fixture opens two documents, so index 1
 * is "First" and the target is "Second", the one opened last. Fetched descriptors go through Take,
 * which copies and frees them. Tests end by counting the editor's live descriptors, references or
 * handles, so a helper that leaks, even when it throws, makes them fail.
 */
#include "PhotoshopSuitesFixture.h"

#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Host/Documents/CHostDocuments.h"
#include "tests/Host/HostTempFolder.h"

#include <fstream>
#include <string>

namespace
{

using Common::CString;
using Common::Photoshop::CPIActionDesc;
using Common::Photoshop::CUtilsDesc;
using Host::CDescriptor;
using Host::CReference;

class UtilsDescTest : public PhotoshopSuitesFixture
{
protected:
    void SetUp() override
    {
        PhotoshopSuitesFixture::SetUp();
        Host::CHostDocument document;
        document.title = "First";
        first = engine.Documents().Open(document);
        document.title = "Second";
        second = engine.Documents().Open(document);
    }

    // The editor's copy of what a raw descriptor holds, freed after.
    CDescriptor Take(_ADsc* raw)
    {
        // Copied before the free, as the lookup needs a live descriptor. A null pointer gives an
        // empty copy, on which Find has nothing to find.
        CDescriptor copy = raw ? *engine.FindDescriptor(raw) : CDescriptor{};
        CPIActionDesc::Free(&raw);
        return copy;
    }

    // An empty log gives an empty string, since back() must not be called on an empty list.
    std::string LastPlay() const { return engine.Plays().empty() ? std::string() : engine.Plays().back().descriptor; }

    int32_t first = 0;
    int32_t second = 0;
};

TEST_F(UtilsDescTest, DescriptorsByIndexOrAsTheTarget)
{
    // kNoKey asks for the whole descriptor; the call below names a key and gets that property
    // alone.
    CDescriptor const byIndex = Take(CUtilsDesc::GetDescriptorByIndex('Dcmn', 1, CUtilsDesc::kNoKey));
    EXPECT_EQ("First", byIndex.Find('Ttl ')->GetText());
    CDescriptor const target = Take(CUtilsDesc::GetDescriptorByIndex('Dcmn', CUtilsDesc::kTargetIndex, 'Ttl '));
    ASSERT_EQ(1u, target.Count()) << "just the property";
    EXPECT_EQ("Second", target.Find('Ttl ')->GetText());
    EXPECT_EQ(second, Take(CUtilsDesc::GetTargetDescriptor('Dcmn', 'DocI')).Find('DocI')->GetInteger());

    // Each level of a nested reference is its own target when its index is -1.
    CReference seen;
    engine.RegisterAnswerer('Lyr ', [&](CReference const& object, CDescriptor& properties) {
        seen = object;
        properties.Put('LyrI', Host::CValue::Integer(7));
        return kPINoError;
    });
    // The indexes go from outer to inner, document then layer, but the reference lists the inner
    // object first: 'Lyr ' 3 is part 0 and the target document part 1.
    EXPECT_EQ(7, Take(CUtilsDesc::GetDescriptorByIndexes(-1, 3, 'Dcmn', 'Lyr ')).Find('LyrI')->GetInteger());
    ASSERT_EQ(2u, seen.Count());
    EXPECT_EQ(CReference::Part::Index('Lyr ', 3), seen.At(0));
    EXPECT_EQ(CReference::Part::Enumerated('Dcmn', 'Ordn', 'Trgt'), seen.At(1));
    CUtilsDesc::GetDescriptorByIndexes(2, -1, 'Dcmn', 'Lyr ');
    EXPECT_EQ(CReference::Part::Enumerated('Lyr ', 'Ordn', 'Trgt'), seen.At(0));
    EXPECT_EQ(CReference::Part::Index('Dcmn', 2), seen.At(1));
}

TEST_F(UtilsDescTest, IndexesIDsAndCounts)
{
    // Indexes start at 1, so the document opened second has index 2.
    EXPECT_EQ(second, CUtilsDesc::IndexToID('Dcmn', 'DocI', 2));
    EXPECT_EQ(1, CUtilsDesc::IDToIndex('Dcmn', first));
    EXPECT_EQ(2, CUtilsDesc::GetCurrentCount('capp', 'NmbD'));
    EXPECT_TRUE(CUtilsDesc::CanRetrieveKeyFromTarget('Dcmn', 'DocI'));
    EXPECT_FALSE(CUtilsDesc::CanRetrieveKeyFromTarget('Dcmn', 'fsel')) << "no selection";
    engine.FailCall("ActionDescriptor.HasKey", -1715);
    EXPECT_FALSE(CUtilsDesc::CanRetrieveKeyFromTarget('Dcmn', 'DocI')) << "a failing HasKey gives false";
    // A missing key or a failing HasKey just gives false, but an object that cannot be fetched at
    // all throws.
    EXPECT_THROW(CUtilsDesc::CanRetrieveKeyFromTarget('Nope', 'DocI'), Common::Photoshop::CPSException);
    EXPECT_THROW(CUtilsDesc::IndexToID('Dcmn', 'Nope', 1), Common::Photoshop::CExceptionDescriptorHasNoKey);
    EXPECT_THROW(CUtilsDesc::IDToIndex('Dcmn', 4242), Common::Photoshop::CPSException);
    EXPECT_THROW(CUtilsDesc::IndexToID('Dcmn', 'Ttl ', 1), Common::Photoshop::CPSException) << "text is no ID";
    // Several calls above threw after fetching a descriptor, so this also covers the clean-up on
    // those paths.
    EXPECT_EQ(0u, engine.DescriptorCount());
    EXPECT_EQ(0u, engine.ReferenceCount());
}

TEST_F(UtilsDescTest, EventsArePlayedSilentlyOnTheNamedObject)
{
    struct Case
    {
        std::function<void()> play;
        PIFourCC event;
        char const* descriptor;
    };
    // Each row pairs a call with the exact event it must play. In 'setd' the 'null' key holds what
    // is set and 'T   ' the source it is set from.
    Case const cases[] = {
        {[] { CUtilsDesc::SelectByIndex('Lyr ', 2); }, 'slct', "{'null': 'obj ' ['Lyr ' 'indx' 2]}"},
        {[] { CUtilsDesc::SelectByID('Dcmn', 101); }, 'slct', "{'null': 'obj ' ['Dcmn' 'Idnt' 101]}"},
        {[] { CUtilsDesc::SelectByEnum('Chnl', 'Chnl', 'RGB '); }, 'slct', "{'null': 'obj ' ['Chnl' 'Enmr' 'Chnl' 'RGB ']}"},
        {[] { CUtilsDesc::PerformMenuCommand('FtOn'); }, 'slct', "{'null': 'obj ' ['Mn  ' 'Enmr' 'MnIt' 'FtOn']}"},
        {[] { CUtilsDesc::DeleteByIndex('Chnl', 4); }, 'Dlt ', "{'null': 'obj ' ['Chnl' 'indx' 4]}"},
        {[] { CUtilsDesc::Duplicate('Chnl', 'fsel'); }, 'Dplc', "{'null': 'obj ' ['Chnl' 'prop' 'fsel']}"},
        {[] { CUtilsDesc::SetByIndex('Chnl', 'fsel', 5); }, 'setd', "{'null': 'obj ' ['Chnl' 'prop' 'fsel'], 'T   ': 'obj ' ['Chnl' 'indx' 5]}"},
    };
    for (Case const& c : cases)
    {
        // The event is made to succeed whatever it names, because the fixture's documents need not
        // have such a layer or channel.
        engine.RegisterExecutor(c.event, [](Host::CPlayContext&) { return kPINoError; });
        c.play();
        ASSERT_FALSE(engine.Plays().empty());
        EXPECT_EQ(c.event, engine.Plays().back().event);
        EXPECT_EQ(2, engine.Plays().back().options);
        EXPECT_EQ(c.descriptor, LastPlay());
    }
    // The play itself fails here, when the descriptor and reference already exist; both must still
    // be freed.
    engine.FailCall("ActionControl.Play", kPIReferenceNotFound);
    EXPECT_THROW(CUtilsDesc::SelectByIndex('Lyr ', 9), Common::Photoshop::CPSException);
    EXPECT_EQ(0u, engine.DescriptorCount());
    EXPECT_EQ(0u, engine.ReferenceCount());
}

TEST_F(UtilsDescTest, AliasesOfPathsAndBack)
{
    HostTempFolder folder;
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "e" of "et" would become part of \xA9.
    std::string const file = folder.File("sh\xC3\xA9" "et.tif");
    // The temporary stream closes at the end of the statement, so the file exists before its alias
    // is made.
    std::ofstream(file) << "x";

    char** alias = nullptr;
    CUtilsDesc::PathToAlias(CString(file.c_str()), alias);
    ASSERT_NE(nullptr, alias);
    bool isFolder = true;
    EXPECT_EQ(CString(file.c_str()), CUtilsDesc::AliasToPath(alias, &isFolder));
    EXPECT_FALSE(isFolder);
    CUtilsDesc::ReleaseAlias(alias);
    EXPECT_EQ(nullptr, alias);

    // The trailing slash is accepted on the way in but does not come back in the path.
    CUtilsDesc::PathToAlias(CString((folder.Path() + "/").c_str()), alias);
    ASSERT_NE(nullptr, alias) << "a folder itself";
    EXPECT_EQ(CString(folder.Path().c_str()), CUtilsDesc::AliasToPath(alias, &isFolder));
    EXPECT_TRUE(isFolder);
    CUtilsDesc::ReleaseAlias(alias);

    // A file that does not exist yet has an alias, which cannot be resolved yet.
    CUtilsDesc::PathToAlias(CString(folder.File("new.tif").c_str()), alias);
    ASSERT_NE(nullptr, alias);
    // Preset to true, to show that an alias that cannot be resolved leaves the flag alone.
    isFolder = true;
    EXPECT_EQ(CString(), CUtilsDesc::AliasToPath(alias, &isFolder));
    EXPECT_TRUE(isFolder) << "untouched";
    CUtilsDesc::ReleaseAlias(alias);

    // No alias is made when the parent folder is missing, the path is relative or it is empty.
    for (std::string const& none : {folder.File("missing/new.tif"), std::string("relative.tif"), std::string()})
    {
        // Any address that is not null will do: it is never read, and only shows that PathToAlias
        // clears the pointer.
        alias = reinterpret_cast<char**>(&folder);
        CUtilsDesc::PathToAlias(CString(none.c_str()), alias);
        EXPECT_EQ(nullptr, alias) << none;
    }
    EXPECT_EQ(CString(), CUtilsDesc::AliasToPath(nullptr, &isFolder));
    // The alias is null by now, and releasing it does nothing.
    CUtilsDesc::ReleaseAlias(alias);
    EXPECT_EQ(0u, engine.Handles().Count());
}

TEST_F(UtilsDescTest, IntToCharsGivesTheCodeMostSignificantFirst)
{
    // 'Dcmn' is the number 0x44636D6E, with "D" in the highest byte. Copying its bytes straight
    // from memory on a little-endian machine would give "nmcD". Trailing spaces belong to a code
    // and are kept.
    EXPECT_EQ(CString("Dcmn"), CUtilsDesc::IntToChars('Dcmn'));
    EXPECT_EQ(CString("Md  "), CUtilsDesc::IntToChars('Md  '));
}

} // namespace
