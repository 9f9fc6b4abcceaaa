#pragma once

#include "Common/Code/Events/CEventHandler.h"
#include "Common/Code/General/CString.h"

namespace ORV::Core::Events
{

class CTilingEvent;

// Handlers of application events: whole documents and the application. Every operation does nothing by default, so a handler overrides what it needs.
class CApplicationEventHandler : public Common::Events::CEventHandler
{
public:
    CApplicationEventHandler() = default;
    ~CApplicationEventHandler() override = default;

    virtual void OnActionPlayed(int const& /*documentID*/) {}
    virtual void OnDocumentCreated(int const& /*documentID*/) {}
    virtual void OnDocumentOpened(int const& /*documentID*/) {}
    virtual void OnDocumentEditInImageReady(int const& /*documentID*/) {}
    virtual void OnDocumentClosed(int const& /*documentID*/, Common::CString const& /*path*/, Common::CString const& /*format*/, bool /*flag*/) {}
    virtual void OnDocumentFromImage(int const& /*documentID*/) {}
    virtual void OnDocumentFromCalculations(int const& /*documentID*/) {}
    virtual void OnDocumentFromLayer(int const& /*documentID*/) {}
    virtual void OnDocumentFromSelection(int const& /*documentID*/) {}
    virtual void OnBeforeDocumentSave(int const& /*documentID*/) {}
    virtual void OnDocumentSaved(int const& /*documentID*/) {}
    virtual void OnDocumentSavedAs(int const& /*documentID*/) {}
    virtual void OnDocumentSavedACopy(int const& /*documentID*/, Common::CString const& /*path*/, Common::CString const& /*format*/) {}
    virtual void OnAntiAliasedPICTImported(int const& /*documentID*/) {}
    virtual void OnPICTResourceImported(int const& /*documentID*/) {}
    virtual void OnBatchCompleted(int /*documentID*/, Common::CString const& /*path*/) {}
    virtual void OnContractSheetIIComplited(int const& /*documentID*/) {}
    virtual void OnCropStraightenPhotosComplited(int const& /*documentID*/) {}
    virtual void OnPicturePackageComplited(int const& /*documentID*/) {}
    virtual void OnScriptPlayed(int const& /*documentID*/) {}
    virtual void OnDocumentChanged(int const& /*documentID*/) {}
    virtual void OnDocumentReverted(int const& /*documentID*/) {}
    virtual void OnDocumentSelected(int const& /*documentID*/) {}
    virtual void OnDocumentFromChannel(int const& /*documentID*/) {}
    virtual void OnChannelsSplit() {}
    virtual void OnDocumentFromSmartObject(int const& /*documentID*/) {}
    virtual void OnApplicationLaunched() {}
    virtual void OnIdleEvent() {}
    virtual void OnTiling(CTilingEvent const& /*event*/) {}
};

} // namespace ORV::Core::Events
