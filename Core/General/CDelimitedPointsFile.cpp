/*
 * Loads control points from a comma- or whitespace-delimited text file. Load clears the old
 * result, then runs Open, ReadData and Close in that order: Open checks the file and makes the
 * reader for the format's separator, ReadData copies out the points and the count of ignored
 * lines, and Close drops file and reader. Open and ReadData report failure by throwing, and Load
 * decides whether the error goes to the caller or into a message box. The getters return the
 * copied results, so they work after the file is closed.
 */
#include "Core/General/CDelimitedPointsFile.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Common/Code/Utilities/CMiscUtils.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/Geo/CDelimitedPointsReader.h"
#include "Platform/RezIvur/BRegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

namespace ORV::Core::Geo
{

namespace
{

using Common::CString;
using Common::GUI::CMessageBox;

CString kErrorCannotOpenFile()
{
    return QCoreApplication::translate("CDelimitedPointsFile", "Cannot open file.");
}

// A file that is there but is no regular file (a FIFO, a device, a folder) is named with the reason.
CString CannotOpenMessage(CString const& path, std::string const& why)
{
    if (Common::Utilities::CFileUtils::Exists(path) &&
        Common::Utilities::CFileUtils::GetFileType(path) != Common::Utilities::CFileUtils::eFileTypeFile)
        return CString(kErrorCannotOpenFile() + QLatin1Char(' ') + QString::fromStdString(why));
    return kErrorCannotOpenFile();
}

CString kErrorFileLoadFailed()
{
    return QCoreApplication::translate("CDelimitedPointsFile", "Cannot load points from the file.");
}

CString kWarningIgnoredLine1()
{
    return QCoreApplication::translate("CDelimitedPointsFile", "One non-empty line was ignored.");
}

CString kWarningIgnoredLinesMultiple()
{
    return QCoreApplication::translate("CDelimitedPointsFile", "%1 non-empty lines were ignored.");
}

CString TooLongMessage(CString const& path, qint64 size)
{
    return QCoreApplication::translate("CDelimitedPointsFile",
                                       "\"%1\" is %2 bytes long; a control-point file may be at most %3 bytes long.")
        .arg(QFileInfo(path).fileName())
        .arg(size)
        .arg(CDelimitedPointsFile::kMaxFileBytes);
}

// Runs inside the constructor's initialiser, so an unsupported format throws before the base class
// is constructed, and the two-way choice of separator in Open is enough.
Common::Geo::EGeoreferenceFormat CheckedFormat(Common::Geo::EGeoreferenceFormat format)
{
    if (format != Common::Geo::eGeoreferenceFormatCommaDelimitedPoints &&
        format != Common::Geo::eGeoreferenceFormatWhitespaceDelimitedPoints)
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    return format;
}

} // namespace

CDelimitedPointsFile::CDelimitedPointsFile(Common::Geo::EGeoreferenceFormat format, CString const& path)
    : CPointsFile(CheckedFormat(format), path)
{
}

CDelimitedPointsFile::~CDelimitedPointsFile()
{
    Close();
}

bool CDelimitedPointsFile::Load(Common::Photoshop::CDocumentGeometry const& /*geometry*/, QWidget& parent,
                                bool throwErrors, bool /*pointsOnly*/)
{
    Clear();
    try
    {
        Open();
        ReadData();
        Close();
    }
    catch (Common::CException const& error)
    {
        // Open may have thrown with the file already open, so it is released here, before the
        // error is passed on or a box waits for the user.
        Close();
        if (throwErrors)
            throw;
        CMessageBox::critical(
            &parent, Common::kProductName(),
            Common::Utilities::CMiscUtils::FormatMessage(kErrorFileLoadFailed(), error.GetString()),
            CMessageBox::Ok);
        return false;
    }
    // A file that gave no points counts as loaded and brings no warning, even when lines were
    // ignored; GetControlPointsCount then returns 0.
    if (!m_controlPoints.empty() && m_ignoredLines > 0)
        ReportIgnoredLines(parent);
    return true;
}

int CDelimitedPointsFile::GetControlPointsCount() const
{
    return static_cast<int>(m_controlPoints.size());
}

CControlPoints CDelimitedPointsFile::GetControlPoints() const
{
    return m_controlPoints;
}

void CDelimitedPointsFile::Clear()
{
    m_controlPoints.clear();
    m_ignoredLines = 0;
}

void CDelimitedPointsFile::Open()
{
    // The path as it is: an 8-bit form of it cannot name a folder such as "Cartes é".
    m_file.setFileName(GetPath());
    // Only a regular file: a FIFO would wait for a writer, a device would never end.
    std::string why;
    int const descriptor = RezIvur::BRegularFile::OpenForReading(QString(GetPath()).toStdString(), why);
    if (descriptor < 0)
        throw Common::CException(CannotOpenMessage(GetPath(), why), Common::CException::eNormal, CEXCEPTION_LOCATION);
    // On success m_file owns the descriptor and closes it along with itself; on failure it still
    // belongs to this method, hence the explicit close.
    if (!m_file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(descriptor);
        throw Common::CException(kErrorCannotOpenFile(), Common::CException::eNormal, CEXCEPTION_LOCATION);
    }
    // Checked on the opened file, before anything is read; a file of exactly the limit is
    // accepted. The file is still open when this throws, and Load closes it.
    if (m_file.size() > kMaxFileBytes)
        throw Common::CException(TooLongMessage(GetPath(), m_file.size()), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    bool const commas = GetFormat() == Common::Geo::eGeoreferenceFormatCommaDelimitedPoints;
    m_reader = std::make_unique<CDelimitedPointsReader>(
        commas ? CDelimitedPointsReader::CommaSeparator() : CDelimitedPointsReader::WhitespaceSeparator(),
        QFileInfo(GetPath()).fileName());
}

void CDelimitedPointsFile::ReadData()
{
    // If Read throws, the points and the count stay as Clear left them, since both are taken over
    // only afterwards.
    m_reader->Read(m_file);
    m_controlPoints = m_reader->GetControlPoints();
    m_ignoredLines = m_reader->GetIgnoredLinesCount();
}

// May run at any stage: after a full load, after an Open that failed early, and again from the
// destructor, since a file that is not open is skipped and resetting an empty reader does nothing.
void CDelimitedPointsFile::Close()
{
    if (m_file.isOpen())
        m_file.close();
    m_reader.reset();
}

void CDelimitedPointsFile::ReportIgnoredLines(QWidget& parent) const
{
    CString const text = m_ignoredLines == 1 ? kWarningIgnoredLine1()
                                             : CString(kWarningIgnoredLinesMultiple().arg(m_ignoredLines));
    CMessageBox::warning(&parent, Common::kProductName(), text, CMessageBox::Ok);
}

} // namespace ORV::Core::Geo
