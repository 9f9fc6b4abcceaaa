#pragma once

#include "Core/Events/CPSEvent.h"

namespace ORV::Core::Events
{

// An application-level event about one editor document (0: none named).
class CApplicationEvent : public CPSEvent
{
public:
    explicit CApplicationEvent(int const& documentID) : m_documentID(documentID) {}

    int GetDocumentID() const { return m_documentID; }

private:
    int m_documentID;
};

} // namespace ORV::Core::Events
