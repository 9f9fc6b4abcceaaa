#pragma once

#include "Common/Code/General/CString.h"

namespace RezIvur
{
class BRect;
}

namespace ORV
{
class CTransformationData;
}

namespace ORV::Core
{

namespace Geo
{
class CGeoreferenceInfo;
}

// The commands' tools that the document's requests run but that live with the plug-ins: the
// reprojection of the current document and the crop of GeoCrop. The plug-ins install them; until
// then the Transform and GeoCrop requests are refused.
class IRequestTools
{
public:
    virtual ~IRequestTools() = default;

    // Reprojects every layer of the current document inside one History state named "Transform";
    // true when the editor reported success, with the reprojected georeference in `destination`.
    virtual bool Reproject(ORV::CTransformationData const& data, Geo::CGeoreferenceInfo& destination) = 0;
    // Crops the current document to the pixel rectangle inside one History state named `name`;
    // true when the editor reported success.
    virtual bool GeoCrop(Common::CString const& name, RezIvur::BRect const& rectangle) = 0;

    // The installed tools stay the installer's; null uninstalls them.
    static void Install(IRequestTools* tools) { s_installed = tools; }
    static IRequestTools* Installed() { return s_installed; }

private:
    static inline IRequestTools* s_installed = nullptr;
};

} // namespace ORV::Core
