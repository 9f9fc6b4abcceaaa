#pragma once

namespace Common::GUI
{

// The row of the progress dialog a task shows on. An automatic task becomes main when nothing
// else runs, otherwise secondary; it is never stored as automatic.
enum ETaskType
{
    eMainTask = 0,
    eSecondaryTask = 1,
    eAutomaticTask = 2
};

} // namespace Common::GUI
