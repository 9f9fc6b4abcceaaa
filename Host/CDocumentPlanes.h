#pragma once

#include "Host/IChannelPlaneProvider.h"

#include <memory>

namespace Host
{

class CDocumentContent;
class CHostDocuments;

// The planes of an open document for channel ports: its pixel planes (colour, then transparency),
// then its alpha channels. The document's content is shared with its History states, so the first
// write makes the document a content of its own (and marks it changed); History keeps what it had.
class CDocumentPlanes : public IChannelPlaneProvider
{
public:
    CDocumentPlanes(CHostDocuments& documents, int32_t documentId);

    int32_t PlaneCount() const override;
    CChannelPlane ReadablePlane(int32_t index) override;
    CChannelPlane WritablePlane(int32_t index) override;

private:
    static CChannelPlane PlaneOf(CDocumentContent const& content, int32_t index);

    CHostDocuments& m_documents;
    int32_t m_documentId;
    std::shared_ptr<CDocumentContent> m_own;
};

} // namespace Host
