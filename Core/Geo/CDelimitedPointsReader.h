#pragma once

#include "Core/Geo/CControlPointColumns.h"
#include "Core/Geo/CControlPoints.h"
#include "Core/Geo/CDelimitedPointsFileSchema.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <optional>

class QIODevice;

namespace ORV::Core::Geo
{

// Reads control points from comma- or white-space-delimited text, one point per line: pixel x,
// pixel y, world X, world Y; further fields are ignored. Lines end in LF, CRLF or CR; every byte
// is one character (Latin-1). Blank and comment ('#') lines are skipped; any other line that does
// not give four finite numbers is ignored and counted, and so is a line longer than
// kMaxLineLength bytes, which is never cut into pieces.
// A line that names the coordinate columns as QGIS's .points files do (CControlPointColumns),
// split by this reader's separator or the other one, is a header: the lines after it are read by
// its names and its separator. A header after the first point, a second header, a header that
// cannot be read or pixel y values that are not QGIS's throw CFileParserException, so that no file
// is read with its columns swapped, and so does a file that gives more than
// CControlPoints::kMaxImportedPoints points.
class CDelimitedPointsReader
{
public:
    static constexpr qsizetype kMaxLineLength = 64 * 1024;

    // "[,\n\r]" for comma-delimited files, "\s" for white-space-delimited ones.
    static QRegularExpression CommaSeparator();
    static QRegularExpression WhitespaceSeparator();

    // The source's name is what a refusal calls the text.
    explicit CDelimitedPointsReader(QRegularExpression separator, QString sourceName = QString());

    // Appends the points of every line the device gives until its end.
    void Read(QIODevice& device);

    CControlPoints const& GetControlPoints() const { return m_points; }
    int GetIgnoredLinesCount() const { return m_ignoredLines; }

    // A double entity takes a token that is a finite number; other tokens and types are refused
    // and leave the value alone.
    static bool ParseToken(CDelimitedPointsSchemaEntity const& entity, QString const& token, double& value);
    static void Apply(CDelimitedPointsSchemaEntity const& entity, double value, CControlPoint& point);

private:
    void ReadLine(QByteArray const& line);
    void EndLine();
    // Whether the line is a header; it then holds the columns of the lines after it.
    bool ReadHeader(QString const& line);
    void ReadPositionalPoint(QString const& line);
    void ReadNamedPoint(QString const& line);
    static QStringList SplitFields(QString const& line, QRegularExpression const& separator);
    void AddPoint(CControlPoint const& point);

    QRegularExpression m_separator;
    QString m_sourceName;
    // The separator a header may be written with instead.
    QRegularExpression m_otherSeparator;
    std::optional<CControlPointColumns> m_columns;
    QRegularExpression m_columnsSeparator;
    long m_lineNumber = 0;
    CDelimitedPointsFileSchema m_schema;
    CControlPoints m_points;
    int m_ignoredLines = 0;
    QByteArray m_line;
    bool m_lineTooLong = false;
};

} // namespace ORV::Core::Geo
