#pragma once

#include "Host/Pixels/IChannelPlaneProvider.h"

#include <cstdint>
#include <memory>

namespace Host
{

class CDocumentContent;
class CPixelPlanes;
class CHostDocuments;
struct CHostLayer;

// The planes of an open document for channel ports: its pixel planes (colour, then transparency),
// then its alpha channels; or, for a layer other than the background, the layer's planes (colour,
// then transparency) placed where the layer lies. The document's content is shared with its
// History states, so the first write makes the document a content of its own (and marks it
// changed), and the first write into a plane gives it a plane of its own; History keeps what it had.
class CDocumentPlanes : public IChannelPlaneProvider
{
public:
    // The document's own planes (its background's while it has one).
    static constexpr int32_t kDocumentPixels = -1;

    CDocumentPlanes(CHostDocuments& documents, int32_t documentId, int32_t layerId = kDocumentPixels);

    int32_t PlaneCount() const override;
    CChannelPlane ReadablePlane(int32_t index) override;
    CChannelPlane WritablePlane(int32_t index) override;
    CChannelPlane PlaneShape(int32_t index) override;

private:
    enum class EAccess
    {
        kShape,
        kRead,
        kWrite
    };
    CChannelPlane PlaneOf(CDocumentContent const& content, int32_t index, EAccess access) const;
    static CChannelPlane PlaneOf(CPixelPlanes const& planes, int32_t plane, int32_t left, int32_t top, EAccess access);
    // The layer's pixels and place; null for the document's own planes or a layer that has gone.
    CHostLayer const* Layer(CDocumentContent const& content) const;

    CHostDocuments& m_documents;
    int32_t m_documentId;
    int32_t m_layerId;
    std::shared_ptr<CDocumentContent> m_own;
};

} // namespace Host
