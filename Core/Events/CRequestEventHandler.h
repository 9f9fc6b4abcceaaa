#pragma once

#include "Common/Code/Events/CEventHandler.h"

namespace ORV::Core::Events
{

class CConvertToGeoTiffRequestEvent;
class CSpecifyCoordinateSystemRequestEvent;
class CSpecifyReferenceFileRequestEvent;
class CGeoCropRequestEvent;
class CTransformRequestEvent;

// Handlers that carry out the product's commands. Every operation does nothing by default, so a handler overrides what it needs.
class CRequestEventHandler : public Common::Events::CEventHandler
{
public:
    CRequestEventHandler() = default;
    ~CRequestEventHandler() override = default;

    virtual void OnConvertToGeoTiffRequest(CConvertToGeoTiffRequestEvent const& /*event*/) {}
    virtual void OnSpecifyCoordinateSystemRequest(CSpecifyCoordinateSystemRequestEvent const& /*event*/) {}
    virtual void OnSpecifyReferenceFileRequest(CSpecifyReferenceFileRequestEvent const& /*event*/) {}
    virtual void OnGeoCropRequest(CGeoCropRequestEvent const& /*event*/) {}
    virtual void OnReprojectionRequest(CTransformRequestEvent const& /*event*/) {}
};

} // namespace ORV::Core::Events
