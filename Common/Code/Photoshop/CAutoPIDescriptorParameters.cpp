/*
 * Builds a callable duplicate of the editor's descriptor parameters. The two procedure suites are
 * copied first, then the parameter block, whose suite pointers are turned to those copies. A new
 * host always replaces the earlier copy.
 */
#include "Common/Code/Photoshop/CAutoPIDescriptorParameters.h"

namespace Common::Photoshop
{

CAutoPIDescriptorParameters::CAutoPIDescriptorParameters()
    : m_writeProcs(16, offsetof(WriteDescriptorProcs, openWriteDescriptorProc)),
      m_readProcs(18, offsetof(ReadDescriptorProcs, openReadDescriptorProc))
{
}

CAutoPIDescriptorParameters::~CAutoPIDescriptorParameters()
{
    DestroyMacO();
}

void CAutoPIDescriptorParameters::Initialize(PIDescriptorParameters* host)
{
    m_host = host;
    DestroyMacO();
    if (m_host != nullptr)
        CreateMacO();
}

void CAutoPIDescriptorParameters::CreateMacO()
{
    // Reads through m_host without a check, so it must not be null here; Initialize tests it
    // first.
    m_writeProcs.Initialize(m_host->writeDescriptorProcs);
    m_readProcs.Initialize(m_host->readDescriptorProcs);
    PIDescriptorParameters* copy = nullptr;
    if (CloneStructure<PIDescriptorParameters>(m_host, &copy) != 0)
        throw static_cast<long>(-1);
    m_copy = copy;
    // The clone is bytewise and still names the editor's suites until these two assignments.
    m_copy->writeDescriptorProcs = m_writeProcs.GetProcs();
    m_copy->readDescriptorProcs = m_readProcs.GetProcs();
}

void CAutoPIDescriptorParameters::DestroyMacO() noexcept
{
    m_writeProcs.DestroyMacOProcsSet();
    m_readProcs.DestroyMacOProcsSet();
    if (m_copy != nullptr)
    {
        DisposePtr(reinterpret_cast<Ptr>(m_copy));
        m_copy = nullptr;
    }
}

} // namespace Common::Photoshop
