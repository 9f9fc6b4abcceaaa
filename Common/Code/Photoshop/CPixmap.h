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
};

} // namespace Common::Raster
