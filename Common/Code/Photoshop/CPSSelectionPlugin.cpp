/*
 * Connects the editor's calls for a selection plug-in to OnAbout and OnRun. Enter stores the
 * parameter block first, because GetSelectionParams and GetPluginRef read it while those handlers
 * run.
 */
#include "Common/Code/Photoshop/CPSSelectionPlugin.h"

#include <QObject>

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPSActionControl.h"

namespace Common::Photoshop
{

CString const& kErrorSelectionParamBlockNotSet()
{
    static CString const text(QObject::tr("[Internal Error]: selection param block is not properly set."));
    return text;
}

CPSSelectionPlugin::CPSSelectionPlugin(CString const& eventStringID, CString const& name) : CPSPlugin(name)
{
    // The lookup goes through the action control suite and throws on failure, so construction
    // fails when the event has no ID.
    SetEventID(CPSActionControl::StringIDToTypeID(eventStringID.ToString().c_str()));
}

CPSSelectionPlugin::~CPSSelectionPlugin() = default;

int16_t CPSSelectionPlugin::Enter(int16_t selector, void* params, int32_t*)
{
    m_params = static_cast<PISelectionParams*>(params);
    int32_t const result = selector == kPISelectionSelectorAbout ? OnAbout() : OnRun();
    return static_cast<int16_t>(result);
}

PISelectionParams* CPSSelectionPlugin::GetSelectionParams() const
{
    if (m_params == nullptr)
        throw CException(kErrorSelectionParamBlockNotSet(), CException::eNormal, CEXCEPTION_LOCATION);
    return m_params;
}

SPPlugin* CPSSelectionPlugin::GetPluginRef() const
{
    // The block stays stored after Enter returns, so a non-null m_params does not show that this
    // plug-in is running. The current plug-in is therefore compared too, by event ID.
    auto const* const current = dynamic_cast<CPSPlugin const*>(GetCurrentPlugin());
    if (current == nullptr || current->GetEventID() != GetEventID() || m_params == nullptr)
        return nullptr;
    return m_params->plugInRef;
}

int32_t CPSSelectionPlugin::OnAbout()
{
    return 0;
}

} // namespace Common::Photoshop
