/*
 * Keeps steps in a map ordered by set and then name, so a search without a set returns the match
 * whose set sorts first.
 */
#include "Host/Program/CActionsPalette.h"

namespace Host::Program
{

void CActionsPalette::Keep(std::string const& set, std::string const& name, QJsonArray steps)
{
    m_actions[{set, name}] = std::move(steps);
}

std::optional<QJsonArray> CActionsPalette::Find(std::optional<std::string> const& set, std::string const& name) const
{
    for (auto const& [key, steps] : m_actions)
        if (key.second == name && (!set || key.first == *set))
            return steps;
    return std::nullopt;
}

} // namespace Host::Program
