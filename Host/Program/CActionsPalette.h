#pragma once

#include <QJsonArray>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Host::Program
{

// The editor's Actions palette: recorded actions by set and name, kept as the steps they were
// recorded over, so that 'Ply ' of an action plays them again.
class CActionsPalette
{
public:
    static constexpr char const* kDefaultSet = "Default Actions";

    // Replaces an action of the same set and name, as recording over it does.
    void Keep(std::string const& set, std::string const& name, QJsonArray steps);
    // The action of that name in the set; with no set, the first set that holds one of that name.
    std::optional<QJsonArray> Find(std::optional<std::string> const& set, std::string const& name) const;

private:
    std::map<std::pair<std::string, std::string>, QJsonArray> m_actions;
};

} // namespace Host::Program
