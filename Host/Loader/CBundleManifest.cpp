/*
 * Parses the manifest's JSON into a library name and a list of plug-in rows, refusing whatever it
 * does not know. Read fetches the file under a size limit and passes the text to Parse, which
 * checks the top object first and then row after row through CRowReader. The first problem ends
 * the parse with a message that names its place. Rows gather in a local list and reach the members
 * only when the last one has passed, so a failed Parse leaves an empty manifest and not half of
 * one.
 */
#include "Host/Loader/CBundleManifest.h"

#include "Platform/RezIvur/BRegularFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace Host::Loader
{

namespace
{

// Accepts ASCII letters, digits and underscores, with no digit in front: "_Main2" passes, "2Main"
// does not. The test against 0x80 is needed because isLetterOrNumber also accepts letters of other
// scripts.
bool IsIdentifier(QString const& text)
{
    if (text.isEmpty() || text.size() > 255 || text.at(0).isDigit())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    });
}

// Space (0x20) to tilde (0x7E). An empty text passes, so callers rely on CRowReader::Text having
// refused it.
bool IsPrintableAscii(QString const& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// Packs the first character into the highest byte: "HLal" becomes 0x484C616C. The text must have
// at least four characters; the caller has checked for exactly four, all ASCII, so each is one
// byte in Latin-1.
PIFourCC CodeOf(QString const& text)
{
    QByteArray const bytes = text.toLatin1();
    return (static_cast<PIFourCC>(static_cast<unsigned char>(bytes[0])) << 24) |
           (static_cast<PIFourCC>(static_cast<unsigned char>(bytes[1])) << 16) |
           (static_cast<PIFourCC>(static_cast<unsigned char>(bytes[2])) << 8) |
           static_cast<PIFourCC>(static_cast<unsigned char>(bytes[3]));
}

// Checked access to one JSON object. It keeps a reference to the object, which must outlive it,
// and puts `where` in front of each message.
class CRowReader
{
public:
    CRowReader(QJsonObject const& row, std::string where) : m_row(row), m_where(std::move(where)) {}

    bool OnlyKeys(QStringList const& allowed, std::string& error) const
    {
        for (QString const& key : m_row.keys())
        {
            if (!allowed.contains(key))
                return Fail(error, "unknown key \"" + key.toStdString() + "\"");
        }
        return true;
    }

    // A missing optional key leaves `value` as it was and succeeds. A key that is present must
    // hold a text with something in it, even when it is optional, so "menu": "" is an error.
    bool Text(QString const& key, bool required, QString& value, std::string& error) const
    {
        if (!m_row.contains(key))
            return required ? Fail(error, "missing \"" + key.toStdString() + "\"") : true;
        QJsonValue const v = m_row.value(key);
        if (!v.isString() || v.toString().isEmpty())
            return Fail(error, "\"" + key.toStdString() + "\" must be a text that is not empty");
        value = v.toString();
        return true;
    }

    // A missing key keeps the default the caller put in `value`. Numbers are not converted: 1 is
    // refused, not read as true.
    bool Flag(QString const& key, bool& value, std::string& error) const
    {
        if (!m_row.contains(key))
            return true;
        QJsonValue const v = m_row.value(key);
        if (!v.isBool())
            return Fail(error, "\"" + key.toStdString() + "\" must be true or false");
        value = v.toBool();
        return true;
    }

    // Returns false in each case, so a check can report and leave in one return statement.
    bool Fail(std::string& error, std::string const& text) const
    {
        error = m_where + ": " + text;
        return false;
    }

private:
    QJsonObject const& m_row;
    std::string m_where;
};

} // namespace

char const* CBundleManifest::ProtocolName(EProtocol protocol)
{
    switch (protocol)
    {
    case EProtocol::eAutomation:
        return "automation";
    case EProtocol::eFilter:
        return "filter";
    case EProtocol::eSelection:
        return "selection";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

bool CBundleManifest::Read(std::string const& path, std::string& error)
{
    std::vector<char> bytes;
    std::string why;
    // When reading fails, Parse does not run and the members keep what they held before.
    if (!RezIvur::BRegularFile::ReadAll(path, kMaximumSize, bytes, why))
    {
        error = "cannot read the manifest: " + why;
        return false;
    }
    if (!Parse(std::string(bytes.begin(), bytes.end()), error))
    {
        error = "manifest " + path + ": " + error;
        return false;
    }
    return true;
}

bool CBundleManifest::Parse(std::string const& text, std::string& error)
{
    m_library.clear();
    m_plugins.clear();
    // Parse can be called without Read, so the limit is checked here too: 65536 bytes pass, 65537
    // do not.
    if (text.size() > kMaximumSize)
    {
        error = "larger than " + std::to_string(kMaximumSize) + " bytes";
        return false;
    }
    QJsonParseError parseError{};
    QJsonDocument const document =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError)
    {
        error = "not JSON at byte " + std::to_string(parseError.offset) + ": " + parseError.errorString().toStdString();
        return false;
    }
    if (!document.isObject())
    {
        error = "the manifest must be an object";
        return false;
    }
    QJsonObject const top = document.object();
    CRowReader const topReader(top, "manifest");
    QString library;
    if (!topReader.OnlyKeys({"library", "plugins"}, error) || !topReader.Text("library", true, library, error))
        return false;
    // The loader compares this with the bare file name of the bundle's executable, so a name with
    // a folder in it could not match.
    if (library.contains(QLatin1Char('/')) || library == "." || library == ".." || !IsPrintableAscii(library))
        return topReader.Fail(error, "\"library\" must be a plain file name");
    if (!top.value("plugins").isArray() || top.value("plugins").toArray().isEmpty())
        return topReader.Fail(error, "\"plugins\" must be a list that is not empty");
    QJsonArray const rows = top.value("plugins").toArray();
    if (static_cast<std::size_t>(rows.size()) > kMaximumPlugins)
        return topReader.Fail(error, "more than " + std::to_string(kMaximumPlugins) + " plug-ins");

    std::vector<SPlugin> plugins;
    QSet<QString> exports;
    for (qsizetype at = 0; at < rows.size(); ++at)
    {
        // Rows count from 1 in messages, so the first element is "plug-in 1".
        std::string const where = "plug-in " + std::to_string(at + 1);
        if (!rows.at(at).isObject())
        {
            error = where + ": must be an object";
            return false;
        }
        QJsonObject const row = rows.at(at).toObject();
        CRowReader const reader(row, where);
        QString exportName, protocol, name, event, menu, title;
        SPlugin plugin;
        // The chain stops at the first check that fails, so `error` describes that one and later
        // checks cannot overwrite it.
        if (!reader.OnlyKeys({"export", "protocol", "name", "event", "menu", "title", "hidden", "startup", "needsLayer"}, error) ||
            !reader.Text("export", true, exportName, error) || !reader.Text("protocol", true, protocol, error) ||
            !reader.Text("name", true, name, error) || !reader.Text("event", true, event, error) ||
            !reader.Text("menu", false, menu, error) || !reader.Text("title", false, title, error) || !reader.Flag("hidden", plugin.hidden, error) ||
            !reader.Flag("startup", plugin.startup, error) || !reader.Flag("needsLayer", plugin.needsLayer, error))
            return false;
        if (!IsIdentifier(exportName))
            return reader.Fail(error, "\"export\" must be a C function name");
        // The comparison is case-sensitive, as C symbol names are.
        if (exports.contains(exportName))
            return reader.Fail(error, "export " + exportName.toStdString() + " is listed twice");
        exports.insert(exportName);
        if (protocol == "automation")
            plugin.protocol = EProtocol::eAutomation;
        else if (protocol == "filter")
            plugin.protocol = EProtocol::eFilter;
        else if (protocol == "selection")
            plugin.protocol = EProtocol::eSelection;
        else
            return reader.Fail(error, "\"protocol\" must be automation, filter or selection");
        if (plugin.startup && plugin.protocol != EProtocol::eAutomation)
            return reader.Fail(error, "only automation plug-ins start with the editor");
        if (plugin.needsLayer && plugin.protocol != EProtocol::eFilter)
            return reader.Fail(error, "only filter plug-ins need a layer");
        if (!IsPrintableAscii(event) || event.size() > 255)
            return reader.Fail(error, "\"event\" must be printable ASCII of at most 255 characters");
        // The length decides the kind: four characters are a code and may contain spaces, five to
        // seven are refused, and eight or more without a space are a string ID. In the last case
        // eventCode stays unset, which is how the loader tells the two apart.
        if (event.size() == 4)
            plugin.eventCode = CodeOf(event);
        else if (event.size() < 8 || event.contains(QLatin1Char(' ')))
            return reader.Fail(error, "\"event\" must be four characters or a string ID without spaces");
        else
            plugin.eventStringId = event.toStdString();
        plugin.exportName = exportName.toStdString();
        plugin.name = name.toStdString();
        plugin.menu = menu.toStdString();
        plugin.title = title.toStdString();
        plugins.push_back(std::move(plugin));
    }
    // From here on nothing can be refused, so both members change together.
    m_library = library.toStdString();
    m_plugins = std::move(plugins);
    return true;
}

} // namespace Host::Loader
