#pragma once

#include <string>

namespace Kozavir::DS
{

// One horizontal datum of the data source: its "GC" code and name, the database code of the
// datum and of the geodetic system on it, and its ER Mapper datum name.
struct CDatumEntry
{
    std::wstring code;
    std::wstring name;
    std::wstring authority;
    std::wstring datumCode;
    std::wstring geodeticCode;
    std::wstring erMapperCode;
};

} // namespace Kozavir::DS
