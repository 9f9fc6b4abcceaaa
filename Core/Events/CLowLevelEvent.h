#pragma once

#include "Core/Events/CPSEvent.h"

namespace ORV::Core::Events
{

// A keystroke or menu command caught by the product's own hooks; the code is a key code or a
// menu command ID.
class CLowLevelEvent : public CPSEvent
{
public:
    explicit CLowLevelEvent(int const& code) : m_code(code) {}

    int GetCode() const { return m_code; }

private:
    int m_code;
};

} // namespace ORV::Core::Events
