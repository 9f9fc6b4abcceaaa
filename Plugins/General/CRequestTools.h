#pragma once

#include "Core/General/IRequestTools.h"

namespace ORV
{

// The plug-ins' tools behind the document's requests: the geo-crop command crops; the reprojection
// is not there yet and refuses.
class CRequestTools : public Core::IRequestTools
{
public:
    bool Reproject(ORV::CTransformationData const& data, Core::Geo::CGeoreferenceInfo& destination) override;
    bool GeoCrop(Common::CString const& name, RezIvur::BRect const& rectangle) override;

    // Installs the one instance (later calls do nothing).
    static void InstallOnce();
};

} // namespace ORV
