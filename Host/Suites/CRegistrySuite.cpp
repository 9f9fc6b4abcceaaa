/*
 * Lets plug-ins keep descriptors in the engine's registry under a string key and fetch them again.
 * Register and Erase change the registry first and then save it when a persistent entry is
 * involved; Get hands out a new descriptor handle.
 */
#include "Host/Suites/CRegistrySuite.h"

#include "Host/Engine/CHostEngine.h"

namespace Host
{

namespace
{

CHostEngine& Engine()
{
    return CHostEngine::Current();
}

PIResult Register(char const* key, _ADsc* descriptor, PIBoolean persistent)
{
    if (PIResult fault = Engine().Enter("DescriptorRegistry.Register"))
        return fault;
    CDescriptor const* model = Engine().FindDescriptor(descriptor);
    if (key == nullptr || model == nullptr)
        return kPIParameterMissing;
    // Must be asked before Register changes the entry. Replacing a persistent entry with a
    // non-persistent one has to save too, or the old entry would stay in the settings file.
    bool const wasPersistent = Engine().Registry().IsPersistent(key);
    Engine().Registry().Register(key, *model, persistent != 0);
    // The entry is kept either way; a failing settings file is reported.
    return persistent != 0 || wasPersistent ? Engine().SaveRegistry() : kPINoError;
}

PIResult Erase(char const* key)
{
    if (PIResult fault = Engine().Enter("DescriptorRegistry.Erase"))
        return fault;
    if (key == nullptr)
        return kPIParameterMissing;
    // Read before the erase, since afterwards there is no entry left to ask about.
    bool const wasPersistent = Engine().Registry().IsPersistent(key);
    Engine().Registry().Erase(key);
    return wasPersistent ? Engine().SaveRegistry() : kPINoError;
}

PIResult Get(char const* key, _ADsc** descriptor)
{
    if (PIResult fault = Engine().Enter("DescriptorRegistry.Get"))
        return fault;
    if (key == nullptr || descriptor == nullptr)
        return kPIParameterMissing;
    // An unknown key is not an error: the caller gets a null descriptor with kPINoError and must
    // test the handle.
    auto model = Engine().Registry().Get(key);
    *descriptor = model ? Engine().NewDescriptor(std::move(*model)) : nullptr;
    return kPINoError;
}

PIDescriptorRegistrySuite1 s_table = {Register, Erase, Get};

} // namespace

PIDescriptorRegistrySuite1* CRegistrySuite::Table()
{
    return &s_table;
}

} // namespace Host
