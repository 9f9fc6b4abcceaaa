#pragma once

#include <vector>

namespace ORV::Core
{

// The plug-in objects of the bundle that the product's set-up makes and its clean-up deletes (the
// command, GCP, mosaicking and reprojection filters). They live above this library, so the
// bundle lists them here, in creation order, before its first entry runs.
class CProductSingletons
{
public:
    struct SSingleton
    {
        char const* name;
        void (*create)();
        void (*destroy)();
    };

    // A second listing of the same name is ignored.
    static void Add(SSingleton const& singleton);
    static void CreateAll();
    // In creation order.
    static void DeleteAll();
    static std::vector<SSingleton> const& List() { return Singletons(); }

private:
    static std::vector<SSingleton>& Singletons();
};

} // namespace ORV::Core
