#pragma once

#include "Common/Code/General/CString.h"
#include "Core/General/CPluginData.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BSharedPtr.h"

struct _ADsc;

namespace ORV
{

namespace Core
{
class CScriptData;
namespace Geo
{
class CGeoreferenceInfo;
}
} // namespace Core

// The Specify Coordinate System command's parameters: a system named by issuer and code (recorded
// under 'CSIs' and 'CSCo', with its name under 'CSNm'), none ("Unknown" for both), or the system of
// another open document (mode 1, 'RDID', with its title 'RDTl' and path 'RDPt'). Copies share the
// coordinate system.
struct CSpecifyCoordinateSystemData : public Core::CPluginData
{
    CSpecifyCoordinateSystemData() = default;
    // The record for a given system: selection mode 0 (given), no reference document, an empty
    // system accepted as none.
    explicit CSpecifyCoordinateSystemData(RezIvur::BSharedPtr<RezIvur::BCoordSys> system) : coordinateSystem(std::move(system)), unknownAccepted(true) {}
    // The constructors below check the record.
    explicit CSpecifyCoordinateSystemData(Core::CScriptData const& data);
    explicit CSpecifyCoordinateSystemData(_ADsc* const& descriptor);
    // The system of the open document with that ID (mode 1).
    explicit CSpecifyCoordinateSystemData(long referenceDocument);
    // The choice a georeference holds: its reference document (mode 1) or its system (mode 0, none
    // accepted). Not checked.
    explicit CSpecifyCoordinateSystemData(Core::Geo::CGeoreferenceInfo const& georeference);
    CSpecifyCoordinateSystemData(CSpecifyCoordinateSystemData const&) = default;
    CSpecifyCoordinateSystemData& operator=(CSpecifyCoordinateSystemData const&) = default;

    void Init(Core::CScriptData const& data);
    // True when VerifyData passes; never throws.
    bool Verify() const;
    void VerifyData() const override;
    // A new descriptor holding the record, the caller's.
    _ADsc* CreateActionDescriptor() const;

    int referenceDocumentID = 0;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> coordinateSystem;
    int selectionMode = 0;
    bool unknownAccepted = false;
    // The issuer and code a script asked for ("EPSG:3857"), named when no such system is found.
    Common::CString requested;
};

} // namespace ORV
