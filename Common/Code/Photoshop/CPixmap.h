#pragma once

#include <QPixmap>

#include "Common/Code/General/CString.h"

namespace Common::Raster
{

// A picture from the current plug-in's bundle resources.
class CPixmap : public QPixmap
{
public:
    // Not used on this platform; callers pass 1.
    enum eResourceType : int
    {
        eResourceFile = 1
    };

    // Loads the named file of the resources folder (format from the file). A picture that cannot
    // be loaded, or asked for while no plug-in is current, stays null and is noted on the debug
    // output.
    CPixmap(CString const& name, eResourceType type);
    ~CPixmap() override;

    // Loads the file as PNG.
    void LoadPNG(CString const& path);

    // The picture of the named file, read once for each resources folder: pictures drawn many
    // times (a marker per point) share one copy. One that cannot be loaded is null, noted once.
    static QPixmap Shared(CString const& name);

private:
    // The current plug-in's resources folder, empty when there is none or it cannot be found.
    static QString ResourcesFolder();
};

} // namespace Common::Raster
