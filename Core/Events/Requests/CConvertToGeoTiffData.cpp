/*
 * Stores, checks and records the destination path of a GeoTIFF conversion. A path given directly
 * is stored and verified; one read from script data or a descriptor is also marked as coming from
 * outside, which makes VerifyData test what it would replace. CreateActionDescriptor writes the
 * path under the key that Init reads, so a recorded step can be loaded again.
 */
#include "Core/Events/Requests/CConvertToGeoTiffData.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Core/General/CScriptData.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QObject>

namespace ORV
{

namespace
{

bool HasTiffSuffix(QFileInfo const& info)
{
    QString const suffix = info.suffix().toLower();
    return suffix == QLatin1String("tif") || suffix == QLatin1String("tiff");
}

// Nothing there yet, or a TIFF file: a replay may write it without asking. A link is written
// through, so the file it leads to must be a TIFF too.
bool MayBeReplacedUnasked(QString const& path)
{
    QFileInfo const info(path);
    // exists() follows links and is false for a broken one, so isSymLink() is asked too: a
    // dangling link is not taken for a free path and then fails isFile().
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isFile() && HasTiffSuffix(info) && HasTiffSuffix(QFileInfo(info.canonicalFilePath()));
}

} // namespace

CConvertToGeoTiffData::CConvertToGeoTiffData(Common::CString const& path) : destinationPath(path)
{
    VerifyData();
}

CConvertToGeoTiffData::CConvertToGeoTiffData(Core::CScriptData const& data) : m_fromOutside(true)
{
    Init(data);
    VerifyData();
}

CConvertToGeoTiffData::CConvertToGeoTiffData(_ADsc* const& descriptor) : m_fromOutside(true)
{
    Init(Core::CScriptData(descriptor));
    VerifyData();
}

// A missing key or a value that is not a string leaves destinationPath as it was; in a new record
// it is then empty, which VerifyData refuses.
void CConvertToGeoTiffData::Init(Core::CScriptData const& data)
{
    Common::CVariant value;
    if (data.FindByKey(kKeyDestinationPath, value) && value.GetKind() == Common::CVariant::eString)
        destinationPath = value.toString();
}

_ADsc* CConvertToGeoTiffData::CreateActionDescriptor() const
{
    Common::Photoshop::CPIActionDesc descriptor(true);
    descriptor.PutCString(static_cast<uint32_t>(kKeyDestinationPath), destinationPath);
    return descriptor.Detach();
}

void CConvertToGeoTiffData::VerifyData() const
{
    if (destinationPath.isEmpty())
        throw Common::CException(QObject::tr("No file path was specified."), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    // The later of the two slash kinds counts; without one the result is -1 and fileName becomes
    // the whole path.
    int const separator =
        static_cast<int>(std::max(destinationPath.lastIndexOf('/'), destinationPath.lastIndexOf('\\')));
    QString const fileName = destinationPath.mid(separator + 1);
    // A dot before the last character marks a file name, so "/out/a.tif" has the folder "/out"
    // tested, while "/out" must itself be a folder. "/a.tif" leaves an empty folder text, for
    // which the root is tested.
    bool const hasExtension = fileName.contains('.') && !fileName.endsWith('.');
    QString const folder =
        hasExtension ? destinationPath.left(std::max(separator, 0)) : QString(destinationPath);
    // A path without a folder part is a file in the current folder.
    bool const exists = hasExtension && separator < 0
                            ? true
                            : QFileInfo(folder.isEmpty() ? QStringLiteral("/") : folder).isDir();
    if (!exists)
        throw Common::CException(QObject::tr("Destination path does not exist."), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    if (m_fromOutside && !MayBeReplacedUnasked(destinationPath))
        throw Common::CException(QObject::tr("The destination must be a TIFF file (.tif or .tiff)."),
                                 Common::CException::eNormal, CEXCEPTION_LOCATION);
}

} // namespace ORV
