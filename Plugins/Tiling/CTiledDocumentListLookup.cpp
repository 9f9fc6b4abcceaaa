/*
 * Answers questions about a document from its ID, through Find and, for the reference file,
 * ReferenceOf. A missing document list, an unknown ID or a document without a georeference is not
 * an error: the answer is then null, false, an empty path or the None format.
 */
#include "Plugins/Tiling/CTiledDocumentListLookup.h"

#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"

namespace ORV::Tile
{

namespace
{

Core::CDocument const* Find(int documentID)
{
    // Exists is asked first so that a lookup without a document list ends in null and does not go
    // on to Get.
    return Core::CDocumentList::Exists() ? Core::CDocumentList::Get()->FindDocument(documentID) : nullptr;
}

Core::Geo::CGeoreferenceFile const* ReferenceOf(int documentID)
{
    Core::CDocument const* const document = Find(documentID);
    // GetGeoreference is reached only for a georeferenced document, so callers have a single null
    // to test for both cases.
    return document != nullptr && document->IsGeoreferenced() ? document->GetGeoreference() : nullptr;
}

} // namespace

bool CTiledDocumentListLookup::IsDocumentOpen(int documentID) const
{
    return Find(documentID) != nullptr;
}

Common::CString CTiledDocumentListLookup::GetFilePath(int documentID) const
{
    Core::CDocument const* document = Find(documentID);
    return document != nullptr ? document->GetFilePath() : Common::CString();
}

Core::Geo::CGeoreferenceInfo const* CTiledDocumentListLookup::FindGeoreference(int documentID) const
{
    return ReferenceOf(documentID);
}

bool CTiledDocumentListLookup::GetPixelSize(int documentID, double& x, double& y) const
{
    Core::CDocument const* const document = Find(documentID);
    if (document == nullptr || !document->IsGeoreferenced())
        return false;
    // A georeference without a size on the ground (no transform, or one the document's geometry
    // cannot be measured with) offers pixels only.
    try
    {
        // The sizes go through locals so that x and y keep the caller's values when the
        // measurement throws.
        double width = 0.0;
        double height = 0.0;
        document->GetPixelSize(width, height);
        x = width;
        y = height;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

Common::Geo::EGeoreferenceFormat CTiledDocumentListLookup::GetReferenceFileFormat(int documentID) const
{
    Core::Geo::CGeoreferenceFile const* const reference = ReferenceOf(documentID);
    return reference != nullptr ? reference->GetFormat() : Common::Geo::eGeoreferenceFormatNone;
}

} // namespace ORV::Tile
