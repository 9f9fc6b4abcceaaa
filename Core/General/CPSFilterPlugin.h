#pragma once

#include "Common/Code/Photoshop/CPSPlugin.h"
#include "Platform/Photoshop/PIFilter.h"

namespace ORV::Core
{

// Base of the bundle's filter plug-ins: Enter keeps the editor's filter record for the call, makes
// its callback sets available to the host layer, and maps the selectors 0 to 5 onto the six
// operations a filter overrides.
class CPSFilterPlugin : public Common::Photoshop::CPSPlugin
{
public:
    CPSFilterPlugin(uint32_t classID, Common::CString const& name);
    // The event ID becomes the editor's type ID of the string ID; an absent or failing action
    // control suite throws CPSException.
    CPSFilterPlugin(Common::CString const& stringID, Common::CString const& name);
    ~CPSFilterPlugin() override;

    // The record's plug-in reference while this filter is the current plug-in; null otherwise.
    SPPlugin* GetPluginRef() const override;

    virtual void OnAbout() {}
    virtual int32_t OnParameters() { return 0; }
    virtual int32_t OnPrepare() { return 0; }
    virtual int32_t OnStart() { return 0; }
    virtual int32_t OnContinue() { return 0; }
    virtual int32_t OnFinish() { return 0; }
    // The enumerated 'HLkC' of the triggering descriptor; 'null' and 'null' without one.
    virtual void GetCommand(uint32_t& type, uint32_t& value);

    int32_t Enter(int16_t selector, FilterRecord* record, int32_t* data);
    // Throws CException with kErrorFilterRecordNotSet before the first Enter.
    FilterRecord* GetFilterRecord() const;

    static Common::CString const& kErrorFilterRecordNotSet();
    static Common::CString const& kErrorAdobeUnknownFilterSelector();

protected:
    // The enumerated value under `key` of the descriptor the filter was played with; 'null' and
    // 'null' when it was played without one or the key is absent.
    void ReadCommand(uint32_t key, uint32_t& type, uint32_t& value) const;

private:
    int32_t Dispatch(int16_t selector);

    FilterRecord* m_filterRecord = nullptr;
};

} // namespace ORV::Core
