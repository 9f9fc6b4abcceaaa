#pragma once

#include <string>

namespace Kozavir::DS
{

// One coordinate system of the data source: its "GC" code and name, defined by a database code
// ("EPSG", "32632") or by WKT, with its ER Mapper projection code when it has one.
struct CSystemEntry
{
    std::wstring code;
    std::wstring name;
    std::wstring authority;
    std::wstring authorityCode;
    std::wstring wkt;
    std::wstring erMapperCode;
    bool custom = false;

    bool IsDefinedByDatabase() const { return !authority.empty() && !authorityCode.empty(); }
};

} // namespace Kozavir::DS
