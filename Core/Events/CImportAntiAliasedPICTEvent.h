/*
 * An application event for an anti-aliased PICT import, tied to the document ID given at
 * construction.
 */
#pragma once

#include "Core/Events/CApplicationEvent.h"

namespace ORV::Core::Events
{

class CImportAntiAliasedPICTEvent : public CApplicationEvent
{
public:
    explicit CImportAntiAliasedPICTEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
};

} // namespace ORV::Core::Events
