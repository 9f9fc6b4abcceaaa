#pragma once

#include "Platform/Photoshop/OrvellaScriptSuite.h"
#include "Platform/Photoshop/SPBasic.h"

namespace ORV::Core
{

// The product's side of the script runner's suite, when the editor offers one: the responder logs
// every box and dialog text to it, and takes the answers the script queued before each entry runs.
// It is held from the first entry call while the product is set up, and else for one call.
class CScriptSuiteBridge
{
public:
    // Around every entry call (nested calls count): the first connects through the editor's basic
    // suite and takes the queued answers; the last disconnects unless the product stays set up.
    static void EnterCall(SPBasicSuite const* basic);
    static void LeaveCall(bool productSetUp);

    // Acquires the suite when it is there and points the responder's log at it.
    static void Connect(SPBasicSuite const* basic);
    // Points the responder's log away and releases the suite.
    static void Disconnect();
    static bool IsConnected() { return s_suite != nullptr; }
    // The responder asks the person while the editor says a person answers, else it answers from
    // the script.
    static void FollowMode();
    // Moves the queued answers into the responder's script.
    static void TakeAnswers();
    // A diagnostic line, written only when the run asked for them.
    static void Trace(char const* line);
    static bool IsTracing() { return s_suite != nullptr && s_suite->IsTracing() != 0; }

private:
    static inline OrvellaScriptSuite1 const* s_suite = nullptr;
    static inline SPBasicSuite const* s_basic = nullptr;
    static inline int s_depth = 0;
};

} // namespace ORV::Core
