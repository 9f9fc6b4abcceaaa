#pragma once

#include "Host/Pixels/CChannelPorts.h"
#include "Platform/Photoshop/PIDocumentDesc.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Host
{

class CHostDocuments;

// The channel chains of one filter call (ReadChannelDesc records linked by next) and the document
// description that holds them. Every channel gets a port of the engine over a plane of a provider;
// the ports go when the chains go. A channel's port is also its write port (the editor keeps one
// plane per channel), so a test makes a channel unwritable through the port.
class CChannelChains
{
public:
    struct Channel
    {
        int16_t type;
        // The provider's plane; -1 gives a channel without a port (a chain's type-0 end, say).
        int32_t plane;
        std::string name;
    };

    explicit CChannelChains(CChannelPorts& ports);
    ~CChannelChains();
    CChannelChains(CChannelChains const&) = delete;
    CChannelChains& operator=(CChannelChains const&) = delete;

    // A chain of the channels in order over planes of the provider; null for no channels.
    ReadChannelDesc* AddChain(std::shared_ptr<IChannelPlaneProvider> const& provider, std::vector<Channel> const& channels);
    // A layer at the top of the document's layer list.
    ReadLayerDesc* AddLayer(std::string const& name, ReadChannelDesc* composite, ReadChannelDesc* transparency);

    // The chains of a document of the editor: the merged composite (the mode's channel types over
    // the document's colour planes) and transparency when it has one, the alpha channels, and the
    // layers from the bottom (the background over the document's own ports, every other layer over
    // its own planes where it lies; layers without pixels have no chains). The target chains are
    // the target layer's, or the document's while the background or no layer is the target.
    // False when there is no such document or it has no pixels yet.
    bool DescribeDocument(CHostDocuments& documents, int32_t documentId);

    // The composite channel types of a mode, in plane order: RGB 1 2 3, CMYK 4 5 6 7, Lab 8 9 10,
    // grey and bitmap 7 (black); none for another mode.
    static std::vector<int16_t> CompositeTypes(PIFourCC mode);
    // The composite channels of a mode over planes 0, 1, ... with their names.
    static std::vector<Channel> CompositeChannels(PIFourCC mode);

    ReadImageDocumentDesc* Document() { return &m_document; }
    std::vector<PIChannelPort> const& Ports() const { return m_ports; }

private:
    CChannelPorts& m_engineports;
    ReadImageDocumentDesc m_document{};
    std::deque<ReadChannelDesc> m_channels;
    std::deque<ReadLayerDesc> m_layers;
    std::deque<std::string> m_names;
    std::vector<PIChannelPort> m_ports;
};

} // namespace Host
