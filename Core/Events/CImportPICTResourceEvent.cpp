/*
 * Reports a PICT resource import to application handlers through OnPICTResourceImported, with the
 * document ID. Its 'DcCr' kind is shared with the anti-aliased import event.
 */
#include "Core/Events/CImportPICTResourceEvent.h"

#include "Core/Events/CApplicationEventHandler.h"

namespace ORV::Core::Events
{

CImportPICTResourceEvent::CImportPICTResourceEvent(int const& documentID) : CApplicationEvent(documentID)
{
    SetEventKind(FourCharCode("DcCr"));
}

void CImportPICTResourceEvent::Dispatch(Common::Events::CEventHandler& handler)
{
    if (auto* target = dynamic_cast<CApplicationEventHandler*>(&handler))
        target->OnPICTResourceImported(GetDocumentID());
}

} // namespace ORV::Core::Events
