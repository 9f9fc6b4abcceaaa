/*
 * Reports an anti-aliased PICT import to application handlers, with the document ID.
 */
#include "Core/Events/CImportAntiAliasedPICTEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CImportAntiAliasedPICTEvent::CImportAntiAliasedPICTEvent(int const& documentID) : CApplicationEvent(documentID)
{
    // CImportPICTResourceEvent sets this same kind, so the kind alone does not tell the two
    // imports apart.
    SetEventKind(FourCharCode("DcCr"));
}

void CImportAntiAliasedPICTEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnAntiAliasedPICTImported(GetDocumentID());
}

} // namespace ORV::Core::Events
