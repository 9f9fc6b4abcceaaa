#pragma once

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BString.h"
#include "Platform/RezIvur/EMathTransformType.h"
#include "Platform/RezIvur/EReferenceType.h"

namespace GeoReferenceManager
{

// The one door of the reference-file library: picks the format class by reference type or by
// the file's extension and runs it. Stateless; every operation is static.
//
// The typed operations take the flags word: kThrowTransformErrors makes a failure of the
// transform or the control points an exception, kThrowCoordSysErrors one of the coordinate
// system; a clear bit logs the failure and leaves that part out. Opening and header failures
// are thrown whatever the flags.
class BGeoReferenceManager
{
public:
    static constexpr unsigned int kThrowTransformErrors = 1;
    static constexpr unsigned int kThrowCoordSysErrors = 2;

    // Reads into a georeference of its own and assigns it to ref only when the reader returns:
    // on any exception ref is as the caller passed it.
    static void Read(RezIvur::EReferenceType const& type, RezIvur::BString const& file, RezIvur::BGeoReference& ref,
                     long width, long height, RezIvur::EMathTransformType model, unsigned int flags);
    // dataFile is the image the reference file describes (TAB and ERS name it inside the file).
    // Types without a writer write nothing and throw nothing.
    static void Save(RezIvur::EReferenceType const& type, RezIvur::BString const& file,
                     RezIvur::BGeoReference const& ref, long width, long height, RezIvur::BString const& dataFile,
                     unsigned int flags);

    // The format follows from the lower-cased extension; the quiet readers and writers are used.
    // ref is changed only by a read that succeeds.
    static void Read(RezIvur::BString const& file, RezIvur::BGeoReference& ref, long width, long height,
                     RezIvur::EMathTransformType model);
    static void Save(RezIvur::BString const& file, RezIvur::BGeoReference const& ref, long width, long height,
                     RezIvur::BString const& dataFile);

    // Tries the quiet readers in turn (GeoTIFF, RSF, world file, TAB, ERS), each into a fresh
    // georeference, and keeps the first that succeeds with a transform, control points or a
    // coordinate system.
    static bool TryOpeningForRead(RezIvur::BString const& file, RezIvur::BGeoReference& ref, long width, long height,
                                  RezIvur::EMathTransformType model);
};

} // namespace GeoReferenceManager
