#pragma once

#include "Common/Code/Photoshop/CAutoFilterProcsSet.h"
#include "Platform/Photoshop/PIFilter.h"

namespace Common::Photoshop
{

// The callable copy of the filter record's descriptor parameters: a copy of the parameters whose
// write- and read-descriptor suites are the callable copies of the editor's.
class CAutoPIDescriptorParameters
{
public:
    CAutoPIDescriptorParameters();
    CAutoPIDescriptorParameters(CAutoPIDescriptorParameters const&) = delete;
    CAutoPIDescriptorParameters& operator=(CAutoPIDescriptorParameters const&) = delete;
    ~CAutoPIDescriptorParameters();

    // Remembers the editor's parameters (null: the call carries none, and no copy is made) and
    // makes a fresh copy. A copy that cannot be allocated throws a bare long -1.
    void Initialize(PIDescriptorParameters* host);
    void CreateMacO();
    void DestroyMacO() noexcept;

    PIDescriptorParameters* GetHostParameters() const { return m_host; }
    // The callable copy, or null.
    PIDescriptorParameters* GetParameters() const { return m_copy; }
    PIDescriptorParameters* operator->() const { return m_copy; }
    CAutoFilterProcsSet<WriteDescriptorProcs> const& GetWriteProcs() const { return m_writeProcs; }
    CAutoFilterProcsSet<ReadDescriptorProcs> const& GetReadProcs() const { return m_readProcs; }

private:
    PIDescriptorParameters* m_host = nullptr;
    PIDescriptorParameters* m_copy = nullptr;
    CAutoFilterProcsSet<WriteDescriptorProcs> m_writeProcs;
    CAutoFilterProcsSet<ReadDescriptorProcs> m_readProcs;
};

} // namespace Common::Photoshop
