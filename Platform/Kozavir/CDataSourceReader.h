#pragma once

#include "Platform/Kozavir/CDatumEntry.h"
#include "Platform/Kozavir/CSystemEntry.h"

#include <string>
#include <vector>

namespace Kozavir::DS
{

// Reads and writes the data-source XML files. No DTD and no external entity is ever resolved:
// a file that declares a DTD is refused.
//
//   <KozavirDataSource version="1">
//     <Datum code="WGS84_datum" name="WGS 84" authority="EPSG" datum="6326" geodetic="4326" ermapper="WGS84"/>
//     <CoordinateSystem code="WGS84_coordinate_system" name="WGS 84" authority="EPSG" authorityCode="4326"
//                       ermapper="GEODETIC"/>
//     <CoordinateSystem code="My_system" name="..."><WKT>PROJCRS[...]</WKT></CoordinateSystem>
//   </KozavirDataSource>
class CDataSourceReader
{
public:
    struct Content
    {
        std::vector<CSystemEntry> systems;
        std::vector<CDatumEntry> datums;
    };

    // Throws CKozavirError with the file, line and reason when the file cannot be read.
    static Content ReadFile(std::wstring const& path);
    static Content ReadText(std::string const& xml, std::string const& sourceName);
    // Throws CKozavirError when the file cannot be written.
    static void WriteFile(std::wstring const& path, Content const& content);
    static std::string WriteText(Content const& content);
};

} // namespace Kozavir::DS
