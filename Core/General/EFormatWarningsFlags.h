#pragma once

namespace ORV::Core::Geo
{

// Problems of storing a georeference in a reference file, as found before the store.
enum EFormatWarningsFlags : int
{
    eFormatWarningNone = 0,
    eFormatWarningGeoTiffForNonTiff = 0x1,
    eFormatWarningPointsNotSupported = 0x2,
    eFormatWarningErsCoordinateSystem = 0x8,
    eFormatWarningLegacyGeoTiff = 0x10,
    eFormatWarningOverwrite = 0x20,
    eFormatWarningMismatchOverwrite = 0x40,
    eFormatWarningNoImageToWriteInto = 0x80,
    eFormatWarningInternalFileMismatch = 0x100,
    eFormatWarningRotationNotSupported = 0x200
};

// How the problems are put to the user: 0 one target with the user present, 1 several targets
// at once, 2 the first of a series of documents, 3 the later documents of the series.
enum EWarningPolicy : int
{
    eWarningPolicySingle = 0,
    eWarningPolicyMass = 1,
    eWarningPolicySeriesFirst = 2,
    eWarningPolicySeriesNext = 3
};

} // namespace ORV::Core::Geo
