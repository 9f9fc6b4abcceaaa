#pragma once

#include "Core/General/CPointsFile.h"

#include <QFile>

#include <memory>

namespace ORV::Core::Geo
{

class CDelimitedPointsReader;

// A comma-delimited (format 10) or white-space-delimited (format 11) control-point text file.
// The system only reads these files.
class CDelimitedPointsFile : public CPointsFile
{
public:
    // A longer file is refused before it is read.
    static constexpr qint64 kMaxFileBytes = qint64{64} << 20;

    // Other formats throw CExceptionUnknownEnum.
    CDelimitedPointsFile(Common::Geo::EGeoreferenceFormat format, Common::CString const& path);
    ~CDelimitedPointsFile() override;

    // Replaces the points by those of the file (by the names of its column header when it has
    // one, CDelimitedPointsReader). Lines that give no point are counted and, when some point was
    // read, reported in one warning box. A file that cannot be read, or whose header cannot, throws
    // with throwErrors, else shows one critical box and returns false; so does a file longer than
    // kMaxFileBytes or with more than CControlPoints::kMaxImportedPoints points. The geometry and pointsOnly
    // do not matter to this format.
    bool Load(Common::Photoshop::CDocumentGeometry const& geometry, QWidget& parent, bool throwErrors,
              bool pointsOnly) override;
    int GetControlPointsCount() const override;
    CControlPoints GetControlPoints() const override;

    int GetIgnoredLinesCount() const { return m_ignoredLines; }
    void Clear();

private:
    void Open();
    void ReadData();
    void Close();
    void ReportIgnoredLines(QWidget& parent) const;

    CControlPoints m_controlPoints;
    QFile m_file;
    std::unique_ptr<CDelimitedPointsReader> m_reader;
    int m_ignoredLines = 0;
};

} // namespace ORV::Core::Geo
