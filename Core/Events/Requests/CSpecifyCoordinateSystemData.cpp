/*
 * Holds a choice of coordinate system, reads it from script data, checks it and writes it back as
 * a descriptor. selectionMode decides which fields count: 0 means the system in coordinateSystem,
 * or none when unknownAccepted is set, and 1 means the system of the open document in
 * referenceDocumentID. Init gathers the values and VerifyData then judges them, so a lookup that
 * returned no system is reported there.
 */
#include "Core/Events/Requests/CSpecifyCoordinateSystemData.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CScriptData.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BIdentifier.h"

#include <QObject>

namespace ORV
{

namespace
{

// These keys are stored in recorded steps; changing one would keep earlier recordings from being
// read.
constexpr uint32_t kKeyCode = 'CSCo';
constexpr uint32_t kKeyIssuer = 'CSIs';
constexpr uint32_t kKeyName = 'CSNm';
constexpr uint32_t kKeyReferenceDocument = 'RDID';
constexpr uint32_t kKeyReferenceTitle = 'RDTl';
constexpr uint32_t kKeyReferencePath = 'RDPt';
char const* const kUnknown = "Unknown";
char const* const kIssuerGC = "GC";
char const* const kIssuerEPSG = "EPSG";

// text is written only when the key holds a string, so a value the caller set beforehand serves as
// the default. Init relies on this for the issuer.
bool FindText(Core::CScriptData const& data, uint32_t key, Common::CString& text)
{
    Common::CVariant value;
    if (!data.FindByKey(key, value) || value.GetKind() != Common::CVariant::eString)
        return false;
    text = value.toString();
    return true;
}

[[noreturn]] void Refuse(Common::CString const& message, Common::CString const& detail = Common::CString())
{
    Common::CException error(message, Common::CException::eNormal, CEXCEPTION_LOCATION);
    error.SetDetail(detail);
    throw error;
}

} // namespace

CSpecifyCoordinateSystemData::CSpecifyCoordinateSystemData(Core::Geo::CGeoreferenceInfo const& georeference)
    : unknownAccepted(true)
{
    // The ID is copied only in same-as-document mode; otherwise referenceDocumentID keeps its
    // default of 0.
    int reference = 0;
    selectionMode = georeference.GetCoordinateSystemSelectionMode(&reference);
    if (selectionMode == Common::Geo::eCoordinateSystemSelectionModeSameAsDocument)
        referenceDocumentID = reference;
    else if (georeference.HasCoordinateSystem())
        coordinateSystem = georeference.GetCoordinateSystem();
}

CSpecifyCoordinateSystemData::CSpecifyCoordinateSystemData(Core::CScriptData const& data)
{
    Init(data);
    VerifyData();
}

CSpecifyCoordinateSystemData::CSpecifyCoordinateSystemData(_ADsc* const& descriptor)
{
    Init(Core::CScriptData(descriptor));
    VerifyData();
}

// The ID is looked up at once, so the reference document must already be open, georeferenced and
// have a coordinate system.
CSpecifyCoordinateSystemData::CSpecifyCoordinateSystemData(long referenceDocument)
    : referenceDocumentID(static_cast<int>(referenceDocument)), selectionMode(1), unknownAccepted(true)
{
    VerifyData();
}

void CSpecifyCoordinateSystemData::Init(Core::CScriptData const& data)
{
    referenceDocumentID = 0;
    selectionMode = 0;
    // Cleared first so that, in a new record, a failed lookup or data with neither a code nor a
    // reference ID does not pass as an accepted "none".
    unknownAccepted = false;
    requested = Common::CString();
    Common::CString code;
    // A code takes precedence: both paths in this block return, so a reference document in the
    // same data is not looked at.
    if (FindText(data, kKeyCode, code))
    {
        // Data with a code but no issuer is read as "GC", so the code "4326" alone is requested as
        // "GC:4326". For the same reason "Unknown" means none only when the issuer says so too.
        Common::CString issuer(kIssuerGC);
        FindText(data, kKeyIssuer, issuer);
        if (code == Common::CString(kUnknown) && issuer == Common::CString(kUnknown))
        {
            coordinateSystem = {};
            unknownAccepted = true;
            return;
        }
        requested = issuer + Common::CString(":") + code;
        coordinateSystem =
            RezIvur::BSharedPtr<RezIvur::BCoordSys>(RezIvur::BCoordSysRepository::Instance()->GetCoordSys(
                RezIvur::BIdentifier(issuer.ToBString(), code.ToBString())));
        return;
    }
    Common::CVariant value;
    // Only the ID is read back; the title and path recorded beside it play no part in finding the
    // document. Without an integer here the mode stays 0.
    if (data.FindByKey(kKeyReferenceDocument, value) && value.GetKind() == Common::CVariant::eInt)
    {
        referenceDocumentID = value.GetInteger();
        selectionMode = 1;
    }
}

// Turns an exception of any type into false and drops its message; a caller that needs the reason
// must use VerifyData.
bool CSpecifyCoordinateSystemData::Verify() const
{
    try
    {
        VerifyData();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void CSpecifyCoordinateSystemData::VerifyData() const
{
    if (selectionMode == 0)
    {
        // An empty system passes only when none was accepted; otherwise the refusal carries the
        // requested issuer and code as its detail.
        if (unknownAccepted || coordinateSystem)
            return;
        Refuse("Cannot locate specified coordinate system in the datasource.", requested);
    }
    if (selectionMode != 1)
        Refuse("No valid parameter was specified.");
    Core::CDocumentList* const list = Core::CDocumentList::Get();
    // The ID is resolved on each call, so a record that passed earlier fails once the list no
    // longer has that document. The null test must stay ahead of the calls on reference.
    Core::CDocument* const reference = list->FindDocument(referenceDocumentID);
    if (reference == nullptr)
        Refuse("The reference document was not found.");
    if (reference == list->GetCurrentDocument())
        Refuse("A document can not refer to itself.");
    if (!reference->IsGeoreferenced())
        Refuse(Common::CString("The document ") +
               Common::Photoshop::CDocumentDesc::GetDocumentTitleByID(referenceDocumentID) +
               " is not georeferenced.");
    if (!reference->HasCoordinateSystem())
        Refuse(Common::CString("The document ") +
               Common::Photoshop::CDocumentDesc::GetDocumentTitleByID(referenceDocumentID) +
               " does not have a coordinate system.");
}

_ADsc* CSpecifyCoordinateSystemData::CreateActionDescriptor() const
{
    Common::Photoshop::CPIActionDesc descriptor(true);
    if (selectionMode == 1)
    {
        descriptor.PutInteger(kKeyReferenceDocument, referenceDocumentID);
        descriptor.PutCString(kKeyReferenceTitle,
                              Common::Photoshop::CDocumentDesc::GetDocumentTitleByID(referenceDocumentID));
        Common::CString const path =
            Common::Photoshop::CDocumentDesc::GetDocumentPathByID(referenceDocumentID);
        // An empty path is left out rather than recorded as empty text.
        if (!path.isEmpty())
            descriptor.PutCString(kKeyReferencePath, path);
    }
    else if (selectionMode == 0 && coordinateSystem)
    {
        // A system the data source names no "GC" code for is recorded by its EPSG code, so that
        // the recorded step can be played again.
        char const* issuer = kIssuerGC;
        RezIvur::BIdentifier identifier;
        coordinateSystem->GetIdentifier(RezIvur::BString(kIssuerGC), identifier);
        if (identifier.GetCode().IsEmpty())
        {
            RezIvur::BIdentifier epsg;
            coordinateSystem->GetIdentifier(RezIvur::BString(kIssuerEPSG), epsg);
            // The issuer and identifier must change together, because Init looks them up as a
            // pair: an EPSG code recorded under "GC" could name another system or none.
            if (!epsg.GetCode().IsEmpty())
            {
                issuer = kIssuerEPSG;
                identifier = epsg;
            }
        }
        descriptor.PutCString(
            kKeyName, Common::CString(QString::fromStdWString(coordinateSystem->GetName().ToWString())));
        descriptor.PutCString(kKeyIssuer, Common::CString(issuer));
        descriptor.PutCString(kKeyCode,
                              Common::CString(QString::fromStdWString(identifier.GetCode().ToWString())));
    }
    else if (selectionMode == 0)
    {
        // Only the name is translated. Init compares the code and issuer with the fixed word, so
        // the record can be read back under another interface language.
        descriptor.PutCString(kKeyName, Common::CString(QObject::tr("Unknown")));
        descriptor.PutCString(kKeyCode, Common::CString(kUnknown));
        descriptor.PutCString(kKeyIssuer, Common::CString(kUnknown));
    }
    // With a mode other than 0 or 1 no branch has run, and the descriptor leaves here without
    // entries.
    return descriptor.Detach();
}

} // namespace ORV
