#pragma once

#include "Host/Engine/CDescriptor.h"

#include <optional>
#include <string>

namespace Host
{

class CHostEngine;

// What an executor of a played event is given, and what it hands back: a result descriptor for the
// player and the descriptor the notifiers receive (the played one unless the executor sets another).
class CPlayContext
{
public:
    CPlayContext(CHostEngine& engine, PIFourCC event, CDescriptor descriptor, int32_t options);

    CHostEngine& Engine() { return m_engine; }
    PIFourCC Event() const { return m_event; }
    CDescriptor const& Descriptor() const { return m_descriptor; }
    int32_t Options() const { return m_options; }

    void SetResult(CDescriptor result) { m_result = std::move(result); }
    std::optional<CDescriptor> const& Result() const { return m_result; }

    void SetNotifiedDescriptor(CDescriptor descriptor) { m_notified = std::move(descriptor); }
    CDescriptor const& NotifiedDescriptor() const { return m_notified ? *m_notified : m_descriptor; }

    // A new state of the document's History list.
    void AddHistoryState(std::string name);

private:
    CHostEngine& m_engine;
    PIFourCC m_event;
    CDescriptor m_descriptor;
    int32_t m_options;
    std::optional<CDescriptor> m_result;
    std::optional<CDescriptor> m_notified;
};

} // namespace Host
