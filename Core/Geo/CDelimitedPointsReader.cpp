/*
 * Cuts a byte stream into lines and turns the lines into control points. Read gathers bytes until
 * a line end, EndLine counts the line and passes it on, and ReadLine drops blanks and comments,
 * tries the line as a header and otherwise reads a point. Once a header has been found, points are
 * read by column name; until then they are read by position. Line number, columns and points
 * belong to the object, so another Read continues from them instead of starting afresh.
 */
#include "Core/Geo/CDelimitedPointsReader.h"

#include "Core/Geo/CFileParserException.h"
#include "Core/Geo/ParseFiniteNumber.h"

#include <QCoreApplication>
#include <QIODevice>

namespace ORV::Core::Geo
{

namespace
{

constexpr qsizetype kChunkSize = 16 * 1024;

QRegularExpression const& EmptyLine()
{
    static QRegularExpression const pattern(QStringLiteral("^\\s*$"));
    return pattern;
}

QRegularExpression const& CommentLine()
{
    static QRegularExpression const pattern(QStringLiteral("^\\s*#"));
    return pattern;
}

// Tries the pattern on a single space: "\s" matches it, the comma pattern does not.
bool SplitsAtBlanks(QRegularExpression const& separator)
{
    return separator.match(QStringLiteral(" ")).hasMatch();
}

// Takes the untranslated text that callers mark with QT_TRANSLATE_NOOP and translates it here.
[[noreturn]] void RefuseHeader(char const* message, long lineNumber)
{
    throw CFileParserException(QCoreApplication::translate("CDelimitedPointsReader", message), lineNumber,
                               Common::CException::eNormal, CEXCEPTION_LOCATION);
}

} // namespace

QRegularExpression CDelimitedPointsReader::CommaSeparator()
{
    return QRegularExpression(QStringLiteral("[,\\n\\r]"));
}

QRegularExpression CDelimitedPointsReader::WhitespaceSeparator()
{
    return QRegularExpression(QStringLiteral("\\s"));
}

// The other separator is chosen from m_separator, not from the parameter, which has been moved
// from by then. This needs m_separator to stay declared before m_otherSeparator.
CDelimitedPointsReader::CDelimitedPointsReader(QRegularExpression separator, QString sourceName)
    : m_separator(std::move(separator)), m_sourceName(std::move(sourceName)),
      m_otherSeparator(SplitsAtBlanks(m_separator) ? CommaSeparator() : WhitespaceSeparator())
{
}

void CDelimitedPointsReader::Read(QIODevice& device)
{
    // Lives outside the chunk loop, so a CR ending one chunk and the LF starting the next still
    // make one line end.
    bool afterCarriageReturn = false;
    for (;;)
    {
        QByteArray const chunk = device.read(kChunkSize);
        if (chunk.isEmpty())
            break;
        for (char const byte : chunk)
        {
            // The flag is read before it is updated: in CR LF LF the first LF is skipped and
            // clears it, and the second ends an empty line.
            bool const lineFeedOfCrLf = afterCarriageReturn && byte == '\n';
            afterCarriageReturn = byte == '\r';
            if (lineFeedOfCrLf)
                continue;
            if (byte == '\n' || byte == '\r')
            {
                EndLine();
                continue;
            }
            if (m_lineTooLong)
                continue;
            // A line of exactly 65536 bytes is still read; the next byte marks it too long and
            // drops what was gathered, and the rest is skipped up to the line end.
            if (m_line.size() == kMaxLineLength)
            {
                m_lineTooLong = true;
                m_line.clear();
                continue;
            }
            m_line.append(byte);
        }
    }
    // A last line may lack a line end. The flag is tested too, because the buffer of a line that
    // is too long has already been emptied.
    if (!m_line.isEmpty() || m_lineTooLong)
        EndLine();
    // Whether every row has the wrong sign is known only at the end. All points came through the
    // named columns here, since a header after points is refused.
    if (m_columns)
        m_columns->CheckRowsCountedUpwards(m_points);
}

void CDelimitedPointsReader::EndLine()
{
    // Counted before the line is read, so numbers in exceptions start at 1 and include blank,
    // comment and overlong lines.
    ++m_lineNumber;
    if (m_lineTooLong)
        ++m_ignoredLines;
    else
        ReadLine(m_line);
    m_line.clear();
    m_lineTooLong = false;
}

void CDelimitedPointsReader::ReadLine(QByteArray const& bytes)
{
    QString const line = QString::fromLatin1(bytes);
    if (EmptyLine().match(line).hasMatch() || CommentLine().match(line).hasMatch())
        return;
    // Tried on later lines as well, which is how a second header is noticed.
    if (ReadHeader(line))
        return;
    if (m_columns)
        ReadNamedPoint(line);
    else
        ReadPositionalPoint(line);
}

bool CDelimitedPointsReader::ReadHeader(QString const& line)
{
    // In a comma reader, "mapX mapY pixelX pixelY" is one unknown field when split at commas, and
    // four known names when split at blanks.
    for (QRegularExpression const* separator : {&m_separator, &m_otherSeparator})
    {
        QStringList const names = SplitFields(line, *separator);
        if (!CControlPointColumns::NamesCoordinateColumn(names))
            continue;
        if (m_columns)
            RefuseHeader(QT_TRANSLATE_NOOP("CDelimitedPointsReader", "The file has a second column header."),
                         m_lineNumber);
        if (!m_points.empty())
            RefuseHeader(QT_TRANSLATE_NOOP("CDelimitedPointsReader",
                                           "The column header comes after points that were read without it."),
                         m_lineNumber);
        m_columns.emplace(names, m_lineNumber);
        m_columnsSeparator = *separator;
        return true;
    }
    return false;
}

QStringList CDelimitedPointsReader::SplitFields(QString const& line, QRegularExpression const& separator)
{
    // Between commas an empty field is a column of its own; a run of blanks is one gap.
    return line.split(separator, SplitsAtBlanks(separator) ? Qt::SkipEmptyParts : Qt::KeepEmptyParts);
}

void CDelimitedPointsReader::ReadNamedPoint(QString const& line)
{
    CControlPoint point;
    if (m_columns->MakePoint(SplitFields(line, m_columnsSeparator), point))
        AddPoint(point);
    else
        ++m_ignoredLines;
}

void CDelimitedPointsReader::ReadPositionalPoint(QString const& line)
{
    // Empty fields are dropped even between commas, unlike in SplitFields: "1,,2,3,4" reads as 1,
    // 2, 3, 4.
    QStringList const fields = line.split(m_separator, Qt::SkipEmptyParts);
    CControlPoint point;
    // A default point is unused, and a positional line has no field to say otherwise.
    point.SetUsed(true);
    qsizetype field = 0;
    for (CDelimitedPointsSchemaEntity const* entity = m_schema.GetFirst(); entity;
         entity = m_schema.GetNext())
    {
        double value = 0.0;
        // The count is tested before the field is indexed. A line that fails here adds nothing,
        // even if its earlier fields were read.
        if (field == fields.size() || !ParseToken(*entity, fields[field], value))
        {
            ++m_ignoredLines;
            return;
        }
        Apply(*entity, value, point);
        ++field;
    }
    AddPoint(point);
}

void CDelimitedPointsReader::AddPoint(CControlPoint const& point)
{
    // Checked before adding, so exactly 100000 points fit and the next one throws. The count
    // covers all points held by this reader.
    if (m_points.size() == static_cast<std::size_t>(CControlPoints::kMaxImportedPoints))
        throw CFileParserException(
            QCoreApplication::translate("CDelimitedPointsReader",
                                        "%1 gives more than %2 control points, the most a control-point file may give.")
                .arg(m_sourceName.isEmpty() ? QCoreApplication::translate("CDelimitedPointsReader", "The text")
                                            : QStringLiteral("\"%1\"").arg(m_sourceName))
                .arg(CControlPoints::kMaxImportedPoints),
            m_lineNumber, Common::CException::eNormal, CEXCEPTION_LOCATION);
    m_points.push_back(point);
}

bool CDelimitedPointsReader::ParseToken(CDelimitedPointsSchemaEntity const& entity, QString const& token,
                                        double& value)
{
    return entity.GetType() == QMetaType::Double && ParseFiniteNumber(token, value);
}

void CDelimitedPointsReader::Apply(CDelimitedPointsSchemaEntity const& entity, double value,
                                   CControlPoint& point)
{
    // The getters return const references, so copies are changed and written back. Each call sets
    // one coordinate and keeps the other three from earlier calls.
    Common::CVertex<double> page = point.GetPagePoint();
    Common::CVertex<double> world = point.GetWorldPoint();
    switch (entity.GetEntityType())
    {
    case CDelimitedPointsSchemaEntity::ePixelX:
        page.SetX(value);
        break;
    case CDelimitedPointsSchemaEntity::ePixelY:
        page.SetY(value);
        break;
    case CDelimitedPointsSchemaEntity::eWorldX:
        world.SetX(value);
        break;
    case CDelimitedPointsSchemaEntity::eWorldY:
        world.SetY(value);
        break;
    }
    point.SetPagePoint(page);
    point.SetWorldPoint(world);
}

} // namespace ORV::Core::Geo
