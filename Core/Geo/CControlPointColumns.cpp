/*
 * Turns a header line into a map from role to field index, then uses that map to build points from
 * the lines that follow. The constructor throws unless all four coordinates have a column, and the
 * reading methods rely on that. An unreadable row is reported by returning false, while a bad
 * header or a file with its rows counted the wrong way throws. The order of the ERole values
 * matters throughout, because they index the arrays and separate coordinates from the rest.
 */
#include "Core/Geo/CControlPointColumns.h"

#include "Core/Geo/CFileParserException.h"
#include "Core/Geo/ParseFiniteNumber.h"

#include <QCoreApplication>

#include <algorithm>

namespace ORV::Core::Geo
{

namespace
{

using ERole = CControlPointColumns::ERole;

struct SKnownColumn
{
    char const* name;
    ERole role;
};

// Two spellings share one role, so a header with both pixelX and sourceX names that role twice and
// is refused. The eNotRead entries are listed so that their names are not refused as unknown.
SKnownColumn const kKnownColumns[] = {
    {"mapX", CControlPointColumns::eMapX},       {"mapY", CControlPointColumns::eMapY},
    {"pixelX", CControlPointColumns::ePixelX},   {"sourceX", CControlPointColumns::ePixelX},
    {"pixelY", CControlPointColumns::ePixelY},   {"sourceY", CControlPointColumns::ePixelY},
    {"enable", CControlPointColumns::eEnable},   {"dX", CControlPointColumns::eNotRead},
    {"dY", CControlPointColumns::eNotRead},      {"residual", CControlPointColumns::eNotRead},
};

bool IsCoordinate(ERole role)
{
    // Holds only while the four coordinate roles stand before eEnable in the enum.
    return role < CControlPointColumns::eEnable;
}

// In the order of the roles.
char const* const kRoleTitles[] = {
    QT_TRANSLATE_NOOP("CControlPointColumns", "map X"),
    QT_TRANSLATE_NOOP("CControlPointColumns", "map Y"),
    QT_TRANSLATE_NOOP("CControlPointColumns", "pixel X"),
    QT_TRANSLATE_NOOP("CControlPointColumns", "pixel Y"),
    QT_TRANSLATE_NOOP("CControlPointColumns", "enable"),
};

// Indexed by role like kRoleTitles, so both must follow the order of the enum.
char const* const kRoleNames[] = {"mapX", "mapY", "pixelX or sourceX", "pixelY or sourceY", "enable"};

QString Translate(char const* text)
{
    return QCoreApplication::translate("CControlPointColumns", text);
}

SKnownColumn const* FindKnownColumn(QString const& name)
{
    for (SKnownColumn const& column : kKnownColumns)
        if (name.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// Being noreturn, it lets callers use a pointer or an index right after the check that refuses a
// bad one.
[[noreturn]] void Refuse(QString const& message, long lineNumber)
{
    throw CFileParserException(message, lineNumber, Common::CException::eNormal, CEXCEPTION_LOCATION);
}

} // namespace

bool CControlPointColumns::NamesCoordinateColumn(QStringList const& fields)
{
    for (QString const& field : fields)
    {
        SKnownColumn const* const column = FindKnownColumn(field.trimmed());
        if (column && IsCoordinate(column->role))
            return true;
    }
    return false;
}

CControlPointColumns::CControlPointColumns(QStringList const& names, long lineNumber)
{
    for (qsizetype index = 0; index < names.size(); ++index)
        AddColumn(names[index].trimmed(), index, lineNumber);
    CheckCoordinatesNamed(lineNumber);
}

void CControlPointColumns::AddColumn(QString const& name, qsizetype index, long lineNumber)
{
    // The name is skipped but its index still counts: in "mapX,,mapY" the mapY column is 2.
    if (name.isEmpty())
        return;
    SKnownColumn const* const column = FindKnownColumn(name);
    if (!column)
        Refuse(Translate("The column header names the unknown column \"%1\"; the columns known are mapX, mapY, "
                         "pixelX or sourceX, pixelY or sourceY, enable, dX, dY and residual.")
                   .arg(name),
               lineNumber);
    ERole const role = column->role;
    // Must come before the arrays are touched: eNotRead equals their size, so it would index one
    // past the end. It also lets an unread column be named more than once.
    if (role == eNotRead)
        return;
    if (m_columns[role] != kNoColumn)
        Refuse(Translate("The column header names the %1 column twice (\"%2\" and \"%3\").")
                   .arg(Translate(kRoleTitles[role]), m_names[role], name),
               lineNumber);
    m_columns[role] = index;
    m_names[role] = name;
}

void CControlPointColumns::CheckCoordinatesNamed(long lineNumber) const
{
    // The loop ends at eEnable, which leaves the enable column optional.
    for (int role = eMapX; IsCoordinate(static_cast<ERole>(role)); ++role)
        if (m_columns[role] == kNoColumn)
            Refuse(Translate("The column header names no %1 column (%2).")
                       .arg(Translate(kRoleTitles[role]), QLatin1String(kRoleNames[role])),
                   lineNumber);
}

bool CControlPointColumns::MakePoint(QStringList const& fields, CControlPoint& point) const
{
    // Values go into locals first, so a failure midway leaves the caller's point untouched. With
    // mapX 100, mapY 200, pixelX 5 and pixelY -10.5 the world point is (100, 200) and the page
    // point (5, 10.5).
    double mapX = 0.0;
    double mapY = 0.0;
    double pixelX = 0.0;
    double pixelY = 0.0;
    bool used = true;
    if (!ReadCoordinate(fields, eMapX, mapX) || !ReadCoordinate(fields, eMapY, mapY) ||
        !ReadCoordinate(fields, ePixelX, pixelX) || !ReadCoordinate(fields, ePixelY, pixelY) ||
        !ReadUsed(fields, used))
        return false;
    // 0.0 - y rather than -y: the top row is row 0, not -0.
    point = CControlPoint(Common::CVertex<double>(pixelX, 0.0 - pixelY), Common::CVertex<double>(mapX, mapY),
                          Common::CString(), used);
    return true;
}

void CControlPointColumns::CheckRowsCountedUpwards(CControlPoints const& points) const
{
    // MakePoint has flipped the sign, so a negative page y was a positive value in the file. A
    // single point at row 0 or below is enough to accept the file. The empty list is excluded
    // first because all_of is true for it.
    bool const allAbove = !points.empty() && std::all_of(points.begin(), points.end(), [](CControlPoint const& point) {
        return point.GetPagePoint().GetY() < 0.0;
    });
    if (allAbove)
        Refuse(Translate("Every %1 value of the file is positive, so none is a pixel row as QGIS writes it (0 at "
                         "the top edge of the image, negative below it).")
                   .arg(m_names[ePixelY]),
               CFileParserException::kUnknownLine);
}

bool CControlPointColumns::ReadCoordinate(QStringList const& fields, ERole role, double& value) const
{
    qsizetype const column = m_columns[role];
    // The constructor guarantees a column for every coordinate, so only the upper bound is
    // checked, which catches lines with too few fields.
    return column < fields.size() && ParseFiniteNumber(fields[column], value);
}

bool CControlPointColumns::ReadUsed(QStringList const& fields, bool& used) const
{
    qsizetype const column = m_columns[eEnable];
    // kNoColumn is tested first, since -1 would pass the size test and then be used as an index.
    if (column == kNoColumn || column >= fields.size() || fields[column].trimmed().isEmpty())
    {
        used = true;
        return true;
    }
    double enable = 0.0;
    if (!ParseFiniteNumber(fields[column], enable))
        return false;
    // Any number other than zero switches the point on, 0.5 and -1 included.
    used = enable != 0.0;
    return true;
}

} // namespace ORV::Core::Geo
