#pragma once

#include "Platform/Photoshop/PIActionList.h"

namespace Host
{

// The action list suite over the engine's list model; same answers as the descriptor suite, with an
// index past the end answering -1715.
class CListSuite
{
public:
    static PIActionListSuite1* Table();
};

} // namespace Host
