#pragma once

#include "Platform/Photoshop/OrvellaScriptSuite.h"
#include "Platform/Photoshop/SPBasic.h"

namespace ORV::Core
{

// The product's side of the script runner's suite, when the editor offers one: the responder logs
// every box and dialog text to it, and takes the answers the script queued before each entry runs.
class CScriptSuiteBridge
{
public:
    // Acquires the suite when it is there and points the responder's log at it.
    static void Connect(SPBasicSuite const* basic);
    // Points the responder's log away and releases the suite.
    static void Disconnect();
    static bool IsConnected() { return s_suite != nullptr; }
    // Moves the queued answers into the responder's script.
    static void TakeAnswers();
    // A diagnostic line, written only when the run asked for them.
    static void Trace(char const* line);

private:
    static inline OrvellaScriptSuite1 const* s_suite = nullptr;
    static inline SPBasicSuite const* s_basic = nullptr;
};

} // namespace ORV::Core
