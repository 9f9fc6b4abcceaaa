#pragma once

#include "Core/Geo/CControlPoints.h"

#include <QString>
#include <QStringList>

namespace ORV::Core::Geo
{

// The columns that the header line of a control-point file names, as the georeferencer of QGIS
// writes its .points files: mapX, mapY, pixelX (or sourceX), pixelY (or sourceY), and optionally
// enable, dX, dY and residual, in any order; names are compared without regard to case. QGIS
// counts pixel y upwards from the image's top edge, so a row of the document is -pixelY.
class CControlPointColumns
{
public:
    // What a column gives the point; eNotRead for the columns QGIS writes for itself (residuals).
    enum ERole
    {
        eMapX,
        eMapY,
        ePixelX,
        ePixelY,
        eEnable,
        eNotRead
    };

    // Whether the fields name one of the coordinate columns: such a line is a header, not a
    // point, whatever else it holds.
    static bool NamesCoordinateColumn(QStringList const& fields);

    // Throws CFileParserException at lineNumber when a name is unknown, a coordinate is named
    // twice or a coordinate has no column. Empty names are columns that are not read.
    CControlPointColumns(QStringList const& names, long lineNumber);

    // The point of one line's fields, used unless its enable field is 0. False, leaving the point
    // alone, when a coordinate field is missing or not a finite number, or the enable field is
    // there but not a number.
    bool MakePoint(QStringList const& fields, CControlPoint& point) const;

    // Throws CFileParserException when every point made lies above the image: such pixel y
    // values are not QGIS's (rows of a georeferenced image are given in its coordinate system,
    // a hand-made file may count rows downwards), and read as QGIS's they would fit nonsense.
    void CheckRowsCountedUpwards(CControlPoints const& points) const;

private:
    void AddColumn(QString const& name, qsizetype index, long lineNumber);
    void CheckCoordinatesNamed(long lineNumber) const;
    bool ReadCoordinate(QStringList const& fields, ERole role, double& value) const;
    bool ReadUsed(QStringList const& fields, bool& used) const;

    static constexpr qsizetype kNoColumn = -1;

    qsizetype m_columns[eNotRead] = {kNoColumn, kNoColumn, kNoColumn, kNoColumn, kNoColumn};
    QString m_names[eNotRead];
};

} // namespace ORV::Core::Geo
