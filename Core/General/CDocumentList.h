#pragma once

#include "Common/Code/Events/CEventHandler.h"
#include "Common/Code/General/CSingleton.h"

namespace ORV::Core
{

// The product's documents, one per open editor document; registered with the event dispatcher by
// the set-up. The documents come with the document model.
class CDocumentList : public Common::CSingleton<CDocumentList>, public Common::Events::CEventHandler
{
public:
    CDocumentList() = default;
    ~CDocumentList() override = default;
};

} // namespace ORV::Core
