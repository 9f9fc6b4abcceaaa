#pragma once

namespace ORV::Core::Geo
{

class CGeoreferenceInfo;

// What a georeference asks of the open documents when it takes another document's coordinate
// system: the document list answers it (CGeoreferenceInfo::SetDocumentLookup).
class IDocumentGeoreferenceLookup
{
public:
    virtual ~IDocumentGeoreferenceLookup() = default;

    // Whether an open document has this host document ID.
    virtual bool IsDocumentOpen(int documentID) const = 0;
    // The georeference of that open document; null when it is not open or has none.
    virtual CGeoreferenceInfo const* FindDocumentGeoreference(int documentID) const = 0;
};

} // namespace ORV::Core::Geo
