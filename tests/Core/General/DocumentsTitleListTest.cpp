// The combo-box entries that offer open documents as the source of a coordinate system.

#include "Common/Code/General/CExceptionDocumentNotFound.h"
#include "Core/GUI/CDocumentsTitleList.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "DocumentFixture.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BIdentifier.h"

#include <list>

namespace
{

using Common::CString;
using ORV::Core::CDocument;
using ORV::Core::GUI::CDocumentsTitleList;

class DocumentsTitleListTest : public DocumentFixture
{
protected:
    // A georeferenced document of that title, with the EPSG system of that code (none for 0).
    CDocument* Georeferenced(std::string const& title, int epsg)
    {
        // The title is used as the file name in the test's folder, so titles within one test have
        // to differ.
        CDocument* const document = Adopt(OpenInEditor(folder.File(title), "JPEG"));
        ORV::Core::Geo::CGeoreferenceInfo info(Affine(2, 0, 1000, 0, -2, 5000));
        if (epsg != 0)
            info.SetCoordinateSystem(
                RezIvur::BSharedPtr<RezIvur::BCoordSys>(RezIvur::BCoordSysRepository::Instance()->GetCoordSys(
                    RezIvur::BIdentifier(L"EPSG", std::to_wstring(epsg)))));
        document->SetGeoreference(info);
        return document;
    }

    // The lists take the address of this text as an optional first entry; a null pointer leaves
    // that entry out.
    CString const none{"(none)"};
};

TEST_F(DocumentsTitleListTest, NoDocumentsGiveNoEntriesAtAll)
{
    // The first entry text is passed here, yet the list stays empty: it is added only when there
    // is a document to follow it.
    CDocumentsTitleList const list({}, 80, &none);
    EXPECT_TRUE(list.GetStringList().isEmpty());
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetDocumentByIndex(0), nullptr);
}

TEST_F(DocumentsTitleListTest, EntriesAreSortedByTitleAfterTheFirstEntry)
{
    CDocument* const b = Georeferenced("b.jpg", 4326);
    CDocument* const a = Georeferenced("a.jpg", 0);
    // Open and georeferenced, but not handed to the list, so looking it up has to throw.
    CDocument* const other = Georeferenced("c.jpg", 0);
    // Handed over as b, a to show that the list does the sorting.
    CDocumentsTitleList const list({b, a}, 80, &none);
    EXPECT_EQ(list.GetStringList(), (QStringList{"(none)", "a.jpg ()", "b.jpg (WGS 84)"}));
    // The count covers documents only, while indexes include the first entry: three strings, two
    // documents, with a at 1 and b at 2. Index 0 and indexes past the end give null.
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetDocumentByIndex(0), nullptr);
    EXPECT_EQ(list.GetDocumentByIndex(1), a);
    EXPECT_EQ(list.GetDocumentByIndex(2), b);
    EXPECT_EQ(list.GetDocumentByIndex(3), nullptr);
    EXPECT_EQ(list.GetIndexByDocument(*b), 2u);
    EXPECT_THROW(list.GetIndexByDocument(*other), Common::CExceptionDocumentNotFound);

    // Without a first entry each index moves down by one, so b goes from 2 to 1. Empty brackets
    // mark a document that has no coordinate system.
    CDocumentsTitleList const plain({b, a}, 80, nullptr);
    EXPECT_EQ(plain.GetStringList(), (QStringList{"a.jpg ()", "b.jpg (WGS 84)"}));
    EXPECT_EQ(plain.GetDocumentByIndex(0), a);
    EXPECT_EQ(plain.GetIndexByDocument(*b), 1u);
}

TEST_F(DocumentsTitleListTest, TheSystemsNameFitsTheMaximumLength)
{
    // "a.jpg (" + name + ")": 8 characters besides the name.
    CDocument* const swiss = Georeferenced("a.jpg", 2056);
    struct Case
    {
        // Limit for the whole entry. At 19, 11 characters remain for the name: three dots and four
        // characters from each end. At 14, 6 remain, and the 3 beside the dots halve to one at
        // each end, giving 5. At 13 only 5 remain, so the name is dropped. The title itself is not
        // cut, even at 3.
        unsigned long maximum;
        QString entry;
    };
    // Below 6 characters left for the name, the title stands alone.
    for (Case const& c : {Case{80, "a.jpg (CH1903+ / LV95)"}, Case{19, "a.jpg (CH19...LV95)"},
                          Case{14, "a.jpg (C...5)"}, Case{13, "a.jpg"}, Case{3, "a.jpg"}})
    {
        SCOPED_TRACE(c.maximum);
        CDocumentsTitleList const list({swiss}, c.maximum, nullptr);
        ASSERT_EQ(list.GetStringList().size(), 1);
        EXPECT_EQ(list.GetStringList().front(), c.entry);
    }
}

} // namespace
