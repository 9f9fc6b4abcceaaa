#pragma once

#include "Core/Geo/CControlPoints.h"
#include "Core/Geo/CDelimitedPointsFileSchema.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

class QIODevice;

namespace ORV::Core::Geo
{

// Reads control points from comma- or white-space-delimited text, one point per line: pixel x,
// pixel y, world X, world Y; further fields are ignored. Lines end in LF, CRLF or CR; every byte
// is one character (Latin-1). Blank and comment ('#') lines are skipped; any other line that does
// not give four finite numbers is ignored and counted, and so is a line longer than
// kMaxLineLength bytes, which is never cut into pieces.
class CDelimitedPointsReader
{
public:
    static constexpr qsizetype kMaxLineLength = 64 * 1024;

    // "[,\n\r]" for comma-delimited files, "\s" for white-space-delimited ones.
    static QRegularExpression CommaSeparator();
    static QRegularExpression WhitespaceSeparator();

    explicit CDelimitedPointsReader(QRegularExpression separator);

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

    QRegularExpression m_separator;
    CDelimitedPointsFileSchema m_schema;
    CControlPoints m_points;
    int m_ignoredLines = 0;
    QByteArray m_line;
    bool m_lineTooLong = false;
};

} // namespace ORV::Core::Geo
