#include "Common/Code/Photoshop/CPixmap.h"

#include <QDebug>
#include <QImage>
#include <QPixmapCache>
#include <QSet>

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CAdobePlugin.h"

namespace Common::Raster
{

QString CPixmap::ResourcesFolder()
{
    CAdobePlugin const* const current = CAdobePlugin::GetCurrentPlugin();
    try
    {
        if (current != nullptr)
            return current->GetPathToBundleResources();
    }
    catch (CException const&)
    {
        // Where the resources are could not be found: the picture stays null like any other
        // picture that cannot be loaded.
    }
    return QString();
}

CPixmap::CPixmap(CString const& name, eResourceType)
{
    QString const folder = ResourcesFolder();
    if (folder.isEmpty() || !load(folder + name, nullptr, Qt::AutoColor))
        qDebug("CPixmap try load: %s", name.toLocal8Bit().data());
}

QPixmap CPixmap::Shared(CString const& name)
{
    // QPixmapCache holds the pictures so that they go with the application; it keeps no null one.
    static QSet<QString> missing;
    QString const key = QStringLiteral("Common::Raster::CPixmap:") + ResourcesFolder() + QLatin1Char('|') + name;
    QPixmap picture;
    if (missing.contains(key) || QPixmapCache::find(key, &picture))
        return picture;
    picture = CPixmap(name, eResourceFile);
    if (picture.isNull())
        missing.insert(key);
    else
        QPixmapCache::insert(key, picture);
    return picture;
}

CPixmap::~CPixmap() = default;

void CPixmap::LoadPNG(CString const& path)
{
    QImage image;
    if (image.load(path, "PNG"))
        convertFromImage(image, Qt::AutoColor);
}

} // namespace Common::Raster
