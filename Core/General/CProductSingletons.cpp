/*
 * Keeps one shared list of named create and destroy functions and runs them in listing order. The
 * list is a function-local static, built at first use, so Add works even during static
 * initialisation.
 */
#include "Core/General/CProductSingletons.h"

#include <algorithm>
#include <cstring>

namespace ORV::Core
{

std::vector<CProductSingletons::SSingleton>& CProductSingletons::Singletons()
{
    static std::vector<SSingleton> s_singletons;
    return s_singletons;
}

void CProductSingletons::Add(SSingleton const& singleton)
{
    std::vector<SSingleton>& list = Singletons();
    // Names are compared by their text, so equal names at different addresses count as one.
    if (std::none_of(list.begin(), list.end(),
                     [&](SSingleton const& listed) { return std::strcmp(listed.name, singleton.name) == 0; }))
        list.push_back(singleton);
}

void CProductSingletons::CreateAll()
{
    for (SSingleton const& singleton : Singletons())
        singleton.create();
}

void CProductSingletons::DeleteAll()
{
    for (SSingleton const& singleton : Singletons())
        singleton.destroy();
}

} // namespace ORV::Core
