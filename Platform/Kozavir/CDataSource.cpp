/*
 * Keeps tables of coordinate systems and datums read from a base file and an optional custom file,
 * and translates between their GC and ER Mapper codes and PROJ objects. Load fills the tables with
 * custom entries after base ones, and the lookups walk them backwards so that the custom ones win.
 * Going one way, an identifier leads to an entry, from which MakeSystem or MakeDatum builds the
 * object; going the other, the Find...Identifiers methods compare an object with the entries. One
 * instance may be registered as current, and CCoordSys asks that one for datum identifiers.
 */
#include "Platform/Kozavir/CDataSource.h"

#include "Platform/Kozavir/CDataSourceReader.h"
#include "Platform/Kozavir/CGeodeticCoordSys.h"
#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CText.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cwctype>

#ifndef KOZAVIR_DATA_SOURCE_DIR
// Folder set at build time, which GetDefaultFolder uses when the environment gives none.
#define KOZAVIR_DATA_SOURCE_DIR ""
#endif

namespace Kozavir::DS
{
namespace
{
// Not an owner: whoever calls SetCurrent keeps the object alive, and the destructor clears the
// pointer if it still refers to the object being destroyed.
std::atomic<CDataSource*> g_current {nullptr};

bool EqualNoCase(std::wstring const& a, std::wstring const& b)
{
    // The size test comes first because the three-iterator std::equal would read past the end of a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
           });
}

std::wstring ToUpper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

// Letters and digits only, lower case, without a trailing "ensemble": datum names compare this way.
std::wstring NormaliseDatumName(std::wstring const& name)
{
    std::wstring out;
    for (wchar_t c : name)
        if (std::iswalnum(static_cast<wint_t>(c)))
            out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    // "World Geodetic System 1984 ensemble" becomes "worldgeodeticsystem1984", so an ensemble and
    // a plain datum of the same name compare equal. A name consisting of the suffix alone is kept,
    // as the size test is strict.
    std::wstring const suffix = L"ensemble";
    if (out.size() > suffix.size() && out.compare(out.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.erase(out.size() - suffix.size());
    return out;
}

// Accepts N or S, then UTM, then one or two digits, in any case: "nutm31" gives north and zone 31,
// and "SUTM5" gives south and zone 5. The outputs may have been changed even when the result is
// false.
bool ParseUTMCode(std::wstring const& code, bool& north, int& zone)
{
    std::wstring const upper = ToUpper(code);
    if (upper.size() < 5 || upper.size() > 6 || upper.compare(1, 3, L"UTM") != 0)
        return false;
    if (upper[0] != L'N' && upper[0] != L'S')
        return false;
    north = upper[0] == L'N';
    std::wstring const digits = upper.substr(4);
    if (!std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return false;
    // The length check leaves one or two digits here, so stoi can neither throw nor overflow.
    zone = std::stoi(digits);
    return zone >= 1 && zone <= 60;
}

// Pads the zone to two digits, so zone 5 north gives "NUTM05", which ParseUTMCode reads back.
std::wstring UTMCode(bool north, int zone)
{
    std::wstring code = north ? L"NUTM" : L"SUTM";
    if (zone < 10)
        code += L"0";
    return code + std::to_wstring(zone);
}

bool IsGeographic(PJ_TYPE type)
{
    return type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS;
}

// The factor brings the value to SI units, so angles come back in radians and lengths in metres. A
// missing parameter also returns 0.0, which makes `found` the only way to tell it from a real
// zero.
double ParameterByEPSGCode(PJ_CONTEXT* context, PJ* conversion, char const* code, bool& found)
{
    int const count = proj_coordoperation_get_param_count(context, conversion);
    for (int i = 0; i < count; ++i)
    {
        char const* paramCode = nullptr;
        double value = 0.0;
        double unitFactor = 1.0;
        if (proj_coordoperation_get_param(context, conversion, i, nullptr, nullptr, &paramCode, &value, nullptr,
                                          &unitFactor, nullptr, nullptr, nullptr, nullptr) &&
            paramCode && std::string(paramCode) == code)
        {
            found = true;
            return value * unitFactor;
        }
    }
    found = false;
    return 0.0;
}

// The UTM zone of a projected system in metres: from the conversion's database code, else from its
// Transverse Mercator parameters.
bool FindUTMZone(CS::CCoordSys const& system, bool& north, int& zone)
{
    PJ_CONTEXT* const context = CProjContext::Get();
    if (proj_get_type(system.GetPJ()) != PJ_TYPE_PROJECTED_CRS)
        return false;
    CProjObject axes(proj_crs_get_coordinate_system(context, system.GetPJ()));
    double axisFactor = 0.0;
    // The first axis must have a factor of exactly 1.0 to the metre, so a system in feet is turned
    // away even if its projection is otherwise a UTM zone.
    if (!axes || !proj_cs_get_axis_info(context, axes.Get(), 0, nullptr, nullptr, nullptr, &axisFactor, nullptr,
                                        nullptr, nullptr) ||
        axisFactor != 1.0)
        return false;
    CProjObject conversion(proj_crs_get_coordoperation(context, system.GetPJ()));
    if (!conversion)
        return false;
    char const* const authority = proj_get_id_auth_name(conversion.Get(), 0);
    char const* const code = proj_get_id_code(conversion.Get(), 0);
    if (authority && code && std::string(authority) == "EPSG")
    {
        // A code that is not a number gives 0, which lies outside both ranges, and the parameters
        // decide instead. Code 16031 means zone 31 north and 16131 zone 31 south.
        int const value = std::atoi(code);
        if (value >= 16001 && value <= 16060)
        {
            north = true;
            zone = value - 16000;
            return true;
        }
        if (value >= 16101 && value <= 16160)
        {
            north = false;
            zone = value - 16100;
            return true;
        }
    }
    char const* methodCode = nullptr;
    if (!proj_coordoperation_get_method_info(context, conversion.Get(), nullptr, nullptr, &methodCode) ||
        !methodCode || std::string(methodCode) != "9807")
        return false;
    // One flag for each parameter: an absent latitude of origin would otherwise pass for the zero
    // that a UTM zone requires.
    bool ok[5] = {};
    double const latitude = ParameterByEPSGCode(context, conversion.Get(), "8801", ok[0]);
    double const longitude = ParameterByEPSGCode(context, conversion.Get(), "8802", ok[1]);
    double const scale = ParameterByEPSGCode(context, conversion.Get(), "8805", ok[2]);
    double const easting = ParameterByEPSGCode(context, conversion.Get(), "8806", ok[3]);
    double const northing = ParameterByEPSGCode(context, conversion.Get(), "8807", ok[4]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return false;
    double const degrees = longitude * 180.0 / M_PI;
    // Central meridians lie 6 degrees apart, with zone 1 at -177: 3 degrees east gives (3 + 183) /
    // 6 = 31. A meridian between zones, such as 5 degrees, gives 31.33 and fails the whole-number
    // test below.
    double const zoneValue = (degrees + 183.0) / 6.0;
    int const candidate = static_cast<int>(std::lround(zoneValue));
    if (std::fabs(latitude) > 1e-12 || std::fabs(scale - 0.9996) > 1e-12 || std::fabs(easting - 500000.0) > 1e-6 ||
        std::fabs(zoneValue - candidate) > 1e-9 || candidate < 1 || candidate > 60)
        return false;
    // The hemisphere shows only in the false northing: 0 for north, 10,000,000 m for south.
    // Another value means the projection is not a standard UTM zone.
    if (std::fabs(northing) < 1e-6)
        north = true;
    else if (std::fabs(northing - 10000000.0) < 1e-6)
        north = false;
    else
        return false;
    zone = candidate;
    return true;
}
} // namespace

std::wstring CDataSource::GetDefaultFolder()
{
    // The environment variable takes precedence over the built-in folder; one that is set but
    // empty counts as unset.
    if (char const* const folder = std::getenv("ORVELLA_DATA_SOURCE_DIR"); folder && *folder)
        return CText::FromUtf8(folder);
    return CText::FromUtf8(KOZAVIR_DATA_SOURCE_DIR);
}

CDataSource::CDataSource() = default;

CDataSource::~CDataSource()
{
    // The exchange succeeds only if this object is the current one, so destroying another source
    // leaves the registration alone. A local copy is needed because the call writes the actual
    // value into it on failure.
    CDataSource* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

// Both files are read before a member changes, so a reader that throws leaves the tables of an
// earlier Load in place. A missing base file is an error, whereas a missing custom file is
// created.
void CDataSource::Load(std::wstring const& basePath, std::wstring const& customPath)
{
    if (basePath.empty())
        throw CKozavirError("No base data source given");
    if (!QFileInfo::exists(QString::fromStdWString(basePath)))
        throw CKozavirError("The base data source " + CText::ToUtf8(basePath) + " does not exist");
    CDataSourceReader::Content base = CDataSourceReader::ReadFile(basePath);
    CDataSourceReader::Content custom;
    if (!customPath.empty())
    {
        if (QFileInfo::exists(QString::fromStdWString(customPath)))
            custom = CDataSourceReader::ReadFile(customPath);
        else
        {
            // A fresh custom file: start it empty so that the user's systems have a home.
            try
            {
                // Failing to create the file does not stop the load: the custom part is simply
                // empty, and the path is still remembered for SaveCustom.
                CDataSourceReader::WriteFile(customPath, custom);
            }
            catch (CKozavirError const&)
            {
            }
        }
    }
    // The flag is what RemoveCustomSystem and SaveCustom use to tell these entries from base ones
    // once both share a table.
    for (auto& entry : custom.systems)
        entry.custom = true;

    m_systems = std::move(base.systems);
    // Appending after the base entries is what gives custom ones priority in the backward
    // searches.
    m_systems.insert(m_systems.end(), custom.systems.begin(), custom.systems.end());
    m_datums = std::move(base.datums);
    m_datums.insert(m_datums.end(), custom.datums.begin(), custom.datums.end());
    m_basePath = basePath;
    m_customPath = customPath;
    m_loaded = true;
}

void CDataSource::Unload()
{
    m_systems.clear();
    m_datums.clear();
    m_basePath.clear();
    m_customPath.clear();
    m_loaded = false;
}

// The pointer refers into the table, so Load, Unload, AddCustomSystem and RemoveCustomSystem may
// invalidate it.
CSystemEntry const* CDataSource::FindSystem(CIdentifier const& identifier) const
{
    // Custom entries come last and win.
    for (auto it = m_systems.rbegin(); it != m_systems.rend(); ++it)
    {
        // GC and authority codes must match exactly, while ER Mapper codes ignore case. An entry
        // without an ER Mapper code is skipped for that issuer, so an empty code cannot match it.
        if (identifier.HasIssuer(kIssuerGC) && it->code == identifier.GetCode())
            return &*it;
        if (identifier.HasIssuer(kIssuerERMapper) && !it->erMapperCode.empty() &&
            EqualNoCase(it->erMapperCode, identifier.GetCode()))
            return &*it;
        if (identifier.HasIssuer(it->authority) && !it->authority.empty() && it->authorityCode == identifier.GetCode())
            return &*it;
    }
    return nullptr;
}

CDatumEntry const* CDataSource::FindDatum(CIdentifier const& identifier) const
{
    // Same backward order as in FindSystem, so a datum from the custom file hides a base one with
    // the same code.
    for (auto it = m_datums.rbegin(); it != m_datums.rend(); ++it)
    {
        if (identifier.HasIssuer(kIssuerGC) && it->code == identifier.GetCode())
            return &*it;
        if (identifier.HasIssuer(kIssuerERMapper) && !it->erMapperCode.empty() &&
            EqualNoCase(it->erMapperCode, identifier.GetCode()))
            return &*it;
        if (identifier.HasIssuer(it->authority) && it->datumCode == identifier.GetCode())
            return &*it;
    }
    return nullptr;
}

CS::CCoordSys CDataSource::MakeSystem(CSystemEntry const& entry) const
{
    // Either route throws CKozavirError when PROJ cannot make the system, for instance when its
    // database lacks the code; the NonThrow getters turn that into null.
    CS::CCoordSys system = entry.IsDefinedByDatabase()
                               ? CS::CCoordSys::FromDatabase(CText::ToUtf8(entry.authority),
                                                             CText::ToUtf8(entry.authorityCode))
                               : CS::CCoordSys::FromText(CText::ToUtf8(entry.wkt));
    // Attaches the codes of the entry itself, so the object can be traced back to it without a
    // search.
    system.AddIdentifier(CIdentifier(kIssuerGC, entry.code));
    if (!entry.erMapperCode.empty())
        system.AddIdentifier(CIdentifier(kIssuerERMapper, entry.erMapperCode));
    return system;
}

CS::CHorizontalDatum CDataSource::MakeDatum(CDatumEntry const& entry) const
{
    CS::CHorizontalDatum datum =
        CS::CHorizontalDatum::FromDatabase(CText::ToUtf8(entry.authority), CText::ToUtf8(entry.datumCode));
    datum.AddIdentifier(CIdentifier(kIssuerGC, entry.code));
    if (!entry.erMapperCode.empty())
        datum.AddIdentifier(CIdentifier(kIssuerERMapper, entry.erMapperCode));
    return datum;
}

// Tries the fixed names first, then the system table, then the datum table, so an entry whose code
// reads as GEODETIC or as a UTM zone is not reached here. The caller owns the result; null means
// the code is unknown.
CS::CCoordSys* CDataSource::MakeERMapperSystem(std::wstring const& code) const
{
    if (EqualNoCase(code, L"GEODETIC"))
        return new CS::CCoordSys(CS::CCoordSys::FromDatabase("EPSG", "4326"));
    bool north = true;
    int zone = 0;
    // The zone is added to the hemisphere's base code: NUTM31 gives EPSG:32631 and SUTM05 gives
    // EPSG:32705.
    if (ParseUTMCode(code, north, zone))
        return new CS::CCoordSys(CS::CCoordSys::FromDatabase("EPSG", std::to_string((north ? 32600 : 32700) + zone)));
    if (CSystemEntry const* const entry = FindSystem(CIdentifier(kIssuerERMapper, code)))
        return new CS::CCoordSys(MakeSystem(*entry));
    // A datum name stands for the geodetic system on that datum.
    if (CDatumEntry const* const entry = FindDatum(CIdentifier(kIssuerERMapper, code)))
    {
        // A database code for the geodetic system is preferred, as the result then carries its own
        // database identifier; otherwise a system is built on the datum.
        if (!entry->geodeticCode.empty())
            return new CS::CCoordSys(
                CS::CCoordSys::FromDatabase(CText::ToUtf8(entry->authority), CText::ToUtf8(entry->geodeticCode)));
        return new CS::CGeodeticCoordSys(MakeDatum(*entry));
    }
    return nullptr;
}

// The caller must delete the result. Null covers an empty identifier, an unknown code and a
// definition PROJ rejects; exceptions other than CKozavirError still pass through.
CS::CCoordSys* CDataSource::GetCoordSysNonThrow(CIdentifier const& identifier) const
{
    if (identifier.IsEmpty())
        return nullptr;
    try
    {
        CS::CCoordSys* system = nullptr;
        // Issuers other than ER Mapper and GC go straight to PROJ's database, so the tables are
        // not consulted and no GC or ER Mapper code is attached.
        if (identifier.HasIssuer(kIssuerERMapper))
            system = MakeERMapperSystem(identifier.GetCode());
        else if (identifier.HasIssuer(kIssuerGC))
        {
            if (CSystemEntry const* const entry = FindSystem(identifier))
                system = new CS::CCoordSys(MakeSystem(*entry));
        }
        else
            system = new CS::CCoordSys(CS::CCoordSys::FromDatabase(CText::ToUtf8(identifier.GetIssuer()),
                                                                   CText::ToUtf8(identifier.GetCode())));
        return system;
    }
    catch (CKozavirError const&)
    {
        return nullptr;
    }
}

CS::CHorizontalDatum* CDataSource::GetHorizontalDatumNonThrow(CIdentifier const& identifier) const
{
    if (identifier.IsEmpty())
        return nullptr;
    try
    {
        // The tables come first for every issuer, so a datum listed there arrives with its GC code
        // even when asked for by its authority code.
        if (CDatumEntry const* const entry = FindDatum(identifier))
            return new CS::CHorizontalDatum(MakeDatum(*entry));
        // These two issuers exist only in the tables, so PROJ's database is not asked about them.
        if (identifier.HasIssuer(kIssuerGC) || identifier.HasIssuer(kIssuerERMapper))
            return nullptr;
        CS::CHorizontalDatum datum = CS::CHorizontalDatum::FromDatabase(CText::ToUtf8(identifier.GetIssuer()),
                                                                        CText::ToUtf8(identifier.GetCode()));
        // The table lookup by code has failed, but an entry may still match by name and supply its
        // codes.
        for (auto const& alias : FindDatumIdentifiers(datum))
            datum.AddIdentifier(alias);
        return new CS::CHorizontalDatum(std::move(datum));
    }
    catch (CKozavirError const&)
    {
        return nullptr;
    }
}

CS::CHorizontalDatum CDataSource::GetHorizontalDatum(CIdentifier const& identifier) const
{
    // The unique_ptr frees the heap object once its value has been copied into the result.
    std::unique_ptr<CS::CHorizontalDatum> datum(GetHorizontalDatumNonThrow(identifier));
    if (!datum)
        throw CKozavirError("No datum " + CText::ToUtf8(identifier.GetIssuer()) + ":" +
                            CText::ToUtf8(identifier.GetCode()) + " in the data source");
    return *datum;
}

// Collects at most one GC and one ER Mapper code. They may come from different entries: if the
// matching custom entry has no ER Mapper code, a matching base entry further back can supply it.
std::vector<CIdentifier> CDataSource::FindSystemIdentifiers(CS::CCoordSys const& system) const
{
    std::vector<CIdentifier> result;
    if (!system.IsValid())
        return result;
    PJ_CONTEXT* const context = CProjContext::Get();
    CIdentifier const database = system.GetDatabaseIdentifier();
    for (auto it = m_systems.rbegin(); it != m_systems.rend(); ++it)
    {
        bool same = false;
        if (it->IsDefinedByDatabase())
            same = !database.IsEmpty() && database.HasIssuer(it->authority) && database.GetCode() == it->authorityCode;
        else
        {
            PJ* const other = proj_create(context, CText::ToUtf8(it->wkt).c_str());
            // An entry given as WKT has no code to compare, so it is parsed and its definition
            // compared; this comparison does not require equal names. Text that PROJ cannot parse
            // counts as no match.
            same = other && proj_is_equivalent_to_with_ctx(context, system.GetPJ(), other, PJ_COMP_EQUIVALENT);
            if (other)
                proj_destroy(other);
        }
        if (!same)
            continue;
        if (CIdentifier::FindCode(result, kIssuerGC).empty())
            CIdentifier::AddUnique(result, CIdentifier(kIssuerGC, it->code));
        if (!it->erMapperCode.empty() && CIdentifier::FindCode(result, kIssuerERMapper).empty())
            CIdentifier::AddUnique(result, CIdentifier(kIssuerERMapper, it->erMapperCode));
    }
    // Used when no matching entry had an ER Mapper code. The datum plays no part: any geographic
    // system gives GEODETIC, and any UTM zone 31 north gives NUTM31.
    if (CIdentifier::FindCode(result, kIssuerERMapper).empty())
    {
        bool north = true;
        int zone = 0;
        if (IsGeographic(system.GetProjType()))
            result.emplace_back(kIssuerERMapper, L"GEODETIC");
        else if (FindUTMZone(system, north, zone))
            result.emplace_back(kIssuerERMapper, UTMCode(north, zone));
    }
    return result;
}

std::vector<CIdentifier> CDataSource::FindDatumIdentifiers(CS::CHorizontalDatum const& datum) const
{
    std::vector<CIdentifier> result;
    if (!datum.IsValid())
        return result;
    std::wstring const epsg = datum.GetIdentifierCode(kIssuerEPSG);
    std::wstring const name = NormaliseDatumName(datum.GetName());
    CDatumEntry const* match = nullptr;
    // The whole table is searched by EPSG code before names are tried, so a code match in a base
    // entry beats a name match in a custom one.
    for (auto it = m_datums.rbegin(); it != m_datums.rend() && !match; ++it)
        if (!epsg.empty() && EqualNoCase(it->authority, kIssuerEPSG) && it->datumCode == epsg)
            match = &*it;
    for (auto it = m_datums.rbegin(); it != m_datums.rend() && !match; ++it)
    {
        try
        {
            // The name is compared with both PROJ's name for the entry and the entry's own, since
            // the two may be spelled differently. An entry whose code PROJ does not know is passed
            // over.
            CS::CHorizontalDatum const known = CS::CHorizontalDatum::FromDatabase(CText::ToUtf8(it->authority),
                                                                                   CText::ToUtf8(it->datumCode));
            if (NormaliseDatumName(known.GetName()) == name || NormaliseDatumName(it->name) == name)
                match = &*it;
        }
        catch (CKozavirError const&)
        {
        }
    }
    if (match)
    {
        result.emplace_back(kIssuerGC, match->code);
        if (!match->erMapperCode.empty())
            result.emplace_back(kIssuerERMapper, match->erMapperCode);
    }
    return result;
}

// Replaces a custom entry with the same code but leaves a base entry in place, hidden behind the
// new one. The change stays in memory until SaveCustom.
void CDataSource::AddCustomSystem(CSystemEntry entry)
{
    entry.custom = true;
    // Has to run before the move below, which empties the entry whose code it reads.
    RemoveCustomSystem(entry.code);
    m_systems.push_back(std::move(entry));
}

// Base entries are never removed: for a code that only they have, the result is false.
bool CDataSource::RemoveCustomSystem(std::wstring const& code)
{
    auto const it = std::find_if(m_systems.begin(), m_systems.end(),
                                 [&code](CSystemEntry const& entry) { return entry.custom && entry.code == code; });
    if (it == m_systems.end())
        return false;
    m_systems.erase(it);
    return true;
}

// Writes back to the custom path given to Load, leaving the base file untouched; without such a
// path it throws.
void CDataSource::SaveCustom() const
{
    if (m_customPath.empty())
        throw CKozavirError("No custom data source file");
    CDataSourceReader::Content content;
    for (auto const& entry : m_systems)
        if (entry.custom)
            content.systems.push_back(entry);
    CDataSourceReader::WriteFile(m_customPath, content);
}

CDataSource* CDataSource::GetCurrent()
{
    return g_current.load();
}

void CDataSource::SetCurrent(CDataSource* dataSource)
{
    g_current.store(dataSource);
}

// Adds to the identifiers the system already has instead of replacing them.
void CDataSource::AttachIdentifiers(CS::CCoordSys& system) const
{
    for (auto const& identifier : FindSystemIdentifiers(system))
        system.AddIdentifier(identifier);
}

} // namespace Kozavir::DS
