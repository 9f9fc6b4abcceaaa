#include "Common/Code/Photoshop/CPixmap.h"

#include <QDebug>
#include <QImage>

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CAdobePlugin.h"

namespace Common::Raster
{

CPixmap::CPixmap(CString const& name, eResourceType)
{
    CAdobePlugin const* const current = CAdobePlugin::GetCurrentPlugin();
    bool loaded = false;
    try
    {
        if (current != nullptr)
            loaded = load(current->GetPathToBundleResources() + name, nullptr, Qt::AutoColor);
    }
    catch (CException const&)
    {
        // Where the resources are could not be found: the picture stays null like any other
        // picture that cannot be loaded.
    }
    if (!loaded)
        qDebug("CPixmap try load: %s", name.toLocal8Bit().data());
}

CPixmap::~CPixmap() = default;

void CPixmap::LoadPNG(CString const& path)
{
    QImage image;
    if (image.load(path, "PNG"))
        convertFromImage(image, Qt::AutoColor);
}

} // namespace Common::Raster
