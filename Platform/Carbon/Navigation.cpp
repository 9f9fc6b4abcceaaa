/*
 * Answers the save dialog without showing one, by asking the installed responder for a path.
 * NavPutFile turns the options into a request, the answer into an FSSpec, and that into a one-item
 * list in the reply. A caller passes the reply to NavDisposeReply when done with it.
 */
#include "Platform/Carbon/Navigation.h"

#include <atomic>
#include <cstring>

#include "Platform/Carbon/INavPutFileResponder.h"

namespace
{
// Only the pointer is kept and nothing here deletes it, so a responder must outlive its
// installation. It is atomic because it may be set and read on different threads.
std::atomic<Carbon::INavPutFileResponder*> g_responder{nullptr};

std::string FromPascal(unsigned char const* text) { return std::string(reinterpret_cast<char const*>(text + 1), text[0]); }
} // namespace

namespace Carbon
{
void SetNavPutFileResponder(INavPutFileResponder* responder) { g_responder.store(responder); }
INavPutFileResponder* GetNavPutFileResponder() { return g_responder.load(); }
} // namespace Carbon

extern "C" {

OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions)
{
    if (!dialogOptions)
        return paramErr;
    std::memset(dialogOptions, 0, sizeof(*dialogOptions));
    dialogOptions->version = kNavDialogOptionsVersion;
    return noErr;
}

OSErr NavPutFile(AEDesc*, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP, OSType fileType,
                 OSType fileCreator, void*)
{
    if (!reply)
        return paramErr;
    std::memset(reply, 0, sizeof(*reply));
    reply->version = kNavReplyRecordVersion;
    // Done before the first early return after this point, so the reply holds an initialised
    // selection even when the dialog is cancelled.
    AEInitializeDesc(&reply->selection);

    Carbon::SPutFileRequest request;
    if (dialogOptions)
    {
        request.defaultName = FromPascal(dialogOptions->savedFileName);
        request.windowTitle = FromPascal(dialogOptions->windowTitle);
    }
    request.fileType = fileType;
    request.fileCreator = fileCreator;

    Carbon::INavPutFileResponder* responder = g_responder.load();
    // Without a responder the default answer is used, which has to be unconfirmed for the dialog
    // to count as cancelled.
    Carbon::SPutFileAnswer const answer = responder ? responder->AnswerPutFile(request) : Carbon::SPutFileAnswer();
    if (!answer.confirmed)
        return userCanceledErr;

    FSSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    OSErr const made = FSPathMakeFSSpec(reinterpret_cast<UInt8 const*>(answer.path.c_str()), &spec);
    // fnfErr is accepted because saving under a new name is the normal case; the spec is still
    // used. The same result later decides `replacing`: noErr gives 1, fnfErr gives 0.
    if (made != noErr && made != fnfErr)
        return made;
    OSErr result = AECreateList(nullptr, 0, 0, &reply->selection);
    AEDesc item;
    if (result == noErr)
        result = AECreateDesc(typeFSS, &spec, sizeof(spec), &item);
    if (result == noErr)
    {
        result = AEPutDesc(&reply->selection, 0, &item);
        AEDisposeDesc(&item);
    }
    if (result != noErr)
    {
        // validRecord is still 0 here, so a failed call leaves neither a list nor a reply marked
        // valid.
        AEDisposeDesc(&reply->selection);
        return result;
    }
    reply->validRecord = 1;
    reply->replacing = made == noErr ? 1 : 0;
    return noErr;
}

OSErr NavDisposeReply(NavReplyRecord* reply)
{
    if (!reply)
        return paramErr;
    AEDisposeDesc(&reply->selection);
    reply->validRecord = 0;
    return noErr;
}

} // extern "C"
