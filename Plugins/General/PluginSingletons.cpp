#include "Plugins/General/PluginSingletons.h"

#include "Core/Events/CMosaicEvent.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/CProductSingletons.h"
#include "Plugins/GCP/CGCPFilter.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CMenuLauncher.h"
#include "Plugins/GeoCrop/CGeoCropPlugin.h"
#include "Plugins/General/CPalettePicks.h"
#include "Plugins/ConvertToGeoTiff/CConvertToGeoTiffPlugin.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"
#include "Plugins/General/CRequestTools.h"
#include "Plugins/General/CSelectionGetterPlugin.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"
#include "Plugins/Reprojection/CReprojectionFilter.h"
#include "Plugins/SpecifyReferenceFile/CSpecifyReferenceFilePlugin.h"
#include "Plugins/Reprojection/CReprojectionRequestTools.h"
#include "Plugins/Reprojection/CTransformPlugin.h"

namespace ORV
{

namespace
{
template <class T> Core::CProductSingletons::SSingleton Singleton(char const* name)
{
    return {name, [] { T::Create(); }, [] { T::Destroy(); }};
}
} // namespace

void RegisterPluginSingletons()
{
    static bool s_registered = false;
    if (s_registered)
        return;
    s_registered = true;
    Core::CProductSingletons::Add(Singleton<CCommandFilter>("command filter"));
    Core::CProductSingletons::Add(Singleton<GCP::CGCPFilter>("GCP filter"));
    Core::CProductSingletons::Add(Singleton<Mosaic::CMosaicingFilter>("mosaicking filter"));
    Core::CProductSingletons::Add(Singleton<Reprojection::CReprojectionFilter>("reprojection filter"));
    Core::CPSAutoPlugin::SetAboutBox(&Core::CMenuLauncher::OnOpenAboutDialog);
    // The command plug-ins the palette's picks reach.
    CPalettePicks::RegisterCommand('HllC', CPalettePicks::RequestOf<CConvertToGeoTiffPlugin>());
    CPalettePicks::RegisterCommand('HllD', CPalettePicks::RequestOf<CSpecifyCoordinateSystemPlugin>());
    CPalettePicks::RegisterCommand('HllA', CPalettePicks::RequestOf<CSpecifyReferenceFilePlugin>());
    CPalettePicks::RegisterCommand('HllL', [](QWidget* parent) { return CGeoCropPlugin::Create()->CreateEventFromGUI(parent, nullptr); });
    // Transform checks the document in its dialog: one georeferenced without a coordinate system is
    // offered Specify Coordinate System instead.
    CPalettePicks::RegisterCommand('HllN', [](QWidget* parent) { return CTransformPlugin::Create()->CreateEventFromGUI(parent, nullptr); });
    // A mosaic event carries the offset of the last mosaicking run; the step is made when none ran yet.
    Core::Events::CMosaicEvent::SetNWOffsetSource([] { return Mosaic::CMosaicingFilter::Get()->GetNWOffset(); });
    // The document's geo-crop requests crop through the geo-crop command.
    CRequestTools::InstallOnce();
    // The documents read the marquee through the selection getter.
    CSelectionGetterPlugin::InstallOnce();
    // The document's Transform request runs the reprojection filter.
    Reprojection::CReprojectionRequestTools::InstallOnce();
}

} // namespace ORV
