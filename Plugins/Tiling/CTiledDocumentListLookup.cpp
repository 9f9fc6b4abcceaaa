#include "Plugins/Tiling/CTiledDocumentListLookup.h"

#include "Core/General/CDocumentList.h"

namespace ORV::Tile
{

namespace
{

Core::CDocument const* Find(int documentID)
{
    return Core::CDocumentList::Exists() ? Core::CDocumentList::Get()->FindDocument(documentID) : nullptr;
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

Core::Geo::CGeoreferenceInfo const* CTiledDocumentListLookup::FindGeoreference(int) const
{
    return nullptr;
}

bool CTiledDocumentListLookup::GetPixelSize(int, double&, double&) const
{
    return false;
}

Common::Geo::EGeoreferenceFormat CTiledDocumentListLookup::GetReferenceFileFormat(int) const
{
    return Common::Geo::eGeoreferenceFormatNone;
}

} // namespace ORV::Tile
