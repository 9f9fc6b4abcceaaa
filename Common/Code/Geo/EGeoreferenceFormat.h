#pragma once

namespace Common::Geo
{

// The product's reference-file format ids; -1 means none as well. 3, 4, 8 and 9 name no format.
enum EGeoreferenceFormat : int
{
    eGeoreferenceFormatUnset = -1,
    eGeoreferenceFormatNone = 0,
    eGeoreferenceFormatWorldFile = 1,
    eGeoreferenceFormatRSF = 2,
    eGeoreferenceFormatGeoTIFF = 5,
    eGeoreferenceFormatMapInfoTAB = 6,
    eGeoreferenceFormatERMapperERS = 7,
    eGeoreferenceFormatCommaDelimitedPoints = 10,
    eGeoreferenceFormatWhitespaceDelimitedPoints = 11
};

} // namespace Common::Geo
