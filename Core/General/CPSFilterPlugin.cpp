/*
 * Takes the editor's filter calls, keeps the record of the current call in a member, and turns the
 * selector into a call of one of the virtual operations. Enter stores the record before anything
 * else, because the operations and ReadCommand reach it through GetFilterRecord. Callback sets and
 * application are held by scope objects, so they are given back even when an operation throws.
 */
#include "Core/General/CPSFilterPlugin.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/FilterProcs.h"

#include <QObject>

namespace ORV::Core
{

namespace
{
// The callback sets are the record's only for the length of the call, whichever way it ends.
class CFilterProcsScope
{
public:
    explicit CFilterProcsScope(FilterRecord* record) { Common::Photoshop::AcquireFilterProcs(record); }
    ~CFilterProcsScope() { Common::Photoshop::ReleaseFilterProcs(); }
    CFilterProcsScope(CFilterProcsScope const&) = delete;
    CFilterProcsScope& operator=(CFilterProcsScope const&) = delete;
};
} // namespace

CPSFilterPlugin::CPSFilterPlugin(uint32_t classID, Common::CString const& name)
    : Common::Photoshop::CPSPlugin(classID, name)
{
}

CPSFilterPlugin::CPSFilterPlugin(Common::CString const& stringID, Common::CString const& name)
    : Common::Photoshop::CPSPlugin(name)
{
    // The byte array from toLatin1 is a temporary that lives until the end of this statement, long
    // enough for the call to read it.
    SetEventID(Common::Photoshop::CPSActionControl::StringIDToTypeID(stringID.toLatin1().constData()));
}

CPSFilterPlugin::~CPSFilterPlugin() = default;

Common::CString const& CPSFilterPlugin::kErrorFilterRecordNotSet()
{
    static Common::CString const text(QObject::tr("[Internal Error]: Filter record is not properly set."));
    return text;
}

Common::CString const& CPSFilterPlugin::kErrorAdobeUnknownFilterSelector()
{
    static Common::CString const text(QObject::tr("[Internal Error]: Unknown Adobe filter selector."));
    return text;
}

SPPlugin* CPSFilterPlugin::GetPluginRef() const
{
    auto const* current = dynamic_cast<Common::Photoshop::CPSPlugin const*>(Common::CAdobePlugin::GetCurrentPlugin());
    // Plug-ins are matched by event ID, not by address, so another object carrying the same ID
    // also counts as this filter.
    if (!current || current->GetEventID() != GetEventID() || !m_filterRecord)
        return nullptr;
    return m_filterRecord->plugInRef;
}

FilterRecord* CPSFilterPlugin::GetFilterRecord() const
{
    if (!m_filterRecord)
        throw Common::CException(kErrorFilterRecordNotSet(), Common::CException::eNormal, CEXCEPTION_LOCATION);
    return m_filterRecord;
}

int32_t CPSFilterPlugin::Enter(int16_t selector, FilterRecord* record, int32_t*)
{
    m_filterRecord = record;
    // Declared before the application, so it is destroyed after it: the callback sets outlast the
    // application at the end of the call.
    CFilterProcsScope const procs(record);
    Common::GUI::CApplicationWrapper const application;
    return Dispatch(selector);
}

int32_t CPSFilterPlugin::Dispatch(int16_t selector)
{
    // The cast makes a negative selector large, -1 becoming 65535, so it ends in the default
    // branch and throws.
    switch (static_cast<uint16_t>(selector))
    {
    case kPIFilterSelectorAbout:
        OnAbout();
        return 0;
    case kPIFilterSelectorParameters:
        return OnParameters();
    case kPIFilterSelectorPrepare:
        return OnPrepare();
    case kPIFilterSelectorStart:
        return OnStart();
    case kPIFilterSelectorContinue:
        return OnContinue();
    case kPIFilterSelectorFinish:
        return OnFinish();
    default:
        throw Common::CException(kErrorAdobeUnknownFilterSelector(), Common::CException::eNormal, CEXCEPTION_LOCATION);
    }
}

void CPSFilterPlugin::GetCommand(uint32_t& type, uint32_t& value)
{
    ReadCommand('HLkC', type, value);
}

void CPSFilterPlugin::ReadCommand(uint32_t key, uint32_t& type, uint32_t& value) const
{
    // Both outputs are set before anything can return or throw, so the caller gets 'null' for each
    // when there is no descriptor or the key is absent. A missing filter record still throws.
    type = 'null';
    value = 'null';
    FilterRecord const* record = GetFilterRecord();
    if (!record->descriptorParameters || !record->descriptorParameters->descriptor)
        return;
    Common::Photoshop::CPIActionDesc const descriptor(record->descriptorParameters->descriptor);
    if (descriptor.HasKey(key))
        descriptor.GetEnumerated(key, &type, &value);
}

} // namespace ORV::Core
