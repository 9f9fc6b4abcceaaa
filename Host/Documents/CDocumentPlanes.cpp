/*
 * Looks the document up by its ID whenever a plane is asked for, and describes that plane by size,
 * depth, row layout, place and data pointer; a missing document, layer or plane gives an empty
 * result. Reading, writing and shape queries share one lookup and differ in the data they hand
 * out. A write first makes sure that just the document and this provider hold the content,
 * swapping in a copy if not, so a pointer read earlier need not show what is written later.
 */
#include "Host/Documents/CDocumentPlanes.h"

#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CHostLayer.h"
#include "Host/Documents/CLayerStack.h"

namespace Host
{

CDocumentPlanes::CDocumentPlanes(CHostDocuments& documents, int32_t documentId, int32_t layerId)
    : m_documents(documents), m_documentId(documentId), m_layerId(layerId)
{
}

CHostLayer const* CDocumentPlanes::Layer(CDocumentContent const& content) const
{
    if (m_layerId == kDocumentPixels)
        return nullptr;
    // Index 0 is the background, whose pixels are the document's own planes, so it gives null here
    // just as an ID that is not found does.
    int32_t const index = content.layers.IndexOfID(m_layerId);
    return index >= 1 ? content.layers.At(index) : nullptr;
}

int32_t CDocumentPlanes::PlaneCount() const
{
    CHostDocument const* document = m_documents.Find(m_documentId);
    if (document == nullptr || document->content == nullptr)
        return 0;
    if (m_layerId != kDocumentPixels)
    {
        CHostLayer const* layer = Layer(*document->content);
        return layer != nullptr ? layer->pixels.PlaneCount() : 0;
    }
    return document->content->pixels.PlaneCount() + static_cast<int32_t>(document->content->channels.size());
}

CChannelPlane CDocumentPlanes::PlaneOf(CDocumentContent const& content, int32_t index, EAccess access) const
{
    if (m_layerId != kDocumentPixels)
    {
        CHostLayer const* layer = Layer(content);
        if (layer == nullptr || index < 0 || layer->pixels.IsEmpty() || index >= layer->pixels.PlaneCount())
            return {};
        return PlaneOf(layer->pixels, index, layer->left, layer->top, access);
    }
    CPixelPlanes const* planes = &content.pixels;
    int32_t plane = index;
    if (index >= content.pixels.PlaneCount())
    {
        // Indexes past the pixel planes run on into the alpha channels: with 4 pixel planes, index
        // 5 is channels[1], and its single plane is number 0.
        std::size_t const channel = static_cast<std::size_t>(index - content.pixels.PlaneCount());
        if (channel >= content.channels.size())
            return {};
        planes = &content.channels[channel].plane;
        plane = 0;
    }
    // A negative index skips the channel branch above and is caught here.
    if (index < 0 || planes->IsEmpty() || plane >= planes->PlaneCount())
        return {};
    return PlaneOf(*planes, plane, 0, 0, access);
}

CChannelPlane CDocumentPlanes::PlaneOf(CPixelPlanes const& planes, int32_t plane, int32_t left, int32_t top, EAccess access)
{
    // The data starts out null and the rows tightly packed; a shape query returns just this,
    // touching no pixels.
    CChannelPlane result{planes.Width(), planes.Height(), planes.Depth(),
                         static_cast<std::size_t>(planes.Width()) * planes.BytesPerSample(), nullptr, left, top};
    if (access == EAccess::kRead)
        result.describedRows = planes.DescribedRows(plane);
    // Ports write only through WritablePlane, which hands out the document's own content; the
    // write access there copies a plane that History states still share.
    if (access == EAccess::kWrite)
        result.data = const_cast<CPixelPlanes&>(planes).Plane(plane);
    else if (access == EAccess::kRead && result.describedRows == nullptr)
    {
        // The cast only fits the pointer to the result's type; these bytes may be shared with
        // History and must not be written through it. The stride replaces the packed row size
        // because the stored rows may be spaced differently.
        result.data = const_cast<uint8_t*>(planes.FirstRow(plane));
        result.rowBytes = planes.RowStride(plane);
    }
    return result;
}

CChannelPlane CDocumentPlanes::ReadablePlane(int32_t index)
{
    CHostDocument const* document = m_documents.Find(m_documentId);
    if (document == nullptr || document->content == nullptr)
        return {};
    return PlaneOf(*document->content, index, EAccess::kRead);
}

CChannelPlane CDocumentPlanes::PlaneShape(int32_t index)
{
    CHostDocument const* document = m_documents.Find(m_documentId);
    if (document == nullptr || document->content == nullptr)
        return {};
    return PlaneOf(*document->content, index, EAccess::kShape);
}

CChannelPlane CDocumentPlanes::WritablePlane(int32_t index)
{
    CHostDocument* document = m_documents.Find(m_documentId);
    if (document == nullptr || document->content == nullptr)
        return {};
    // Only the document and this provider may hold the content that is written into.
    bool const ownsIt = m_own != nullptr && document->content.get() == m_own.get() && m_own.use_count() == 2;
    // The two owners are m_own and the document. A History state holding the same content makes
    // the count 3, and an undo puts another content in the document; either way a new copy is
    // made.
    if (!ownsIt)
    {
        m_own = std::make_shared<CDocumentContent>(*document->content);
        document->content = m_own;
    }
    document->dirty = true;
    return PlaneOf(*m_own, index, EAccess::kWrite);
}

} // namespace Host
