#include "Core/Geo/CDelimitedPointsReader.h"

#include <QIODevice>

#include <cmath>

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

} // namespace

QRegularExpression CDelimitedPointsReader::CommaSeparator()
{
    return QRegularExpression(QStringLiteral("[,\\n\\r]"));
}

QRegularExpression CDelimitedPointsReader::WhitespaceSeparator()
{
    return QRegularExpression(QStringLiteral("\\s"));
}

CDelimitedPointsReader::CDelimitedPointsReader(QRegularExpression separator)
    : m_separator(std::move(separator))
{
}

void CDelimitedPointsReader::Read(QIODevice& device)
{
    bool afterCarriageReturn = false;
    for (;;)
    {
        QByteArray const chunk = device.read(kChunkSize);
        if (chunk.isEmpty())
            break;
        for (char const byte : chunk)
        {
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
            if (m_line.size() == kMaxLineLength)
            {
                m_lineTooLong = true;
                m_line.clear();
                continue;
            }
            m_line.append(byte);
        }
    }
    if (!m_line.isEmpty() || m_lineTooLong)
        EndLine();
}

void CDelimitedPointsReader::EndLine()
{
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

    QStringList const fields = line.split(m_separator, Qt::SkipEmptyParts);
    CControlPoint point;
    point.SetUsed(true);
    qsizetype field = 0;
    for (CDelimitedPointsSchemaEntity const* entity = m_schema.GetFirst(); entity;
         entity = m_schema.GetNext())
    {
        double value = 0.0;
        if (field == fields.size() || !ParseToken(*entity, fields[field], value))
        {
            ++m_ignoredLines;
            return;
        }
        Apply(*entity, value, point);
        ++field;
    }
    m_points.push_back(point);
}

bool CDelimitedPointsReader::ParseToken(CDelimitedPointsSchemaEntity const& entity, QString const& token,
                                        double& value)
{
    if (entity.GetType() != QMetaType::Double)
        return false;
    bool ok = false;
    double const parsed = token.toDouble(&ok);
    // "nan" and "inf" convert, but a point at no place would spread into every fitted transform.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

void CDelimitedPointsReader::Apply(CDelimitedPointsSchemaEntity const& entity, double value,
                                   CControlPoint& point)
{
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
