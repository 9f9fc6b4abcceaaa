#pragma once

// What the editor hands an automation plug-in's entry: the message header every SP call carries,
// and for a played event ("PS Photoshop" / "Do It") the action parameters after it.

#include "Platform/Photoshop/PIActionDescriptor.h"
#include "Platform/Photoshop/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kSPInterfaceCaller "SP Interface"
#define kSPInterfaceStartupSelector "Startup"
#define kSPInterfaceShutdownSelector "Shutdown"
#define kSPInterfaceAboutSelector "About"
#define kPSPhotoshopCaller "PS Photoshop"
#define kPSDoItSelector "Do It"

typedef PIResult (*PIAutomationEntry)(char const* caller, char const* selector, void* message);

typedef struct SPMessageData
{
    int32_t checkValue;
    SPPlugin* self;
    void* globals;
    SPBasicSuite* basic;
} SPMessageData;

// The played descriptor belongs to the editor; a plug-in that records another descriptor frees
// this one and puts its own in its place.
typedef struct PIActionParameters
{
    int32_t playInfo;
    int32_t recordInfo;
    _ADsc* descriptor;
} PIActionParameters;

typedef struct PSActionsPlugInMessage
{
    SPMessageData d;
    PIActionParameters* actionParameters;
} PSActionsPlugInMessage;

#ifdef __cplusplus
}
#endif
