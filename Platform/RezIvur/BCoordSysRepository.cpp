/*
 * Finds, reads, writes and shows coordinate systems through one shared instance that owns the
 * loaded data source. Lookup by identifier asks that data source, or PROJ's own database for EPSG
 * codes while none is loaded. MapInfo, OziExplorer and ESRI definitions are parsed by OGR,
 * exported as WKT2 and then passed to FromEngineText, which plain WKT reaches directly. The
 * readers return a new object that the caller owns, or null when the text is not understood. Load
 * has to come before the calls that need the data source, because GetDSInstance throws without
 * one.
 */
#include "Platform/RezIvur/BCoordSysRepository.h"

#include "Platform/RezIvur/BCoordSysDetailsDialog.h"
#include "Platform/RezIvur/BCoordSysPickerDialog.h"
#include "Platform/RezIvur/BFileReplacement.h"

#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CProjObject.h"
#include "Platform/RezIvur/BCoordSysRepositoryException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BFileNotFoundException.h"
#include "Platform/RezIvur/BFileUtilities.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BRegularFile.h"

#include <cpl_error.h>
#include <proj_experimental.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <mutex>
#include <sstream>
#include <vector>

namespace RezIvur
{
namespace
{
// Guards the pointer to the instance, not the work done through it. A pointer obtained from
// Instance must not be used after DestroyInstance.
std::mutex g_instanceMutex;
BCoordSysRepository* g_instance = nullptr;

constexpr std::size_t kMaxCoordSysFileSize = 4 * 1024 * 1024;

PJ_CONTEXT* Context()
{
    return Kozavir::CProjContext::Get();
}

void ForwardGDALMessage(CPLErr, CPLErrorNum, char const* text)
{
    BLogger::Instance()->WriteLine(kLogDebug, "GDAL: %s", text ? text : "");
}

// One OGR call: GDAL's shared state stays up (destroying the driver manager also tears down OGR's
// coordinate-system state), and GDAL's messages go to the platform's log, not to standard error.
class GDALMessagesToLog
{
public:
    GDALMessagesToLog() { CPLPushErrorHandler(ForwardGDALMessage); }
    ~GDALMessagesToLog() { CPLPopErrorHandler(); }
    GDALMessagesToLog(GDALMessagesToLog const&) = delete;
    GDALMessagesToLog& operator=(GDALMessagesToLog const&) = delete;

private:
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so GDAL's state is up both when the handler is pushed and when it is popped.
    BGDALDriverGuard m_guard {false};
};

std::string ToWKT2(OGRSpatialReference const& reference)
{
    char* text = nullptr;
    char const* const options[] = {"FORMAT=WKT2_2019", nullptr};
    std::string result;
    if (reference.exportToWkt(&text, options) == OGRERR_NONE && text)
        result = text;
    // Freed on failure too, since the exporter may have set the pointer before it gave up; CPLFree
    // accepts null.
    CPLFree(text);
    return result;
}

bool ReadTextFile(BString const& path, std::string& text, std::string& why)
{
    std::vector<char> bytes;
    if (!BRegularFile::ReadAll(path.ToUtf8(), kMaxCoordSysFileSize, bytes, why))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::vector<std::string> SplitLines(std::string const& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
    {
        // Splitting at the line feed leaves the carriage return of a Windows line end behind:
        // "a\r\nb" would otherwise give "a\r" and "b". Blank lines are kept, so line positions
        // stay those of the file.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string TrimmedCopy(std::string const& text)
{
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    std::size_t const last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool StartsWithNoCase(std::string const& text, char const* prefix)
{
    std::size_t i = 0;
    // A text shorter than the prefix fails at its end. The casts are needed because tolower is
    // undefined for negative char values, which UTF-8 bytes can be.
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The clause text of one spatial reference, "CoordSys" and the "Units" line included; empty when
// the exporter gives none.
std::string ExportMIFClause(OGRSpatialReference const& reference)
{
    char* clause = nullptr;
    std::string text;
    if (reference.exportToMICoordSys(&clause) == OGRERR_NONE && clause)
        text = clause;
    CPLFree(clause);
    if (text.empty())
        return text;
    // The display units: the quoted unit of a projected clause, "degree" for a geodetic one.
    std::string unitsName = "degree";
    // In a projected clause such as Earth Projection 8, 104, "m", 9, 0, 0.9996, 500000, 0 the
    // first quoted text is the unit, so the result ends with the line Units "m". A clause without
    // quotes keeps "degree".
    std::size_t const open = text.find('"');
    if (open != std::string::npos)
    {
        std::size_t const close = text.find('"', open + 1);
        if (close != std::string::npos)
            unitsName = text.substr(open + 1, close - open - 1);
    }
    return "CoordSys " + text + "\nUnits \"" + unitsName + "\"";
}

// The spatial references the MapInfo exporter is given for a system, best first. The exporter
// knows a datum by its WKT1 name or by its shift to WGS 84, never by its WKT2 name: the EPSG
// definition and the WKT1 text are given as they are, then with the datum's shift to WGS 84.
std::vector<std::string> MIFClauseCandidates(BCoordSys const& coordSys)
{
    // Holds at most four references: the EPSG definition, the WKT1 text, and a shifted copy of
    // each. Their order is the order of preference and is kept through to the clauses. The caller
    // must hold a GDALMessagesToLog while this runs.
    std::vector<OGRSpatialReference> references;
    BString const epsg = coordSys.GetIdentifier(BString(BCoordSysRepository::kIssuerEPSG)).GetCode();
    if (!epsg.IsEmpty())
    {
        OGRSpatialReference fromCode;
        if (fromCode.SetFromUserInput(("EPSG:" + epsg.ToUtf8()).c_str()) == OGRERR_NONE)
            references.push_back(fromCode);
    }
    std::string const wkt1 = coordSys.ToWKT(BCoordSys::kWKT1GDAL).ToUtf8();
    OGRSpatialReference fromText;
    if (!wkt1.empty() && fromText.importFromWkt(wkt1.c_str()) == OGRERR_NONE)
        references.push_back(fromText);
    // The count is taken first because the loop appends to the same vector; testing against size()
    // would go on to shift the shifted copies.
    std::size_t const plain = references.size();
    for (std::size_t i = 0; i < plain; ++i)
    {
        // A copy, so that the unshifted reference stays a candidate and no reference into the
        // vector is held while push_back may move its contents.
        OGRSpatialReference shifted(references[i]);
        if (shifted.AddGuessedTOWGS84() == OGRERR_NONE)
            references.push_back(shifted);
    }
    std::vector<std::string> clauses;
    for (OGRSpatialReference& reference : references)
    {
        // Sets longitude or easting first, whatever axis order the EPSG definition prescribes.
        reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        std::string const clause = ExportMIFClause(reference);
        // Different references often export to the same clause. Keeping the first occurrence
        // leaves the order of preference intact and spares the caller a repeated read-back.
        if (!clause.empty() && std::find(clauses.begin(), clauses.end(), clause) == clauses.end())
            clauses.push_back(clause);
    }
    return clauses;
}

// Ties a keyword of the plain text form to the unit name and the metres per unit that PROJ is
// given.
struct PlainTextUnit
{
    wchar_t const* keyword;
    char const* name;
    double factor;
};

// Order matters when writing: the first keyword with the right factor is used, so metres become
// "METERS", 0.3048 becomes "FEET" and 1200/3937 (about 0.3048006) becomes "U.S. SURVEY FOOT". The
// other spellings are accepted on reading only. Factors are compared exactly, which keeps the two
// kinds of foot apart.
constexpr PlainTextUnit kPlainTextUnits[] = {
    {L"METERS", "metre", 1.0},
    {L"METRES", "metre", 1.0},
    {L"FEET", "foot", 0.3048},
    {L"IFEET", "foot", 0.3048},
    {L"U.S. SURVEY FOOT", "US survey foot", 1200.0 / 3937.0},
    {L"USFEET", "US survey foot", 1200.0 / 3937.0},
};
} // namespace

BCoordSysRepository* BCoordSysRepository::Instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // Created on first use, also after DestroyInstance. The constructor runs with the mutex held,
    // so it must not call Instance or HasInstance, which would lock the same mutex again.
    if (!g_instance)
        g_instance = new BCoordSysRepository();
    return g_instance;
}

void BCoordSysRepository::DestroyInstance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // The destructor runs under the lock as well, so it must not come back to the static functions
    // either.
    delete g_instance;
    g_instance = nullptr;
}

bool BCoordSysRepository::HasInstance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    return g_instance != nullptr;
}

BCoordSysRepository::BCoordSysRepository()
{
    // PROJ's messages go to the platform's log at debug level until the destructor removes the
    // handler.
    Kozavir::CProjContext::SetLogHandler([](int, char const* text) {
        BLogger::Instance()->WriteLine(kLogDebug, "PROJ: %s", text);
    });
}

BCoordSysRepository::~BCoordSysRepository()
{
    // The current data source is a plain pointer to an object owned here, so it is cleared before
    // the member is destroyed. If something else has been made current since, that is left in
    // place.
    if (m_dataSource && Kozavir::DS::CDataSource::GetCurrent() == m_dataSource.get())
        Kozavir::DS::CDataSource::SetCurrent(nullptr);
    Kozavir::CProjContext::SetLogHandler(nullptr);
}

void BCoordSysRepository::SetApplicationName(BString const& name)
{
    m_applicationName = name;
}

void BCoordSysRepository::Load(BString const& basePath, BString const& customPath)
{
    // Loading goes into a fresh object, so when it fails the data source loaded before stays in
    // place and in use.
    auto dataSource = std::make_unique<Kozavir::DS::CDataSource>();
    try
    {
        dataSource->Load(basePath, customPath);
    }
    catch (Kozavir::CKozavirError const& error)
    {
        throw BCoordSysRepositoryException(L"BCoordSysRepository::Load", BString(error.what()));
    }
    // The current pointer is taken from the member, because the local pointer is empty after the
    // move. The previous data source is destroyed here, so pointers and references obtained from
    // it end with this call.
    m_dataSource = std::move(dataSource);
    Kozavir::DS::CDataSource::SetCurrent(m_dataSource.get());
    BLogger::Instance()->WriteLine(kLogInformation, "Data source loaded: base <%ls>, custom <%ls>", basePath.c_str(),
                                   customPath.c_str());
}

void BCoordSysRepository::Unload()
{
    if (m_dataSource && Kozavir::DS::CDataSource::GetCurrent() == m_dataSource.get())
        Kozavir::DS::CDataSource::SetCurrent(nullptr);
    // Pointers from GetDSInstancePtr and references from GetDSInstance are invalid from here on.
    m_dataSource.reset();
}

bool BCoordSysRepository::IsLoaded() const
{
    return m_dataSource && m_dataSource->IsLoaded();
}

BString BCoordSysRepository::GetBasePath() const
{
    return IsLoaded() ? BString(m_dataSource->GetBasePath()) : BString();
}

BString BCoordSysRepository::GetCustomPath() const
{
    return IsLoaded() ? BString(m_dataSource->GetCustomPath()) : BString();
}

Kozavir::DS::CDataSource* BCoordSysRepository::GetDSInstancePtr() const
{
    return IsLoaded() ? m_dataSource.get() : nullptr;
}

Kozavir::DS::CDataSource& BCoordSysRepository::GetDSInstance() const
{
    // This is the throwing form for callers that cannot go on without a data source;
    // GetDSInstancePtr reports the same state with null.
    if (!IsLoaded())
        throw BCoordSysRepositoryException(L"BCoordSysRepository::GetDSInstance", L"No data source is loaded.");
    return *m_dataSource;
}

BCoordSys* BCoordSysRepository::GetCoordSys(BIdentifier const& identifier) const
{
    // An empty code gives null before the data source is touched, so it does not throw even when
    // nothing is loaded.
    if (identifier.GetCode().IsEmpty())
        return nullptr;
    Kozavir::CIdentifier const engineIdentifier(identifier.GetIssuer(), identifier.GetCode());
    // EPSG codes work without a data source, straight from PROJ's database. Failure arrives there
    // as an exception and is turned into null, to match the lookup below.
    if (identifier.GetIssuer().EqualsNoCase(kIssuerEPSG) && !IsLoaded())
    {
        try
        {
            return new BCoordSys(Kozavir::CS::CCoordSys::FromDatabase("EPSG", identifier.GetCode().ToUtf8()));
        }
        catch (Kozavir::CKozavirError const&)
        {
            return nullptr;
        }
    }
    // With any other issuer and nothing loaded, GetDSInstance throws; null is kept for a code that
    // is not found.
    std::unique_ptr<Kozavir::CS::CCoordSys> system(GetDSInstance().GetCoordSysNonThrow(engineIdentifier));
    if (!system)
        return nullptr;
    return new BCoordSys(*system);
}

BCoordSys* BCoordSysRepository::FromEngineText(std::string const& text) const
{
    PJ_CONTEXT* const context = Context();
    // Lets PROJ accept WKT that departs from the strict grammar, as text written by other programs
    // often does.
    char const* const options[] = {"STRICT=NO", nullptr};
    PROJ_STRING_LIST warnings = nullptr;
    PROJ_STRING_LIST errors = nullptr;
    PJ* const crs = proj_create_from_wkt(context, text.c_str(), options, &warnings, &errors);
    // Both lists are allocated by PROJ for the caller and have to be freed whether or not parsing
    // succeeded.
    proj_string_list_destroy(warnings);
    proj_string_list_destroy(errors);
    if (!crs)
        return nullptr;
    // WKT can also describe a lone datum or ellipsoid, which parses well but is no coordinate
    // system. The object is still owned here at this point, so it is destroyed by hand.
    if (!proj_is_crs(crs))
    {
        proj_destroy(crs);
        return nullptr;
    }
    return new BCoordSys(Kozavir::CS::CCoordSys(crs));
}

BCoordSys* BCoordSysRepository::ReadCoordSysFromWKTString(BString const& wkt) const
{
    std::string const text = TrimmedCopy(wkt.ToUtf8());
    if (text.empty())
        return nullptr;
    return FromEngineText(text);
}

BCoordSys* BCoordSysRepository::ReadCoordSysFromPlainTextStrings(BString const& system, BString const& datum,
                                                                 BString const& units) const
{
    BString const projectionCode = system.Trimmed();
    BString const datumCode = datum.Trimmed();
    BString const unitsKeyword = units.Trimmed().ToUpper();
    // A projection of "RAW" means there is no coordinate system to read, so it gives null like an
    // empty one.
    if (projectionCode.IsEmpty() || projectionCode.EqualsNoCase(L"RAW"))
        return nullptr;
    // Outside the try block: a missing data source throws, while an unknown code gives null.
    Kozavir::DS::CDataSource& dataSource = GetDSInstance();
    std::unique_ptr<Kozavir::CS::CCoordSys> engine(
        dataSource.GetCoordSysNonThrow(Kozavir::CIdentifier(kIssuerERMapper, projectionCode)));
    if (!engine)
        return nullptr;
    try
    {
        // An empty or "RAW" datum leaves the one that comes with the projection code.
        if (!datumCode.IsEmpty() && !datumCode.EqualsNoCase(L"RAW"))
        {
            std::unique_ptr<Kozavir::CS::CHorizontalDatum> wanted(
                dataSource.GetHorizontalDatumNonThrow(Kozavir::CIdentifier(kIssuerERMapper, datumCode)));
            if (!wanted)
                return nullptr;
            // The datum is replaced only when its code differs, ignoring case, so a system that
            // already has the wanted one keeps its definition untouched.
            std::wstring const current = engine->GetHorizontalDatum().GetIdentifierCode(kIssuerERMapper);
            if (!BString(current).EqualsNoCase(datumCode))
                engine->SetHorizontalDatum(*wanted);
        }
        auto result = std::make_unique<BCoordSys>(*engine);
        if (result->GetType() == BCoordSys::kGeodeticCoordSys)
        {
            // Linear units make no sense for a geodetic system, so anything but "DEGREES" or
            // nothing at all is refused.
            if (!unitsKeyword.IsEmpty() && unitsKeyword != L"DEGREES")
                return nullptr;
            return result.release();
        }
        if (unitsKeyword.IsEmpty())
            return result.release();
        for (auto const& unit : kPlainTextUnits)
        {
            if (unitsKeyword != unit.keyword)
                continue;
            BSharedPtr<BUnit> const currentUnits = result->GetUnits();
            // A system already in the wanted unit is returned as it is. Otherwise PROJ makes a
            // copy with the axis unit changed: "FEET" on a metre system compares 1.0 with 0.3048
            // and takes that second path.
            if (currentUnits && currentUnits->GetUnitsPerBaseUnit() == unit.factor)
                return result.release();
            PJ* const altered =
                proj_crs_alter_cs_linear_unit(Context(), engine->GetPJ(), unit.name, unit.factor, nullptr, nullptr);
            if (!altered)
                return nullptr;
            return new BCoordSys(Kozavir::CS::CCoordSys(altered));
        }
        // An unknown keyword is refused, since returning the system in its own units would put the
        // coordinates at the wrong scale.
        return nullptr;
    }
    catch (Kozavir::CKozavirError const& error)
    {
        BLogger::Instance()->WriteLine(kLogDebug, "BCoordSysRepository::ReadCoordSysFromPlainTextStrings %s",
                                       error.what());
        return nullptr;
    }
}

bool BCoordSysRepository::WriteCoordSysToPlainTextStrings(BCoordSys const& coordSys, BString& system, BString& datum,
                                                          BString& units) const
{
    if (!coordSys.IsValid())
        return false;
    // The plain text form can only name systems by ER Mapper codes, so both the system and its
    // datum must have one.
    BString const projectionCode = coordSys.GetIdentifier(BString(kIssuerERMapper)).GetCode();
    BString const datumCode =
        BString(coordSys.GetGCCoordSys().GetHorizontalDatum().GetIdentifierCode(kIssuerERMapper));
    if (projectionCode.IsEmpty() || datumCode.IsEmpty())
        return false;
    BSharedPtr<BUnit> const unit = coordSys.GetUnits();
    if (!unit)
        return false;
    BString keyword;
    if (unit->GetKind() == BUnit::kAngular)
        keyword = L"DEGREES";
    else
        for (auto const& known : kPlainTextUnits)
            if (keyword.IsEmpty() && known.factor == unit->GetUnitsPerBaseUnit())
                keyword = known.keyword;
    if (keyword.IsEmpty())
        return false;
    // The outputs are assigned after the last check, so they are unchanged whenever the result is
    // false.
    system = projectionCode;
    datum = datumCode;
    units = keyword;
    return true;
}

BCoordSys* BCoordSysRepository::ReadCoordSysFromMIFString(BString const& clause) const
{
    std::string text = TrimmedCopy(clause.ToUtf8());
    // Only the first line is parsed, which drops the "Units" line that ExportMIFClause adds:
    // CoordSys Earth Projection 1, 104 followed by Units "degree" is reduced to Earth Projection
    // 1, 104.
    std::size_t const lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos)
        text = TrimmedCopy(text.substr(0, lineEnd));
    // 8 is the length of "CoordSys"; OGR is given the clause without that keyword.
    if (StartsWithNoCase(text, "CoordSys"))
        text = TrimmedCopy(text.substr(8));
    if (text.empty())
        return nullptr;
    GDALMessagesToLog const messages;
    OGRSpatialReference reference;
    if (reference.importFromMICoordSys(text.c_str()) != OGRERR_NONE)
        return nullptr;
    std::string const wkt = ToWKT2(reference);
    if (wkt.empty())
        return nullptr;
    std::unique_ptr<BCoordSys> read(FromEngineText(wkt));
    if (!read)
        return nullptr;
    BString const code = read->GetIdentifier(BString(kIssuerEPSG)).GetCode();
    if (!code.IsEmpty())
    {
        // When the text carries an EPSG code, the catalogued system is preferred, but only if it
        // is nearly equal to what was read. A code that does not fit the parameters is thus
        // ignored and the parameters count.
        std::unique_ptr<BCoordSys> known(GetCoordSys(BIdentifier(BString(kIssuerEPSG), code)));
        if (known && known->IsNearlyEqual(*read))
            return known.release();
    }
    return read.release();
}

BString BCoordSysRepository::WriteCoordSysToMIFString(BCoordSys const& coordSys) const
{
    if (!coordSys.IsValid())
        return BString();
    GDALMessagesToLog const messages;
    std::vector<std::string> const candidates = MIFClauseCandidates(coordSys);
    if (candidates.empty())
        return BString();
    // Each candidate is read back and compared, and the first that gives the same system is taken.
    // An export can succeed and still lose the datum, which only this comparison shows.
    for (std::string const& candidate : candidates)
    {
        BString const clause(candidate);
        if (IsMIFClauseOf(clause, coordSys))
            return clause;
    }
    // No candidate survived the round trip, so the most preferred one is returned all the same. An
    // empty result therefore means that nothing could be exported, and a clause in hand is no
    // proof of an exact match; IsMIFClauseOf tells the two apart.
    return BString(candidates.front());
}

bool BCoordSysRepository::IsMIFClauseOf(BString const& clause, BCoordSys const& coordSys) const
{
    if (clause.IsEmpty() || !coordSys.IsValid())
        return false;
    BSharedPtr<BCoordSys> const back(ReadCoordSysFromMIFString(clause));
    // PROJ matches a datum's alias (MapInfo's "GDA94") in one direction only.
    return back && (back->IsNearlyEqual(coordSys) || coordSys.IsNearlyEqual(*back));
}

BCoordSys* BCoordSysRepository::ReadCoordSysFromFile(BString const& path) const
{
    // A missing or unreadable file throws, whereas one that was read but holds no known definition
    // gives null.
    if (!BFileUtilities::IsFile(path))
        throw BFileNotFoundException(L"BCoordSysRepository::ReadCoordSysFromFile",
                                     BString(L"File <") + path + L"> does NOT exist.");
    std::string text;
    std::string why;
    if (!ReadTextFile(path, text, why))
        throw BFileAccessException(L"BCoordSysRepository::ReadCoordSysFromFile",
                                   BString(L"Could not read the file <") + path + L">: " + BString::FromUtf8(why) +
                                       L".");
    BString const extension = BFileUtilities::GetExtension(path).ToLower();
    std::vector<std::string> const lines = SplitLines(text);

    // A MapInfo TAB is known by its extension or by its content, whatever its name.
    if (extension == L".tab" || text.find("!table") != std::string::npos)
    {
        for (auto const& line : lines)
        {
            // The first line that starts with "CoordSys" decides; the clause is indented in a TAB,
            // hence the trimming.
            std::string const trimmed = TrimmedCopy(line);
            if (StartsWithNoCase(trimmed, "CoordSys"))
                return ReadCoordSysFromMIFString(BString(trimmed));
        }
        // A .tab without a clause ends here. Another file that merely contains "!table" goes on to
        // the readers below.
        if (extension == L".tab")
            return nullptr;
    }
    if (extension == L".map" && !lines.empty() && StartsWithNoCase(TrimmedCopy(lines[0]), "OziExplorer Map Data File"))
    {
        std::vector<char const*> pointers;
        for (auto const& line : lines)
            pointers.push_back(line.c_str());
        // OGR expects a string list that ends with a null pointer. The pointers refer to the
        // strings in lines, which must stay unchanged until the import is done.
        pointers.push_back(nullptr);
        GDALMessagesToLog const messages;
        OGRSpatialReference reference;
        if (reference.importFromOzi(pointers.data()) != OGRERR_NONE)
            return nullptr;
        return FromEngineText(ToWKT2(reference));
    }
    // WKT is tried first for every remaining file, whatever its extension, so a .prj reaches the
    // ESRI import only when PROJ cannot read it.
    if (BCoordSys* const system = FromEngineText(TrimmedCopy(text)))
        return system;
    if (extension == L".prj")
    {
        std::vector<char const*> pointers;
        for (auto const& line : lines)
            pointers.push_back(line.c_str());
        pointers.push_back(nullptr);
        GDALMessagesToLog const messages;
        OGRSpatialReference reference;
        // The cast is there because the function takes a list of non-const strings.
        if (reference.importFromESRI(const_cast<char**>(pointers.data())) != OGRERR_NONE)
            return nullptr;
        return FromEngineText(ToWKT2(reference));
    }
    return nullptr;
}

void BCoordSysRepository::WriteCoordSysToFile(BCoordSys const& coordSys, BString const& path) const
{
    static wchar_t const kWhere[] = L"BCoordSysRepository::WriteCoordSysToFile";
    // The text is made before the file is opened, so a system that has no WKT leaves an existing
    // file alone.
    BString const wkt = coordSys.ToWKT();
    if (wkt.IsEmpty())
        throw BFileAccessException(kWhere, L"The coordinate system cannot be written as WKT.");
    std::string const text = wkt.ToUtf8() + '\n';
    BFileReplacement file(path.ToUtf8());
    std::string error;
    if (!file.Open(error))
        throw BFileAccessException(kWhere, BString(L"Could not open the file <") + path + L"> for writing: " + BString::FromUtf8(error));
    // Commit runs only after the whole text was written, so a failed write is not committed.
    if (!file.Write(text.data(), text.size()) || !file.Commit(error))
        throw BFileAccessException(kWhere, BString(L"Could not write the file <") + path + L">: " + BString::FromUtf8(error));
}

void BCoordSysRepository::WriteCoordSysToWKTFile(BCoordSys const& coordSys, BString const& path) const
{
    WriteCoordSysToFile(coordSys, path);
}

void BCoordSysRepository::ShowCoordSysDetailsDialog(BSharedPtr<BCoordSys> coordSys, QWidget* parent) const
{
    if (!coordSys)
        throw BKozavirException(L"BCoordSysRepository::ShowCoordSysDetailsDialog", L"No coordinate system was given.");
    BCoordSysDetailsDialog::Show(*coordSys, parent);
}

int BCoordSysRepository::ShowEditCoordSysDialog(BString const& title, BSharedPtr<BCoordSys>& coordSys,
                                                QWidget* parent, unsigned long /*objectTypes*/, bool /*flag*/) const
{
    int const kCancelled = 1;
    BIdentifier chosen;
    // Picks the row to start on: the "GC" identifier if the system has one, else the EPSG one.
    // With neither, or with no system given, the identifier stays as constructed.
    if (coordSys && !coordSys->GetIdentifier(BString(kIssuerGC), chosen))
        coordSys->GetIdentifier(BString(kIssuerEPSG), chosen);
    if (!BCoordSysPickerDialog::Choose(BCoordSysPickerDialog::Entries(*this), title, parent, chosen))
        return kCancelled;
    // A chosen system that cannot be built is reported as cancelled. The caller's pointer is
    // replaced only after success, and 0 is then the result.
    std::unique_ptr<BCoordSys> picked(GetCoordSys(chosen));
    if (!picked)
        return kCancelled;
    coordSys.reset(picked.release());
    return 0;
}

} // namespace RezIvur
