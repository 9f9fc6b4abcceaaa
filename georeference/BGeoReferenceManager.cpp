/*
 * Hands reading and saving of a georeference to the code of one format, chosen by an explicit type
 * with flags or by the file's extension. A read fills a local georeference and assigns the
 * caller's only at the end, so an exception leaves the caller's as it was. When the extension
 * matches no known tag, reading falls back on TryOpeningForRead, which tries five readers in turn;
 * saving has no such fallback. Platform exceptions from the format code are logged and thrown on,
 * except in the typed Read, which lets them pass unlogged.
 */
#include "georeference/BGeoReferenceManager.h"

#include "georeference/BGeoReferenceNotSupportedException.h"
#include "georeference/BRefERS.h"
#include "georeference/BRefGeoTIFF.h"
#include "georeference/BRefRSF.h"
#include "georeference/BRefTAB.h"
#include "georeference/BRefWLD.h"

#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BFileContentNotValidException.h"
#include "Platform/RezIvur/BFileNotFoundException.h"
#include "Platform/RezIvur/BFileUtilities.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BRegularFile.h"
#include "Platform/RezIvur/BUnsupportedFileTypeException.h"

#include <array>
#include <functional>

namespace GeoReferenceManager
{

using namespace RezIvur;

namespace
{

constexpr wchar_t kReadLocation[] = L"BGeoReferenceManager::Read";
constexpr wchar_t kSaveLocation[] = L"BGeoReferenceManager::Save";

BString NotSupportedDetails(BString const& file)
{
    return L"File <" + file + L"> is not a supported reference file.";
}

// Every reader opens the file itself, GDAL too: a FIFO would make it wait for a writer and a
// device would never end, so only a regular file goes on to them.
void RefuseUnlessRegularFile(BString const& file)
{
    std::string why;
    if (!BRegularFile::IsReadable(file.ToUtf8(), why))
        throw BFileAccessException(kReadLocation, BString::FromUtf8(why));
}

// The log line of a failure that is thrown on; the format stays a literal.
#define ORVELLA_LOG_FAILURE(format, file, failure)                                                                    \
    BLogger::Instance()->WriteLine(kLogDebug, format, (file).c_str(), (failure).GetDetailedMessage().c_str())

// The lower-cased extension of the complete path, dot first; empty when the name has none.
BString ExtensionOf(BString const& file)
{
    // Only for comparing with the tags: the readers and writers get the name as the caller spelled
    // it, since file names can be case-sensitive.
    return BFileUtilities::GetExtension(BFileUtilities::CompletePath(file).ToLower());
}

bool HasReferencingInformation(BGeoReference const& ref)
{
    // One of the three is enough: the six numbers of a world file, for example, give a transform
    // but name no coordinate system.
    return ref.HasCoordSys() || ref.HasMathTransform() || ref.HasPointPairs();
}

// Runs one quiet reader into a georeference of its own.
using QuietReader = std::function<bool(BGeoReference&)>;

} // namespace

// Uses the reader that type names, whatever the extension says. Unlike the overload without a
// type, it does not check that any referencing information was found, so ref can come back empty
// without an exception.
void BGeoReferenceManager::Read(EReferenceType const& type, BString const& file, BGeoReference& ref, long width,
                                long height, EMathTransformType model, unsigned int flags)
{
    BGeoReference read;
    if (file.IsEmpty())
        throw BFileNotFoundException(kReadLocation, L"No file specified.");
    // Tested before the regular-file check so that a missing file is reported as not found and not
    // as an access failure.
    if (!BFileUtilities::Exists(file))
        throw BFileNotFoundException(kReadLocation, L"File <" + file + L"> does NOT exist.");
    RefuseUnlessRegularFile(file);

    switch (type)
    {
    case kReferenceGeoTIFF:
        BRefGeoTIFF::Read(file, flags, read, width, height);
        break;
    case kReferenceTAB:
        BRefTAB::Read(file, flags, read, model, width, height);
        break;
    case kReferenceRSF:
        BRefRSF::Read(file, flags, read, model, width, height);
        break;
    case kReferenceWorldFile:
        BRefWLD::Read(file, flags, read);
        break;
    case kReferenceERS:
        BRefERS::Read(file, flags, read);
        break;
    case kReferenceDOQ:
        throw BGeoReferenceNotSupportedException(L"BrefDOQQ::Read", L"This version of Read is not yet supported");
    // kReferenceKAP has no case of its own here, so it ends in this exception too.
    default:
        throw BUnsupportedFileTypeException(kReadLocation, NotSupportedDetails(file));
    }
    ref = read;
}

// Writes with the writer that type names, without looking at the extension. Only the TAB and ERS
// writers receive dataFile, and the GeoTIFF and world-file writers take no image size.
void BGeoReferenceManager::Save(EReferenceType const& type, BString const& file, BGeoReference const& ref, long width,
                                long height, BString const& dataFile, unsigned int flags)
{
    if (file.IsEmpty())
        throw BFileNotFoundException(kSaveLocation, L"No file specified");

    try
    {
        switch (type)
        {
        case kReferenceGeoTIFF:
            BRefGeoTIFF::Write(file, flags, ref);
            break;
        case kReferenceTAB:
            BRefTAB::Write(file, flags, ref, width, height, dataFile);
            break;
        case kReferenceRSF:
            BRefRSF::Write(file, flags, ref, width, height);
            break;
        case kReferenceWorldFile:
            BRefWLD::Write(file, flags, ref);
            break;
        case kReferenceERS:
            BRefERS::Write(file, flags, ref, width, height, dataFile);
            break;
        case kReferenceDOQ:
            throw BGeoReferenceNotSupportedException(L"BrefDOQQ::Write",
                                                     L"Writing of DOQQ file types is not supported.");
        case kReferenceKAP:
            throw BGeoReferenceNotSupportedException(L"BRefKAP::Write", L"Writing of KAP file types is not supported.");
        // Any other type returns with nothing written and no exception.
        default:
            return;
        }
    }
    catch (BException const& failure)
    {
        ORVELLA_LOG_FAILURE("BGeoReferenceManager::Save Attempting to save <%ls> threw the following exception : %ls",
                            file, failure);
        // A bare throw passes on the original object with its derived type; throwing failure by
        // name would cut it down to BException.
        throw;
    }
}

// Picks the reader by extension and turns its yes or no into exceptions. ref is assigned only
// after the reader has answered true and the result holds a coordinate system, a transform or
// point pairs.
void BGeoReferenceManager::Read(BString const& file, BGeoReference& ref, long width, long height,
                                EMathTransformType model)
{
    if (file.IsEmpty())
        throw BFileNotFoundException(kReadLocation, L"No file specified");
    BString const extension = ExtensionOf(file);
    if (extension.IsEmpty())
        throw BFileNotFoundException(kReadLocation, L"File Extension isn't valid");
    // A missing file is not refused at this point; it goes on to the chosen reader, whose answer
    // or exception decides.
    if (BFileUtilities::Exists(file))
        RefuseUnlessRegularFile(file);

    BGeoReference read;
    bool succeeded = false;
    try
    {
        // A known extension gets its own reader alone: if that one answers false, the file is not
        // tried as another format. Only an extension outside these five is probed.
        if (extension == REFERENCE_RSF_TAG)
            succeeded = BRefRSF::Read(file, read, model, width, height);
        else if (extension == REFERENCE_WLD_TAG)
            succeeded = BRefWLD::Read(file, read);
        else if (extension == REFERENCE_TIF_TAG)
            succeeded = BRefGeoTIFF::Read(file, read, width, height);
        else if (extension == REFERENCE_TAB_TAG)
            succeeded = BRefTAB::Read(file, read, model, width, height);
        else if (extension == REFERENCE_ERS_TAG)
            succeeded = BRefERS::Read(file, read);
        else
            succeeded = TryOpeningForRead(file, read, width, height, model);
    }
    catch (BException const& failure)
    {
        ORVELLA_LOG_FAILURE("BGeoReferenceManager::Read Attempting to read <%ls> threw the following exception : %ls",
                            file, failure);
        throw;
    }

    // Two different failures: no reader took the file, or one took it but found nothing to
    // reference with. The second can come only from a known extension, because TryOpeningForRead
    // already passes over empty results.
    if (!succeeded)
        throw BUnsupportedFileTypeException(kReadLocation, NotSupportedDetails(file));
    if (!HasReferencingInformation(read))
        throw BFileContentNotValidException(
            kReadLocation, L"File <" + file + L"> does not contain any valid referencing information.");
    ref = read;
}

// The extension alone chooses the writer, and the writers called here take no flags.
void BGeoReferenceManager::Save(BString const& file, BGeoReference const& ref, long width, long height,
                                BString const& dataFile)
{
    if (file.IsEmpty())
        throw BFileNotFoundException(kSaveLocation, L"No file specified");
    BString const extension = ExtensionOf(file);
    if (extension.IsEmpty())
        throw BFileNotFoundException(kSaveLocation, L"File Extension isn't valid");

    // Stays false both when no writer matches the extension and when the matching writer answers
    // false, so both cases end in the same unsupported-type exception below.
    bool written = false;
    try
    {
        if (extension == REFERENCE_RSF_TAG)
            written = BRefRSF::Write(file, ref, width, height);
        else if (extension == REFERENCE_TIF_TAG)
            written = BRefGeoTIFF::Write(file, ref);
        else if (extension == REFERENCE_WLD_TAG)
            written = BRefWLD::Write(file, ref);
        else if (extension == REFERENCE_TAB_TAG)
            written = BRefTAB::Write(file, ref, width, height, dataFile);
        else if (extension == REFERENCE_ERS_TAG)
            written = BRefERS::Write(file, ref, width, height, dataFile);
    }
    catch (BException const& failure)
    {
        ORVELLA_LOG_FAILURE("BGeoReferenceManager::Save Attempting to save <%ls> threw the following exception : %ls",
                            file, failure);
        throw;
    }
    if (!written)
        throw BUnsupportedFileTypeException(kSaveLocation, NotSupportedDetails(file));
}

// Tries the readers in array order, and the first that answers true with some referencing
// information wins. Returns false with ref unchanged when none does. An exception from one reader
// ends the search, so the readers after it are not tried.
bool BGeoReferenceManager::TryOpeningForRead(BString const& file, BGeoReference& ref, long width, long height,
                                             EMathTransformType model)
{
    // The lambdas hold references to this call's arguments, which is sound because the array does
    // not outlive the call.
    std::array<QuietReader, 5> const readers{
        [&](BGeoReference& read) { return BRefGeoTIFF::Read(file, read, width, height); },
        [&](BGeoReference& read) { return BRefRSF::Read(file, read, model, width, height); },
        [&](BGeoReference& read) { return BRefWLD::Read(file, read); },
        [&](BGeoReference& read) { return BRefTAB::Read(file, read, model, width, height); },
        [&](BGeoReference& read) { return BRefERS::Read(file, read); },
    };
    try
    {
        // A reader that answers true with nothing in the georeference is no answer: the file
        // may still be another format's.
        for (QuietReader const& reader : readers)
        {
            // New for each reader, so that what an unsuccessful one left behind cannot count as
            // the next one's result.
            BGeoReference read;
            if (reader(read) && HasReferencingInformation(read))
            {
                ref = read;
                return true;
            }
        }
    }
    catch (BException const& failure)
    {
        // Read catches the same exception again, so one failed probe leaves two log lines, the
        // first naming this method.
        ORVELLA_LOG_FAILURE(
            "BGeoReferenceManager::TryOpeningForRead Attempting to open <%ls> threw the following exception : %ls", file,
            failure);
        throw;
    }
    return false;
}

} // namespace GeoReferenceManager
