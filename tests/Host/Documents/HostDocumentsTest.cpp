/*
 * Checks a host engine's documents by changing them through its C++ interface and reading them
 * back the way a caller would, as descriptors filled in for a reference. The fixture's helpers
 * build that reference and return the result code, so a test can examine either the answer or the
 * refusal. Documents opened through the shared `documents` reference belong to the same engine
 * that answers the queries, which is why each change shows up in the next one. Further tests cover
 * the change hook, the application's properties, alias creation and the windows that follow the
 * documents.
 */
#include "HostEngineFixture.h"
#include "HostTempFolder.h"

#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocumentWindows.h"
#include "Host/Documents/CHostDocuments.h"
#include "Platform/Carbon/CoreFoundation.h"
#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CWindowModel.h"
#include "Platform/Photoshop/PIAliasSuite.h"
#include "Platform/Photoshop/PICodes.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

using Host::CDescriptor;
using Host::CHostDocument;
using Host::CHostDocuments;
using Host::CReference;
using Host::CValue;

// Sets the title, size and resolution only. Path, format, mode and depth keep their defaults, and
// the tests rely on that: a document made here reports 'RGBC' with three channels and has no
// 'FilR' or 'Fmt '.
CHostDocument Document(std::string title, int32_t width, int32_t height, double resolution)
{
    CHostDocument document;
    document.title = std::move(title);
    document.width = width;
    document.height = height;
    document.resolution = resolution;
    return document;
}

class HostDocumentsTest : public HostEngineFixture
{
protected:
    // The properties Get answers for the object part, with an optional property part first.
    PIResult Ask(CReference::Part object, CDescriptor& answer, PIFourCC property = 0)
    {
        CReference reference;
        // Zero means no property part, so the whole object is asked for. When there is one, it has
        // to go in before the object part that owns it.
        if (property != 0)
            reference.Append(CReference::Part::Property(kPIClassProperty, property));
        reference.Append(std::move(object));
        return engine.Get(reference, answer);
    }

    // Asks for a single property. A failed Get is recorded as a test failure but does not stop the
    // test; a missing key then yields -1, which no caller here expects as a value.
    int32_t IntegerOf(CReference::Part object, PIFourCC key)
    {
        CDescriptor answer;
        EXPECT_EQ(0, Ask(object, answer, key));
        CValue const* value = answer.Find(key);
        return value ? value->GetInteger() : -1;
    }

    CHostDocuments& documents = engine.Documents();
};

TEST_F(HostDocumentsTest, DocumentsAnswerByIDIndexAndTarget)
{
    int32_t const first = documents.Open(Document("First", 600, 300, 300.0));
    // Differs from the first document in path, format, mode and depth, so the optional keys and
    // the four-channel count can be told apart from the defaults.
    CHostDocument second = Document("Second.tif", 10, 20, 72.0);
    second.path = "/data/Second.tif";
    second.format = "TIFF";
    second.mode = CHostDocument::kModeCMYK;
    second.depth = 16;
    int32_t const id = documents.Open(second);
    EXPECT_NE(first, id);

    CDescriptor byID;
    ASSERT_EQ(0, Ask(CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(first)), byID));
    EXPECT_FALSE(byID.Find('IsDr')->GetBoolean());
    EXPECT_EQ(first, byID.Find('DocI')->GetInteger());
    EXPECT_EQ(1, byID.Find('ItmI')->GetInteger());
    EXPECT_EQ("First", byID.Find('Ttl ')->GetText());
    EXPECT_EQ(static_cast<PIFourCC>('RGBC'), byID.Find('Md  ')->GetEnumValue());
    EXPECT_EQ(3, byID.Find('NmbO')->GetInteger());
    EXPECT_EQ(static_cast<PIFourCC>(kPIUnitDistance), byID.Find('Wdth')->GetUnit());
    // 600 / 300 is 2 inches, and 2 * 72 points per inch gives 144. The size is answered as a
    // distance, not in pixels.
    EXPECT_DOUBLE_EQ(144.0, byID.Find('Wdth')->GetFloat()) << "600 pixels at 300 per inch, in points";
    EXPECT_DOUBLE_EQ(300.0, byID.Find('Rslt')->GetFloat());
    EXPECT_FALSE(byID.Has('FilR')) << "never saved";
    EXPECT_FALSE(byID.Has('Fmt '));

    CDescriptor target;
    ASSERT_EQ(0, Ask(CReference::Part::Enumerated('Dcmn', kPIEnumOrdinal, kPIEnumTarget), target));
    EXPECT_EQ(id, target.Find('DocI')->GetInteger()) << "the last opened is active";
    EXPECT_EQ("/data/Second.tif", target.Find('FilR')->GetPath());
    EXPECT_EQ("TIFF", target.Find('Fmt ')->GetText());
    EXPECT_EQ(4, target.Find('NmbO')->GetInteger());
    EXPECT_EQ(16, target.Find('Dpth')->GetInteger());

    EXPECT_EQ(id, IntegerOf(CReference::Part::Index('Dcmn', 2), 'DocI'));
    EXPECT_EQ(2, IntegerOf(CReference::Part::Identifier('Dcmn', static_cast<uint32_t>(id)), 'ItmI'));
    EXPECT_EQ(2, IntegerOf(CReference::Part::Enumerated('capp', kPIEnumOrdinal, kPIEnumTarget), 'NmbD'));

    // Indexes start at 1, so with two documents open both 0 and 3 fall outside the range. An
    // unknown identifier gets the same result code.
    CDescriptor none;
    EXPECT_EQ(kPIReferenceNotFound, Ask(CReference::Part::Index('Dcmn', 3), none));
    EXPECT_EQ(kPIReferenceNotFound, Ask(CReference::Part::Index('Dcmn', 0), none));
    EXPECT_EQ(kPIReferenceNotFound, Ask(CReference::Part::Identifier('Dcmn', 999), none));
    // With both documents closed there is no active one, so the target reference must fail with a
    // code instead of answering an empty descriptor.
    documents.Close(id);
    documents.Close(first);
    EXPECT_EQ(kPIReferenceNotFound, Ask(CReference::Part::Enumerated('Dcmn', kPIEnumOrdinal, kPIEnumTarget), none));
}

TEST_F(HostDocumentsTest, ClosingTheActiveDocumentActivatesThePreviousOneAndTellsTheHook)
{
    std::vector<std::pair<CHostDocuments::EWindowChange, int32_t>> told;
    documents.SetWindowHook([&](CHostDocuments::EWindowChange change, CHostDocument const& d) { told.emplace_back(change, d.id); });
    int32_t const a = documents.Open(Document("A", 1, 1, 72.0));
    int32_t const b = documents.Open(Document("B", 1, 1, 72.0));
    int32_t const c = documents.Open(Document("C", 1, 1, 72.0));
    // Drops what the three calls to Open reported, so the comparison below sees only the later
    // changes.
    told.clear();
    EXPECT_TRUE(documents.Activate(a));
    EXPECT_TRUE(documents.Activate(a)) << "already active: nothing to tell";
    // Activating a while c was active makes c the one to return to. Closing a therefore reports a
    // as closed first and then c as activated, although b is still open.
    EXPECT_TRUE(documents.Close(a));
    EXPECT_TRUE(documents.Close(b)) << "not active: no activation";
    // The document is already gone, so the call returns false and adds no entry to the list.
    EXPECT_FALSE(documents.Close(b));
    using E = CHostDocuments::EWindowChange;
    EXPECT_EQ((std::vector<std::pair<E, int32_t>>{{E::eActivated, a}, {E::eClosed, a}, {E::eActivated, c}, {E::eClosed, b}}), told);
    EXPECT_EQ(c, documents.Active()->id);
    // c was opened third; closing a and b moves it up to index 1, while its identifier stays the
    // same.
    EXPECT_EQ(1, documents.IndexOf(c));
}

TEST_F(HostDocumentsTest, ApplicationReportsVersionPreferencesAndItsOptions)
{
    // Can be used for several queries because Ask takes the part by value and moves from its own
    // copy.
    auto const application = CReference::Part::Enumerated('capp', kPIEnumOrdinal, kPIEnumTarget);
    CDescriptor answer;
    ASSERT_EQ(0, Ask(application, answer));
    CDescriptor const& version = answer.Find('HstV')->GetObject();
    EXPECT_EQ(10, version.Find('VrsM')->GetInteger());
    EXPECT_EQ(0, version.Find('VrsN')->GetInteger());
    EXPECT_FALSE(answer.Find('PlgP')->GetObject().Find('AdPl')->GetBoolean());
    EXPECT_FALSE(answer.Find('PlgP')->GetObject().Has('PlgF'));
    EXPECT_TRUE(answer.Find('HstP')->GetObject().Find('SnpI')->GetBoolean());
    EXPECT_EQ(static_cast<PIFourCC>('Bcbc'), answer.Find('IntM')->GetEnumValue());
    EXPECT_EQ(static_cast<PIFourCC>(kPITypeAlias), answer.Find('Path')->Type());

    // Set after the first query on purpose: the next Get must answer the new values, not ones kept
    // from before.
    engine.Application().SetVersion(8, 2);
    engine.Application().SetAdditionalPluginsFolder("/opt/plug-ins/");
    ASSERT_EQ(0, Ask(application, answer, 'HstV'));
    EXPECT_EQ(8, answer.Find('HstV')->GetObject().Find('VrsM')->GetInteger());
    ASSERT_EQ(0, Ask(application, answer, 'PlgP'));
    EXPECT_EQ("/opt/plug-ins/", answer.Find('PlgP')->GetObject().Find('PlgF')->GetPath());

    // Turning the version off does not make the query fail. It succeeds with nothing in it, and a
    // count of zero also shows that Get clears what the reused descriptor held from the 'PlgP'
    // query.
    engine.Application().SetReportsVersion(false);
    ASSERT_EQ(0, Ask(application, answer, 'HstV'));
    EXPECT_EQ(0u, answer.Count());
}

TEST_F(HostDocumentsTest, AliasesFromAFolderAndANameNeedTheFolderOnly)
{
    auto const* alias = Acquire<PIAliasSuite1>(kPIAliasSuite, kPIAliasSuiteVersion);
    HostTempFolder folder;
    auto make = [&](std::string const& folderPath, char const* name, PIHandle* made) {
        FSRef ref = {};
        // std::string::copy writes no terminator. The zeroed FSRef and the one byte held back keep
        // the path terminated, even when a long one is cut off.
        folderPath.copy(ref.path, sizeof ref.path - 1);
        CFStringRef const text = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
        PIResult const result = alias->NewAliasFromFolderAndName(&ref, &text, made);
        // The string comes from a Create function, so this helper owns it and releases it once the
        // call has returned.
        CFRelease(text);
        return result;
    };
    PIHandle made = nullptr;
    // The name is "néw.tif" in UTF-8, which checks that non-ASCII text survives the conversion.
    // The test never creates that file; only the folder has to exist.
    ASSERT_EQ(0, make(folder.Path(), "n\xC3\xA9w.tif", &made));
    EXPECT_EQ(folder.File("n\xC3\xA9w.tif"), engine.Handles().AliasPath(made));
    engine.Handles().Dispose(made);

    struct Refused
    {
        std::string folder;
        char const* name;
        PIResult code;
    };
    // A folder that is missing or relative gives -120. A name that would lead out of the folder,
    // "../a.tif" or "..", gives -37 even though the folder itself is good.
    for (Refused const& c : {Refused{folder.File("missing"), "a.tif", -120}, Refused{folder.Path(), "../a.tif", -37},
                             Refused{folder.Path(), "..", -37}, Refused{"relative", "a.tif", -120}})
    {
        made = reinterpret_cast<PIHandle>(&folder); // must be cleared
        EXPECT_EQ(c.code, make(c.folder, c.name, &made)) << c.folder << " " << c.name;
        EXPECT_EQ(nullptr, made);
    }
    // The one successful alias was disposed of above, so any handle counted here would have been
    // left behind by a refused call.
    EXPECT_EQ(0u, engine.Handles().Count());
}

TEST_F(HostDocumentsTest, DocumentWindowsFollowTheDocuments)
{
    // Both models are single shared instances, so windows or events left by an earlier test would
    // upset the counts and the front window checked below.
    CarbonUI::CWindowModel::Instance().Reset();
    CarbonUI::CEventModel::Instance().Reset();
    {
        // Lives in its own block so that its destructor runs before the final count.
        Host::CHostDocumentWindows windows(documents);
        int32_t const a = documents.Open(Document("A", 300, 200, 72.0));
        int32_t const b = documents.Open(Document("B", 300, 200, 72.0));
        WindowRef const windowA = windows.WindowOf(a);
        ASSERT_NE(nullptr, windowA);
        EXPECT_TRUE(IsWindowVisible(windowA));
        EXPECT_EQ(windows.WindowOf(b), FrontWindow());
        EXPECT_EQ("B", CarbonUI::CWindowModel::Instance().Title(windows.WindowOf(b)));

        documents.Close(b);
        // Closing b removes its window and makes a the active document again, and the active
        // window has to follow.
        EXPECT_EQ(nullptr, windows.WindowOf(b));
        EXPECT_EQ(windowA, CarbonUI::CWindowModel::Instance().ActiveWindow());
        // Hiding is not closing: the window turns invisible but still exists, so the count stays
        // at 1.
        windows.Hide(a);
        EXPECT_FALSE(IsWindowVisible(windowA));
        EXPECT_EQ(1u, CarbonUI::CWindowModel::Instance().Count());
    }
    // Document a is still open at this point, so its window went because `windows` was destroyed,
    // not because the document was closed.
    EXPECT_EQ(0u, CarbonUI::CWindowModel::Instance().Count()) << "the editor's windows go with it";
}

} // namespace
