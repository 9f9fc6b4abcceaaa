#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Core/Events/Requests/CConvertToGeoTiffData.h"
#include "Core/Events/Requests/CConvertToGeoTiffRequestEvent.h"
#include "Core/General/CCommandAutoPlugin.h"

namespace ORV
{

// Convert to GeoTIFF ('ACGT', "ConvertToGeoTiff"): chooses and checks the TIFF file the current
// document is saved as with its georeference inside.
class CConvertToGeoTiffPlugin
    : public Core::CCommandAutoPlugin<CConvertToGeoTiffData, Core::Events::CConvertToGeoTiffRequestEvent>,
      public Common::CSingleton<CConvertToGeoTiffPlugin>
{
public:
    static constexpr uint32_t kClassID = 'ACGT';
    // "GeoTIFF files(*.tif *.tiff)", the save dialog's filter.
    static char const* const kGeoTiffFilter;

    CConvertToGeoTiffPlugin();

    // An open, georeferenced document whose reference format is not GeoTIFF yet.
    void VerifyConditions() const override;
    void ErrorWarning(Common::CString const& summary, Common::CString const& detail, Common::CString const& about) const override;
    // The save dialog, proposing the record's path or one made from the document's; null when the
    // user cancels it or declines to replace an existing file.
    Core::Events::CRequestEvent* CreateEventFromGUI(QWidget* parent, Core::CPluginData const* data) override;
    Core::Events::CRequestEvent* CreateEventFromScript(Core::CScriptData const& data) override;

private:
    static Common::CString ProposedPath(CConvertToGeoTiffData const* recorded);
};

} // namespace ORV
