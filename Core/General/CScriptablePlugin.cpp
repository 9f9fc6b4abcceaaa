/*
 * Runs a command's work inside one named History state and carries its error around the editor's
 * call. The callback stores the exception and answers with a cancel code; once the editor has
 * returned, the error is shown.
 */
#include "Core/General/CScriptablePlugin.h"

#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Core/General/CErrorReport.h"

namespace ORV::Core
{

namespace
{
constexpr int32_t kCancelled = -128;
}

bool CScriptablePlugin::ExecuteEx(Common::CString const& name)
{
    Common::Photoshop::CPIActionRef document(true);
    document.PutIdentifier('Dcmn',
                           static_cast<uint32_t>(Common::Photoshop::CDocumentDesc::GetCurrentDocumentID()));
    // An error left from an earlier run must not be reported for this one.
    m_executeError = nullptr;
    int32_t const result = Common::Photoshop::CPSActionControl::SuspendHistory(SuspendHistoryCallback, this,
                                                                               name, document.Get());
    ReportKeptError();
    return result == 0;
}

int32_t CScriptablePlugin::SuspendHistoryCallback(void* data)
{
    auto* const plugin = static_cast<CScriptablePlugin*>(data);
    try
    {
        plugin->Execute();
        return 0;
    }
    catch (...)
    {
        plugin->m_executeError = std::current_exception();
        return kCancelled;
    }
}

void CScriptablePlugin::ReportKeptError()
{
    if (!m_executeError)
        return;
    std::exception_ptr const error = m_executeError;
    // Cleared before the report, so the error is shown once.
    m_executeError = nullptr;
    try
    {
        // Rethrown so that it is the current exception when the report is made.
        std::rethrow_exception(error);
    }
    catch (...)
    {
        CErrorReport::ShowCurrent(true);
    }
}

} // namespace ORV::Core
