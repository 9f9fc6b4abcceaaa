#pragma once

#include "Host/Pixels/IChannelPlaneProvider.h"
#include "Platform/Photoshop/PIChannelPorts.h"
#include "Platform/Photoshop/PITypes.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

// What a channel port is inside the editor: one plane of a provider, and whether plug-ins may read
// and write it (tests take either right away).
struct PIChannelPortRecord
{
    std::shared_ptr<Host::IChannelPlaneProvider> provider;
    int32_t plane = 0;
    bool readable = true;
    bool writable = true;
    std::string name;
};

namespace Host
{

// The channel ports the editor has handed out. A port that is not here (removed, or never made by
// the editor) is refused by the suites instead of being used.
class CChannelPorts
{
public:
    PIChannelPort Add(std::shared_ptr<IChannelPlaneProvider> provider, int32_t plane, std::string name = {});
    PIChannelPortRecord* Find(PIChannelPort port) const;
    bool Remove(PIChannelPort port);
    void SetReadable(PIChannelPort port, bool readable);
    void SetWritable(PIChannelPort port, bool writable);
    std::size_t Count() const { return m_ports.size(); }

    // A scaled read a plug-in asked for: the port, the source rectangle in document pixels and the
    // rectangle it filled, both with exclusive far edges as the plug-in passed them.
    struct SRead
    {
        PIChannelPort port = nullptr;
        VRect source{};
        VRect target{};
    };
    // The latest scaled reads, oldest first (at most kReadsKept).
    static constexpr std::size_t kReadsKept = 4096;
    void NoteRead(PIChannelPort port, VRect const& source, VRect const& target);
    std::deque<SRead> const& Reads() const { return m_reads; }
    void ClearReads() { m_reads.clear(); }

private:
    std::map<PIChannelPort, std::unique_ptr<PIChannelPortRecord>> m_ports;
    std::deque<SRead> m_reads;
};

} // namespace Host
