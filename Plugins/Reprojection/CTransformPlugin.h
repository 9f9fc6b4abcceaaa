#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/Events/Requests/CTransformRequestEvent.h"
#include "Core/Events/Requests/CTransformationData.h"
#include "Core/General/CCommandAutoPlugin.h"

namespace ORV
{

// Transform ('ATr ', "Transform"): reprojects the current document to another coordinate system.
// The record comes from the Transform dialog or from a played action; the current document's
// request handler runs the reprojection filter with it.
class CTransformPlugin : public Core::CCommandAutoPlugin<CTransformationData, Core::Events::CTransformRequestEvent>,
                         public Common::CSingleton<CTransformPlugin>
{
public:
    static constexpr uint32_t kClassID = 'ATr ';

    CTransformPlugin();
    ~CTransformPlugin() override;

    // An open document with a supported colour mode, a valid georeference and a coordinate system.
    void VerifyConditions() const override;
    void ErrorWarning(Common::CString const& summary, Common::CString const& detail, Common::CString const& about) const override;
    // The Transform dialog over the record given (or one estimated from the document); null when it
    // was closed. A georeferenced document without a coordinate system is refused with a warning.
    Core::Events::CRequestEvent* CreateEventFromGUI(QWidget* parent, Core::CPluginData const* previous) override;
    // The record read from the script data, without a dialog; CException when it cannot be read.
    Core::Events::CRequestEvent* CreateEventFromScript(Core::CScriptData const& script) override;

    // Whether a layer of the current document must be rasterised before it can be reprojected; the
    // selected layer is the same afterwards.
    static bool IsRasterizationRequired();
};

} // namespace ORV
