/*
 * Owns the records behind the channel ports, with the record's address serving as the port, and
 * keeps a bounded list of scaled reads.
 */
#include "Host/Pixels/CChannelPorts.h"

namespace Host
{

PIChannelPort CChannelPorts::Add(std::shared_ptr<IChannelPlaneProvider> provider, int32_t plane, std::string name)
{
    auto record = std::make_unique<PIChannelPortRecord>();
    record->provider = std::move(provider);
    record->plane = plane;
    record->name = std::move(name);
    // Taken before the record is moved into the map. The address stays valid until Remove, since
    // the map holds a pointer and never moves the record itself.
    PIChannelPort const port = record.get();
    m_ports.emplace(port, std::move(record));
    return port;
}

PIChannelPortRecord* CChannelPorts::Find(PIChannelPort port) const
{
    auto const found = m_ports.find(port);
    return found == m_ports.end() ? nullptr : found->second.get();
}

void CChannelPorts::NoteRead(PIChannelPort port, VRect const& source, VRect const& target)
{
    // Makes room before adding, so the list never exceeds kReadsKept and loses its oldest read
    // first.
    if (m_reads.size() == kReadsKept)
        m_reads.pop_front();
    m_reads.push_back(SRead{port, source, target});
}

bool CChannelPorts::Remove(PIChannelPort port)
{
    return m_ports.erase(port) > 0;
}

void CChannelPorts::SetReadable(PIChannelPort port, bool readable)
{
    if (PIChannelPortRecord* record = Find(port))
        record->readable = readable;
}

void CChannelPorts::SetWritable(PIChannelPort port, bool writable)
{
    if (PIChannelPortRecord* record = Find(port))
        record->writable = writable;
}

} // namespace Host
