#pragma once

// Navigation Services: the save dialog. The dialog is answered by the put-file responder
// (Platform/Carbon/INavPutFileResponder.h); with none installed every dialog is cancelled, so no
// run ever waits for a person.

#include "Platform/Carbon/AppleEvents.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef UInt32 NavDialogOptionFlags;
typedef void* NavEventUPP;

enum
{
    kNavDialogOptionsVersion = 0,
    kNavReplyRecordVersion = 2
};

typedef struct NavDialogOptions
{
    UInt16 version;
    NavDialogOptionFlags dialogOptionFlags;
    Str255 windowTitle;
    Str255 clientName;
    Str255 message;
    // The name the dialog proposes, length-prefixed.
    Str255 savedFileName;
} NavDialogOptions;

typedef struct NavReplyRecord
{
    UInt16 version;
    Boolean validRecord;
    Boolean replacing;
    // One typeFSS item for the chosen file when validRecord is set.
    AEDescList selection;
} NavReplyRecord;

OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions);
// userCanceledErr (validRecord false) when the dialog was cancelled.
OSErr NavPutFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions,
                 NavEventUPP eventProc, OSType fileType, OSType fileCreator, void* callBackUD);
OSErr NavDisposeReply(NavReplyRecord* reply);

#ifdef __cplusplus
}
#endif
