/*
 * Builds the list's text from each value's own ToText; an empty list gives "()".
 */
#include "Host/Engine/CList.h"

namespace Host
{

std::string CList::ToText() const
{
    std::string text = "(";
    for (std::size_t i = 0; i < m_values.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += m_values[i].ToText();
    }
    return text + ")";
}

} // namespace Host
