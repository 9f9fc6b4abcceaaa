/*
 * Tells input from output with fixed integer values.
 */
#pragma once

namespace ORV::Core
{

enum EIODirection : int
{
    eIODirectionInput = 0,
    eIODirectionOutput = 1
};

} // namespace ORV::Core
