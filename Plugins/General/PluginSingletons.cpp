#include "Plugins/General/PluginSingletons.h"

#include "Core/Events/CMosaicEvent.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/CProductSingletons.h"
#include "Plugins/GCP/CGCPFilter.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CMenuLauncher.h"
#include "Plugins/Mosaic/CMosaicingFilter.h"
#include "Plugins/Reprojection/CReprojectionFilter.h"
#include "Plugins/Reprojection/CReprojectionRequestTools.h"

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
    // A mosaic event carries the offset of the last mosaicking run; the step is made when none ran yet.
    Core::Events::CMosaicEvent::SetNWOffsetSource([] { return Mosaic::CMosaicingFilter::Get()->GetNWOffset(); });
    // The document's Transform request runs the reprojection filter.
    Reprojection::CReprojectionRequestTools::InstallOnce();
}

} // namespace ORV
