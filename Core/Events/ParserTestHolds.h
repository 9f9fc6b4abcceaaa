#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core::Events
{

// Runs one of a type parser's tests over a notification's descriptor; a read that fails (a key
// missing or of another type) counts as the test not holding.
template <typename TTest> bool Holds(TTest test)
{
    try
    {
        return test();
    }
    catch (Common::CException const&)
    {
        return false;
    }
}

} // namespace ORV::Core::Events
