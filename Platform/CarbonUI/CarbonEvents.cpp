/*
 * Exposes the Carbon Event calls with C linkage and passes most of them to the CEventModel
 * singleton. Event parameters are handled here: SetEventParameter stores a typed copy of the bytes
 * in the event and GetEventParameter hands it back. An event is checked with IsEvent before its
 * fields are read, so an unknown reference yields 0 or paramErr.
 */
#include "Platform/CarbonUI/CarbonEvents.h"

#include <cstring>

#include "Platform/CarbonUI/CEventModel.h"
#include "Platform/CarbonUI/CWindowModel.h"

using CarbonUI::CEventModel;

extern "C"
{

    // The UPP is the procedure pointer itself, so nothing is allocated and DisposeEventHandlerUPP
    // has nothing to free.
    EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr procedure)
    {
        return procedure;
    }

    void DisposeEventHandlerUPP(EventHandlerUPP) {}

    EventTargetRef GetApplicationEventTarget(void)
    {
        return CEventModel::Instance().ApplicationTarget();
    }

    EventTargetRef GetWindowEventTarget(WindowRef window)
    {
        // Ownership is checked here against the window model; for menus the event model does it.
        if (!CarbonUI::CWindowModel::Instance().Owns(window))
            return nullptr;
        return CEventModel::Instance().WindowTarget(window);
    }

    EventTargetRef GetMenuEventTarget(MenuRef menu)
    {
        return CEventModel::Instance().MenuTarget(menu);
    }

    OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, ItemCount numTypes,
                                 EventTypeSpec const* list, void* userData, EventHandlerRef* outRef)
    {
        return CEventModel::Instance().Install(target, handler, numTypes, list, userData, outRef);
    }

    OSStatus RemoveEventHandler(EventHandlerRef handler)
    {
        return CEventModel::Instance().Remove(handler);
    }

    OSStatus CallNextEventHandler(EventHandlerCallRef inCallRef, EventRef inEvent)
    {
        return CEventModel::Instance().CallNext(inCallRef, inEvent);
    }

    UInt32 GetEventClass(EventRef event)
    {
        return CEventModel::Instance().IsEvent(event) ? event->eventClass : 0;
    }

    UInt32 GetEventKind(EventRef event)
    {
        return CEventModel::Instance().IsEvent(event) ? event->eventKind : 0;
    }

    OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                               EventParamType* outActualType, ByteCount bufferSize, ByteCount* outActualSize,
                               void* outData)
    {
        if (!CEventModel::Instance().IsEvent(event))
            return paramErr;
        auto const found = event->parameters.find(name);
        if (found == event->parameters.end())
            return eventParameterNotFoundErr;
        OpaqueEventRef::Parameter const& parameter = found->second;
        // Type and size are written before the type and buffer checks, so a caller learns both
        // even when those fail. Nothing is converted: desiredType must equal the stored type.
        if (outActualType != nullptr)
            *outActualType = parameter.type;
        if (outActualSize != nullptr)
            *outActualSize = parameter.bytes.size();
        if (parameter.type != desiredType)
            return errAECoercionFail;
        // With null outData the call only reports type and size.
        if (outData == nullptr)
            return noErr;
        // No partial copy: 4 stored bytes and a 2-byte buffer give paramErr, with outActualSize at
        // 4.
        if (bufferSize < parameter.bytes.size())
            return paramErr;
        // data() of an empty vector may be null, which memcpy must not be given.
        if (!parameter.bytes.empty())
            std::memcpy(outData, parameter.bytes.data(), parameter.bytes.size());
        return noErr;
    }

    Boolean ConvertEventRefToEventRecord(EventRef event, EventRecord* record)
    {
        if (record == nullptr || !CEventModel::Instance().IsEvent(event) || event->eventClass != kEventClassKeyboard
            || (event->eventKind != kEventRawKeyDown && event->eventKind != kEventRawKeyUp))
            return 0;
        char character = 0;
        // A key event whose character is missing or longer than one byte is refused, and the
        // record stays untouched.
        if (GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof character, nullptr, &character) != noErr)
            return 0;
        UInt32 modifiers = 0;
        // The result is not needed: without modifiers the variable keeps its 0.
        GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
        *record = EventRecord{};
        record->what = event->eventKind == kEventRawKeyDown ? keyDown : keyUp;
        // Goes through unsigned char, so 0xE9 becomes 233 instead of a sign-extended value.
        record->message = static_cast<unsigned char>(character);
        record->modifiers = static_cast<UInt16>(modifiers);
        return 1;
    }

    OSStatus CreateEvent(void const*, UInt32 eventClass, UInt32 eventKind, EventTime, UInt32,
                         EventRef* outEvent)
    {
        if (outEvent == nullptr)
            return paramErr;
        *outEvent = CEventModel::Instance().NewEvent(eventClass, eventKind);
        return noErr;
    }

    OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, ByteCount size,
                               void const* data)
    {
        // Null data is accepted with size 0 and stores an empty value.
        if (!CEventModel::Instance().IsEvent(event) || (size != 0 && data == nullptr))
            return paramErr;
        // Creates the parameter or reuses the one of that name, so a second call replaces type and
        // bytes.
        OpaqueEventRef::Parameter& parameter = event->parameters[name];
        parameter.type = type;
        auto const* bytes = static_cast<unsigned char const*>(data);
        parameter.bytes.assign(bytes, bytes + size);
        return noErr;
    }

    OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target)
    {
        return CEventModel::Instance().Send(event, target);
    }

    void ReleaseEvent(EventRef event)
    {
        CEventModel::Instance().DeleteEvent(event);
    }

} // extern "C"
