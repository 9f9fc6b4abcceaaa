/*
 * Turns data-source XML into lists of system and datum entries and back. ReadFile loads the bytes
 * and passes them to ReadText, which walks the root's children and gives each system or datum
 * element to its own reader; WriteFile saves what WriteText produces. Both element readers must
 * stop on the end tag of their element, because the ReadText loop relies on that position. Unknown
 * elements are skipped, while a missing code or definition aborts the whole read with an
 * exception.
 */
#include "Platform/Kozavir/CDataSourceReader.h"

#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CRegularFile.h"
#include "Platform/Kozavir/CText.h"

#include <QSaveFile>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Kozavir::DS
{
namespace
{
constexpr char kRootElement[] = "KozavirDataSource";
constexpr char kSystemElement[] = "CoordinateSystem";
constexpr char kDatumElement[] = "Datum";
constexpr char kWKTElement[] = "WKT";
// 64 MiB, that is 67,108,864 bytes; ReadFile passes it on as the size limit.
constexpr std::size_t kMaxFileSize = 64 * 1024 * 1024;

// An absent attribute comes back as an empty string, the same as a blank one, so callers test only
// for empty.
std::wstring Attribute(QXmlStreamReader const& reader, char const* name)
{
    return reader.attributes().value(QString::fromLatin1(name)).toString().trimmed().toStdWString();
}

[[noreturn]] void Fail(QXmlStreamReader const& reader, std::string const& sourceName, std::string const& reason)
{
    throw CKozavirError(sourceName + ", line " + std::to_string(reader.lineNumber()) + ": " + reason);
}

CSystemEntry ReadSystem(QXmlStreamReader& reader, std::string const& sourceName)
{
    CSystemEntry entry;
    // Attributes belong to the current start tag, so they are read before the loop moves the
    // reader on to child elements.
    entry.code = Attribute(reader, "code");
    entry.name = Attribute(reader, "name");
    entry.authority = Attribute(reader, "authority");
    entry.authorityCode = Attribute(reader, "authorityCode");
    entry.erMapperCode = Attribute(reader, "ermapper");
    // Ends on the system's own end tag. If there are several WKT children, the last one wins.
    while (reader.readNextStartElement())
    {
        if (reader.name() == QLatin1String(kWKTElement))
            entry.wkt = reader.readElementText().trimmed().toStdWString();
        else
            reader.skipCurrentElement();
    }
    if (entry.code.empty())
        Fail(reader, sourceName, "a coordinate system has no code");
    // Without a database definition the WKT is what describes the system, so it may not be blank.
    if (!entry.IsDefinedByDatabase() && entry.wkt.empty())
        Fail(reader, sourceName, "coordinate system " + CText::ToUtf8(entry.code) + " has no definition");
    return entry;
}

CDatumEntry ReadDatum(QXmlStreamReader& reader, std::string const& sourceName)
{
    CDatumEntry entry;
    entry.code = Attribute(reader, "code");
    entry.name = Attribute(reader, "name");
    entry.authority = Attribute(reader, "authority");
    entry.datumCode = Attribute(reader, "datum");
    entry.geodeticCode = Attribute(reader, "geodetic");
    entry.erMapperCode = Attribute(reader, "ermapper");
    // Moves to the datum's end tag; children are ignored, since the entry is filled from
    // attributes alone.
    reader.skipCurrentElement();
    if (entry.code.empty())
        Fail(reader, sourceName, "a datum has no code");
    if (entry.authority.empty() || entry.datumCode.empty())
        Fail(reader, sourceName, "datum " + CText::ToUtf8(entry.code) + " has no database code");
    return entry;
}
} // namespace

CDataSourceReader::Content CDataSourceReader::ReadFile(std::wstring const& path)
{
    std::string const name = CText::ToUtf8(path);
    std::vector<char> bytes;
    std::string why;
    if (!CRegularFile::ReadAll(name, kMaxFileSize, bytes, why))
        throw CKozavirError("Cannot read the data source: " + why);
    return ReadText(std::string(bytes.begin(), bytes.end()), name);
}

CDataSourceReader::Content CDataSourceReader::ReadText(std::string const& xml, std::string const& sourceName)
{
    Content content;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    bool rootSeen = false;
    while (!reader.atEnd())
    {
        QXmlStreamReader::TokenType const token = reader.readNext();
        // A DTD comes before the root element, so it is refused before any entry is read.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            Fail(reader, sourceName, "document type declarations and entities are not allowed");
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!rootSeen)
        {
            if (reader.name() != QLatin1String(kRootElement))
                Fail(reader, sourceName, "not a data source file");
            rootSeen = true;
            continue;
        }
        // Only direct children of the root arrive here, since each branch consumes its element
        // whole. A Datum nested in an unknown element is therefore skipped with it.
        if (reader.name() == QLatin1String(kSystemElement))
            content.systems.push_back(ReadSystem(reader, sourceName));
        else if (reader.name() == QLatin1String(kDatumElement))
            content.datums.push_back(ReadDatum(reader, sourceName));
        else
            reader.skipCurrentElement();
    }
    // A parse error also ends the loop, so entries collected before a truncated or malformed spot
    // are thrown away here rather than returned.
    if (reader.hasError())
        Fail(reader, sourceName, reader.errorString().toStdString());
    if (!rootSeen)
        throw CKozavirError(sourceName + ": not a data source file");
    return content;
}

std::string CDataSourceReader::WriteText(Content const& content)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QLatin1String(kRootElement));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    auto attribute = [&writer](char const* name, std::wstring const& value) {
        // Empty values are left out; Attribute reads a missing one back as empty, so the entry
        // comes out the same.
        if (!value.empty())
            writer.writeAttribute(QString::fromLatin1(name), QString::fromStdWString(value));
    };
    for (auto const& datum : content.datums)
    {
        writer.writeStartElement(QLatin1String(kDatumElement));
        attribute("code", datum.code);
        attribute("name", datum.name);
        attribute("authority", datum.authority);
        attribute("datum", datum.datumCode);
        attribute("geodetic", datum.geodeticCode);
        attribute("ermapper", datum.erMapperCode);
        writer.writeEndElement();
    }
    for (auto const& system : content.systems)
    {
        writer.writeStartElement(QLatin1String(kSystemElement));
        attribute("code", system.code);
        attribute("name", system.name);
        attribute("authority", system.authority);
        attribute("authorityCode", system.authorityCode);
        attribute("ermapper", system.erMapperCode);
        // A system without WKT gets no child element; ReadSystem accepts such an entry only if
        // IsDefinedByDatabase holds.
        if (!system.wkt.empty())
            writer.writeTextElement(QLatin1String(kWKTElement), QString::fromStdWString(system.wkt));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes.toStdString();
}

void CDataSourceReader::WriteFile(std::wstring const& path, Content const& content)
{
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed write
    // leaves the previous file in place.
    QSaveFile file(QString::fromStdWString(path));
    std::string const name = CText::ToUtf8(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CKozavirError("Cannot write the data source " + name);
    std::string const text = WriteText(content);
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit())
        throw CKozavirError("Cannot write the data source " + name);
}

} // namespace Kozavir::DS
