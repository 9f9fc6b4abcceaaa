#pragma once

#include "Core/General/IRequestTools.h"

namespace ORV::Reprojection
{

// The document's Transform request carried out by the reprojection filter; GeoCrop goes to the
// tools that were installed before these (refused when there were none).
class CReprojectionRequestTools : public Core::IRequestTools
{
public:
    // Installs the one instance over whatever is installed now; later calls do nothing.
    static void InstallOnce();

    bool Reproject(ORV::CTransformationData const& data, Core::Geo::CGeoreferenceInfo& destination) override;
    bool GeoCrop(Common::CString const& name, RezIvur::BRect const& rectangle) override;

private:
    explicit CReprojectionRequestTools(Core::IRequestTools* next) : m_next(next) {}

    Core::IRequestTools* m_next;
};

} // namespace ORV::Reprojection
