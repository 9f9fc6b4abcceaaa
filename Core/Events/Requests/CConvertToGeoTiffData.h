#pragma once

#include "Common/Code/General/CString.h"
#include "Core/General/CPluginData.h"

struct _ADsc;

namespace ORV
{

namespace Core
{
class CScriptData;
}

// The Convert To GeoTIFF command's parameters: the TIFF file to write. Recorded under 'DFPh'.
// Copies are independent.
struct CConvertToGeoTiffData : public Core::CPluginData
{
    static constexpr unsigned long kKeyDestinationPath = 'DFPh';

    // An empty record, not checked.
    CConvertToGeoTiffData() = default;
    // The constructors from a path, script data and a recorded descriptor check the record. A record
    // from script data or a descriptor, played without the dialog's replace question, may name an
    // existing file only when it is a TIFF.
    explicit CConvertToGeoTiffData(Common::CString const& path);
    explicit CConvertToGeoTiffData(Core::CScriptData const& data);
    explicit CConvertToGeoTiffData(_ADsc* const& descriptor);
    CConvertToGeoTiffData(CConvertToGeoTiffData const&) = default;
    CConvertToGeoTiffData& operator=(CConvertToGeoTiffData const&) = default;

    // The path becomes the text under 'DFPh' when there is one.
    void Init(Core::CScriptData const& data);
    // A new descriptor holding 'DFPh', the caller's.
    _ADsc* CreateActionDescriptor() const;
    // Throws CException "No file path was specified.", "Destination path does not exist." or, for a
    // record from outside that names an existing folder or file other than a TIFF, "The destination
    // must be a TIFF file (.tif or .tiff).".
    void VerifyData() const override;

    Common::CString destinationPath;

private:
    bool m_fromOutside = false;
};

} // namespace ORV
