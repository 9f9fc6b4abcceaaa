/*
 * Builds the linked records that describe an editor document to a filter. DescribeDocument finds
 * the document, then uses AddChain for each run of channels and AddLayer for each layer, and hangs
 * the results on m_document. The records point at each other and at name strings, so they live in
 * deques, whose elements keep their addresses while more are added at the end. The pointers handed
 * out are valid as long as this object, and records are only ever added, so one object should
 * describe one document.
 */
#include "Host/Documents/CChannelChains.h"

#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CDocumentPlanes.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CHostLayer.h"
#include "Host/Documents/CLayerStack.h"

namespace Host
{

// The ports object is held by reference and used again in the destructor, so it must outlive the
// chains.
CChannelChains::CChannelChains(CChannelPorts& ports) : m_engineports(ports) {}

CChannelChains::~CChannelChains()
{
    // Each port was stored once by AddChain, though its record names it as both port and
    // writePort, so each is removed once.
    for (PIChannelPort port : m_ports)
        m_engineports.Remove(port);
}

ReadChannelDesc* CChannelChains::AddChain(std::shared_ptr<IChannelPlaneProvider> const& provider,
                                          std::vector<Channel> const& channels)
{
    ReadChannelDesc* first = nullptr;
    ReadChannelDesc* previous = nullptr;
    for (Channel const& channel : channels)
    {
        // The record starts value-initialised, and its address stays good for the links and for
        // the caller.
        ReadChannelDesc& desc = m_channels.emplace_back();
        desc.channelType = channel.type;
        // The record keeps a bare pointer, so the text is first copied into m_names, which lives
        // as long as the record.
        desc.name = m_names.emplace_back(channel.name).c_str();
        // Without a plane there is no port and no shape to ask for; the caller sets depth and
        // bounds itself, as DescribeDocument does for the selection.
        if (channel.plane >= 0)
        {
            desc.port = m_engineports.Add(provider, channel.plane, channel.name);
            desc.writePort = desc.port;
            m_ports.push_back(desc.port);
            CChannelPlane const plane = provider->PlaneShape(channel.plane);
            desc.depth = plane.depth;
            // Turns a position and size into edges: top 10, left 20, height 100 and width 50 give
            // {10, 20, 110, 70}.
            desc.bounds = VRect{plane.top, plane.left, plane.top + plane.height, plane.left + plane.width};
        }
        if (previous != nullptr)
            previous->next = &desc;
        else
            first = &desc;
        previous = &desc;
    }
    return first;
}

ReadLayerDesc* CChannelChains::AddLayer(std::string const& name, ReadChannelDesc* composite, ReadChannelDesc* transparency)
{
    ReadLayerDesc& layer = m_layers.emplace_back();
    layer.compositeChannelsList = composite;
    layer.transparency = transparency;
    layer.name = m_names.emplace_back(name).c_str();
    // The deque's order is the list's order. The first layer becomes the head, and each later one
    // is linked from the element before it, at size() - 2.
    if (m_layers.size() > 1)
        m_layers[m_layers.size() - 2].next = &layer;
    else
        m_document.layersDescriptor = &layer;
    return &layer;
}

std::vector<int16_t> CChannelChains::CompositeTypes(PIFourCC mode)
{
    switch (mode)
    {
    case kModeRGB:
        return {kPIChannelTypeRed, kPIChannelTypeGreen, kPIChannelTypeBlue};
    case kModeCMYK:
        return {kPIChannelTypeCyan, kPIChannelTypeMagenta, kPIChannelTypeYellow, kPIChannelTypeBlack};
    case kModeLab:
        return {kPIChannelTypeL, kPIChannelTypeA, kPIChannelTypeB};
    case kModeGray:
    case kModeBitmap:
        return {kPIChannelTypeBlack};
    // An empty list counts as zero colour planes in DescribeDocument, and AddChain turns it into a
    // null chain.
    default:
        return {};
    }
}

bool CChannelChains::DescribeDocument(CHostDocuments& documents, int32_t documentId)
{
    CHostDocument const* document = documents.Find(documentId);
    if (document == nullptr || document->content == nullptr)
        return false;
    CDocumentContent const& content = *document->content;
    // The number of composite types doubles as the index of the transparency plane, which follows
    // the colours: plane 3 for RGB, plane 1 for grey.
    int32_t const colourPlanes = static_cast<int32_t>(CompositeTypes(content.mode).size());
    auto const planes = std::make_shared<CDocumentPlanes>(documents, documentId);

    m_document.imageMode = static_cast<int32_t>(content.mode);
    m_document.depth = content.Depth();
    m_document.bounds = VRect{0, 0, content.Height(), content.Width()};
    m_document.resolution = content.resolution;
    m_document.mergedCompositeChannels = AddChain(planes, CompositeChannels(content.mode));
    if (content.transparency && content.pixels.PlaneCount() > colourPlanes)
        m_document.mergedTransparency = AddChain(planes, {{kPIChannelTypeTransparency, colourPlanes, "Transparency"}});
    // The document's own chains are the default target; the layer loop replaces them if it meets
    // the target layer.
    m_document.targetCompositeChannels = m_document.mergedCompositeChannels;
    m_document.targetTransparency = m_document.mergedTransparency;

    std::vector<Channel> alphas;
    for (std::size_t index = 0; index < content.channels.size(); ++index)
        alphas.push_back({kPIChannelTypeSelectedAreas, content.pixels.PlaneCount() + static_cast<int32_t>(index),
                          content.channels[index].name});
    m_document.alphaChannels = AddChain(planes, alphas);
    if (content.HasSelection())
    {
        CPixelRect const area = content.SelectionBounds();
        // Plane -1 makes a record without a port. One channel was passed, so the result is not
        // null and can be filled in directly.
        m_document.selection = AddChain(planes, {{kPIChannelTypeSelectedAreas, -1, "Selection"}});
        m_document.selection->bounds = VRect{area.top, area.left, area.bottom, area.right};
        m_document.selection->depth = 8;
    }

    // The layers from the bottom; the background's channels are the document's own.
    CLayerStack const& layers = content.layers;
    // The background shares the merged records, so no second set of ports is made for the same
    // planes.
    if (layers.HasBackground())
        AddLayer(layers.BackgroundName(), m_document.mergedCompositeChannels, m_document.mergedTransparency);
    int32_t const target = layers.TargetIndex();
    // Layers are counted from 1, so Count() itself is a valid index.
    for (int32_t index = 1; index <= layers.Count(); ++index)
    {
        CHostLayer const* layer = layers.At(index);
        ReadChannelDesc* composite = nullptr;
        ReadChannelDesc* transparency = nullptr;
        // A layer that fails this test still gets its place in the list, with null chains, so the
        // order of layers matches the editor's.
        if (layer->HasPixels() && layer->pixels.PlaneCount() >= colourPlanes && !layer->pixels.IsEmpty())
        {
            auto const layerPlanes = std::make_shared<CDocumentPlanes>(documents, documentId, layer->id);
            composite = AddChain(layerPlanes, CompositeChannels(content.mode));
            if (layer->pixels.PlaneCount() > colourPlanes)
                transparency = AddChain(layerPlanes, {{kPIChannelTypeTransparency, colourPlanes, "Transparency"}});
        }
        AddLayer(layer->name, composite, transparency);
        if (index == target)
        {
            // A target layer without pixels makes both target chains null, not the document's.
            m_document.targetCompositeChannels = composite;
            m_document.targetTransparency = transparency;
        }
    }
    return true;
}

std::vector<CChannelChains::Channel> CChannelChains::CompositeChannels(PIFourCC mode)
{
    static char const* const kRGB[] = {"Red", "Green", "Blue"};
    static char const* const kCMYK[] = {"Cyan", "Magenta", "Yellow", "Black"};
    static char const* const kLab[] = {"Lightness", "a", "b"};
    std::vector<int16_t> const types = CompositeTypes(mode);
    std::vector<Channel> channels;
    for (std::size_t index = 0; index < types.size(); ++index)
    {
        // The name tables share their index with CompositeTypes, so a change to the order or
        // number of types there must be made here too. Modes without a table reach "Gray"; an
        // unknown mode has no types and never enters the loop.
        char const* name = mode == kModeRGB ? kRGB[index] : mode == kModeCMYK ? kCMYK[index] : mode == kModeLab ? kLab[index] : "Gray";
        channels.push_back({types[index], static_cast<int32_t>(index), name});
    }
    return channels;
}

} // namespace Host
