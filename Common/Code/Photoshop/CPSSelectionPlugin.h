#pragma once

#include <cstdint>

#include "Common/Code/Photoshop/CPSPlugin.h"
#include "Platform/Photoshop/PISelection.h"

namespace Common::Photoshop
{

// A selection plug-in of the bundle. Its event is named by a string ID.
class CPSSelectionPlugin : public CPSPlugin
{
public:
    CPSSelectionPlugin(CString const& eventStringID, CString const& name);
    ~CPSSelectionPlugin() override;

    // Keeps the editor's parameter block, then runs OnAbout for selector 0 and OnRun for any
    // other; returns what that gives. data is not used.
    int16_t Enter(int16_t selector, void* params, int32_t* data);

    // The editor's block of the latest call; without one this throws CException
    // kErrorSelectionParamBlockNotSet.
    PISelectionParams* GetSelectionParams() const;
    // The editor's reference of this plug-in while it is the current plug-in (from its parameter
    // block); null otherwise.
    SPPlugin* GetPluginRef() const override;

    virtual int32_t OnRun() = 0;
    // Shows nothing.
    virtual int32_t OnAbout();

private:
    PISelectionParams* m_params = nullptr;
};

// "[Internal Error]: selection param block is not properly set."
CString const& kErrorSelectionParamBlockNotSet();

} // namespace Common::Photoshop
