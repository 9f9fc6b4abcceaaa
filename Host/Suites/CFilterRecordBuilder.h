#pragma once

#include "Host/Engine/CDescriptor.h"
#include "Platform/Photoshop/PIFilter.h"
#include "Platform/Photoshop/PISelection.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace Host
{

class CChannelChains;
class CHostEngine;

// Builds the record of one filter or selection call: the editor's callbacks, its callback suites
// (versions and counts filled from each suite's layout, found with offsetof) and the descriptor
// parameters that carry the played descriptor as a flattened handle. The flattened descriptor the
// plug-in leaves behind is freed with the builder.
class CFilterRecordBuilder
{
public:
    CFilterRecordBuilder(CHostEngine& engine, SPPlugin* plugin, CDescriptor const* descriptor, int32_t options);
    ~CFilterRecordBuilder();
    CFilterRecordBuilder(CFilterRecordBuilder const&) = delete;
    CFilterRecordBuilder& operator=(CFilterRecordBuilder const&) = delete;

    FilterRecord* Record() { return &m_record; }
    PISelectionParams* SelectionParams() { return &m_selection; }
    PIDescriptorParameters* DescriptorParameters() { return &m_parameters; }
    // The descriptor the plug-in left in the descriptor parameters, if it left a readable one.
    std::optional<CDescriptor> LeftDescriptor() const;

    // The editor's suite tables every record points to.
    static BufferProcs* Buffer();
    static ResourceProcs* Resource();
    static HandleProcs* Handle();
    static ImageServicesProcs* ImageServices();
    static PropertyProcs* Property();
    static ChannelPortProcs* ChannelPort();
    static WriteDescriptorProcs* WriteDescriptor();
    static ReadDescriptorProcs* ReadDescriptor();

    // What a plug-in is told of a play's dialog option: shown when the play displays dialogs, not
    // shown for a silent play or one without dialogs.
    static int16_t PlayInfo(int32_t options);

    // Where a suite's procedures start and how many it holds.
    template <class Procs> static constexpr int16_t ProcCount(std::size_t firstProcOffset)
    {
        return static_cast<int16_t>((sizeof(Procs) - firstProcOffset) / sizeof(void (*)(void)));
    }

private:
    // The active document's channel chains become the record's document description.
    void DescribeActiveDocument();

    CHostEngine& m_engine;
    FilterRecord m_record{};
    PISelectionParams m_selection{};
    PIDescriptorParameters m_parameters{};
    std::unique_ptr<CChannelChains> m_chains;
};

} // namespace Host
