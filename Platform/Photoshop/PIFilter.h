/*
 * Defines the binary contract between the editor and a filter plug-in: one entry point, called
 * with a selector and a FilterRecord that serves as both input and output. The plug-in reads the
 * image facts and document description from the record, works through the callbacks and suite
 * tables it points to, and steers the next call by the rectangles it leaves at the end.
 * Descriptors travel as flattened handles, which one suite opens for reading and another produces
 * when writing is closed. In C++ builds, compile-time checks at the end tie each callback suite to
 * its number of procedures.
 */
#pragma once

// The record the editor hands a filter plug-in for each call, with the callbacks and callback
// suites it carries. Every callback suite starts with a 16-bit version and a 16-bit count of the
// procedures that follow; where the first procedure lies depends on the pointer size (8 on a
// 64-bit system), so code finds it with offsetof, never with a fixed number.

#include "Platform/Photoshop/PIChannelPorts.h"
#include "Platform/Photoshop/PITypes.h"
#include "Platform/Photoshop/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

// Filter selectors.
enum
{
    kPIFilterSelectorAbout = 0,
    kPIFilterSelectorParameters = 1,
    kPIFilterSelectorPrepare = 2,
    kPIFilterSelectorStart = 3,
    // Can come many times: a filter that works in strips handles one strip for each call and sets
    // the areas for the next before it returns.
    kPIFilterSelectorContinue = 4,
    kPIFilterSelectorFinish = 5
};

// Objects the callbacks pass around; described by the areas of the editor that serve them.
typedef struct PIBufferRecord* PIBufferID;
// Lives from openWriteDescriptorProc to closeWriteDescriptorProc, which turns what was put into a
// flattened handle.
typedef struct PIWriteDescriptorRecord* PIWriteDescriptor;
typedef struct PIReadDescriptorRecord* PIReadDescriptor;
typedef struct PSPixelMap PSPixelMap;
typedef struct PSImagePlane PSImagePlane;
typedef struct PIColorServicesInfo PIColorServicesInfo;
// Declared without its members because the record only points to it. Code that follows the pointer
// needs PIDocumentDesc.h, which repeats this typedef; C++ and C11 allow the repetition.
typedef struct ReadImageDocumentDesc ReadImageDocumentDesc;
typedef struct ReadChannelDesc ReadChannelDesc;

// ---- Callbacks of the record --------------------------------------------------------------------

typedef PIBoolean (*PITestAbortProc)(void);
typedef void (*PIProgressProc)(int32_t done, int32_t total);
typedef void (*PIHostProc)(int16_t selector, intptr_t* data);
typedef PIBoolean (*PIProcessEventProc)(void* event);
typedef PIResult (*PIDisplayPixelsProc)(PSPixelMap const* source, VRect const* sourceRect, int32_t destinationRow,
                                        int32_t destinationColumn, void* platformContext);
typedef PIResult (*PIAdvanceStateProc)(void);
// The result has two ways out: a value that fits a pointer-sized integer goes through
// simpleProperty, and larger data goes through complexProperty as a handle.
typedef PIResult (*PIGetPropertyProc)(PIFourCC signature, PIFourCC key, int32_t index, intptr_t* simpleProperty,
                                      PIHandle* complexProperty);
typedef PIResult (*PIColorServicesProc)(PIColorServicesInfo* info);

// ---- Callback suites -----------------------------------------------------------------------------

typedef struct BufferProcs
{
    // The two 16-bit fields take 4 bytes. With 8-byte pointers, 4 bytes of padding follow and the
    // first procedure lies at offset 8; with 4-byte pointers it lies at offset 4.
    int16_t bufferProcsVersion;
    int16_t numBufferProcs;
    PIResult (*allocateProc)(int32_t size, PIBufferID* buffer);
    // A PIBufferID is not the address of the memory. The pixels or other data are reached through
    // the pointer returned here, and unlockProc is called when that access is over.
    char* (*lockProc)(PIBufferID buffer, PIBoolean moveHigh);
    void (*unlockProc)(PIBufferID buffer);
    void (*freeProc)(PIBufferID buffer);
    int32_t (*spaceProc)(void);
} BufferProcs;

typedef struct ResourceProcs
{
    int16_t resourceProcsVersion;
    int16_t numResourceProcs;
    // The count and the index arguments of getProc and deleteProc are all signed 16-bit numbers,
    // so a loop over the resources of one type can use int16_t throughout.
    int16_t (*countProc)(PIFourCC type);
    PIHandle (*getProc)(PIFourCC type, int16_t index);
    void (*deleteProc)(PIFourCC type, int16_t index);
    PIResult (*addProc)(PIFourCC type, PIHandle data);
} ResourceProcs;

typedef struct HandleProcs
{
    int16_t handleProcsVersion;
    int16_t numHandleProcs;
    PIHandle (*newProc)(int32_t size);
    void (*disposeProc)(PIHandle handle);
    int32_t (*getSizeProc)(PIHandle handle);
    PIResult (*setSizeProc)(PIHandle handle, int32_t size);
    char* (*lockProc)(PIHandle handle, PIBoolean moveHigh);
    void (*unlockProc)(PIHandle handle);
    void (*recoverSpaceProc)(int32_t size);
    // A second way to dispose of a handle, with the same signature as disposeProc. The compiler
    // cannot tell the two apart, so their places in the table must be kept.
    void (*disposeRegularHandleProc)(PIHandle handle);
} HandleProcs;

typedef struct ImageServicesProcs
{
    int16_t imageServicesProcsVersion;
    int16_t numImageServicesProcs;
    // The four interpolation procedures share one signature, so exchanging two of them in a table
    // still compiles and goes unnoticed until the wrong one runs. The same holds for the two map
    // procedures below.
    PIResult (*interpolate1DProc)(PSImagePlane const* source, PSImagePlane* destination, VRect const* area,
                                  int32_t* coordinates, int16_t method);
    PIResult (*interpolate2DProc)(PSImagePlane const* source, PSImagePlane* destination, VRect const* area,
                                  int32_t* coordinates, int16_t method);
    PIResult (*interpolate1DListProc)(PSImagePlane const* source, PSImagePlane* destination, VRect const* area,
                                      int32_t* coordinates, int16_t method);
    PIResult (*interpolate2DListProc)(PSImagePlane const* source, PSImagePlane* destination, VRect const* area,
                                      int32_t* coordinates, int16_t method);
    PIResult (*mapProc)(PSImagePlane const* source, PSImagePlane* destination, VRect const* area,
                        uint8_t const* table);
    PIResult (*mapListProc)(PSImagePlane const* source, PSImagePlane* destination, VRect const* area,
                            uint8_t const* table);
} ImageServicesProcs;

typedef struct PropertyProcs
{
    int16_t propertyProcsVersion;
    int16_t numPropertyProcs;
    // Has the same type as getPropertyObsolete in the record, so one function can serve both
    // slots.
    PIGetPropertyProc getPropertyProc;
    PIResult (*setPropertyProc)(PIFourCC signature, PIFourCC key, int32_t index, intptr_t simpleProperty,
                                PIHandle complexProperty);
} PropertyProcs;

typedef struct ChannelPortProcs
{
    int16_t channelPortProcsVersion;
    int16_t numChannelPortProcs;
    // The area asked for is const and the area delivered comes back separately in wroteRect. This
    // differs from ReadPixelsFromLevel in the channel ports suite, which takes a single rectangle
    // that can be modified.
    PIResult (*readPixelsProc)(PIChannelPort port, PSScaling const* scaling, VRect const* writeRect,
                               PixelMemoryDesc const* destination, VRect* wroteRect);
    PIResult (*writeBasePixelsProc)(PIChannelPort port, VRect const* writeRect, PixelMemoryDesc const* source);
    // Reading and writing use separate ports. This call gives the port to read from when the
    // caller holds only the write port; the output is the first argument.
    PIResult (*readPortForWritePortProc)(PIChannelPort* readPort, PIChannelPort writePort);
} ChannelPortProcs;

typedef struct WriteDescriptorProcs
{
    int16_t writeDescriptorProcsVersion;
    int16_t numWriteDescriptorProcs;
    PIWriteDescriptor (*openWriteDescriptorProc)(void);
    // The flattened handle exists only once this call has succeeded. It can then be stored as a
    // descriptor or nested in another one through putObjectProc.
    PIResult (*closeWriteDescriptorProc)(PIWriteDescriptor descriptor, PIHandle* flattened);
    PIResult (*putIntegerProc)(PIWriteDescriptor descriptor, PIFourCC key, int32_t value);
    // Floating-point values go in by address, unlike PutFloat of the action list suite, which
    // takes the double itself.
    PIResult (*putFloatProc)(PIWriteDescriptor descriptor, PIFourCC key, double const* value);
    PIResult (*putUnitFloatProc)(PIWriteDescriptor descriptor, PIFourCC key, PIFourCC unit, double const* value);
    PIResult (*putBooleanProc)(PIWriteDescriptor descriptor, PIFourCC key, PIBoolean value);
    PIResult (*putTextProc)(PIWriteDescriptor descriptor, PIFourCC key, PIHandle text);
    PIResult (*putAliasProc)(PIWriteDescriptor descriptor, PIFourCC key, PIHandle alias);
    PIResult (*putEnumeratedProc)(PIWriteDescriptor descriptor, PIFourCC key, PIFourCC type, PIFourCC value);
    PIResult (*putClassProc)(PIWriteDescriptor descriptor, PIFourCC key, PIFourCC cls);
    PIResult (*putSimpleReferenceProc)(PIWriteDescriptor descriptor, PIFourCC key, void const* reference);
    // Nesting works from the inside out: the inner descriptor is written and closed first, and its
    // handle is then put here under a key of the outer one.
    PIResult (*putObjectProc)(PIWriteDescriptor descriptor, PIFourCC key, PIFourCC cls, PIHandle flattened);
    PIResult (*putCountProc)(PIWriteDescriptor descriptor, PIFourCC key, uint32_t count);
    PIResult (*putStringProc)(PIWriteDescriptor descriptor, PIFourCC key, unsigned char const* text);
    PIResult (*putScopedClassProc)(PIWriteDescriptor descriptor, PIFourCC key, PIFourCC cls);
    PIResult (*putScopedObjectProc)(PIWriteDescriptor descriptor, PIFourCC key, PIFourCC cls, PIHandle flattened);
} WriteDescriptorProcs;

typedef struct ReadDescriptorProcs
{
    int16_t readDescriptorProcsVersion;
    int16_t numReadDescriptorProcs;
    PIReadDescriptor (*openReadDescriptorProc)(PIHandle flattened, PIFourCC const* keys);
    PIResult (*closeReadDescriptorProc)(PIReadDescriptor descriptor);
    // Moves to the next entry and returns false when there are no more. The value procedures below
    // take no key because they read the entry reached here, so this call must come before them,
    // and the type it reports decides which of them to use.
    PIBoolean (*getKeyProc)(PIReadDescriptor descriptor, PIFourCC* key, PIFourCC* type, int32_t* flags);
    PIResult (*getIntegerProc)(PIReadDescriptor descriptor, int32_t* value);
    PIResult (*getFloatProc)(PIReadDescriptor descriptor, double* value);
    PIResult (*getUnitFloatProc)(PIReadDescriptor descriptor, PIFourCC* unit, double* value);
    PIResult (*getBooleanProc)(PIReadDescriptor descriptor, PIBoolean* value);
    PIResult (*getTextProc)(PIReadDescriptor descriptor, PIHandle* text);
    PIResult (*getAliasProc)(PIReadDescriptor descriptor, PIHandle* alias);
    // Gives only the value, although putEnumeratedProc also takes the enumeration's type.
    PIResult (*getEnumeratedProc)(PIReadDescriptor descriptor, PIFourCC* value);
    PIResult (*getClassProc)(PIReadDescriptor descriptor, PIFourCC* cls);
    PIResult (*getSimpleReferenceProc)(PIReadDescriptor descriptor, void* reference);
    PIResult (*getObjectProc)(PIReadDescriptor descriptor, PIFourCC* cls, PIHandle* flattened);
    PIResult (*getCountProc)(PIReadDescriptor descriptor, uint32_t* count);
    // No buffer size is passed, so the caller must provide enough room before the call.
    PIResult (*getStringProc)(PIReadDescriptor descriptor, unsigned char* text);
    // The bounds are applied while reading: with a minimum of 0 and a maximum of 100, a stored 250
    // comes out as 100.
    PIResult (*getPinnedIntegerProc)(PIReadDescriptor descriptor, int32_t minimum, int32_t maximum, int32_t* value);
    PIResult (*getPinnedFloatProc)(PIReadDescriptor descriptor, double const* minimum, double const* maximum,
                                   double* value);
    // The bounds carry no unit. The caller learns from the unit output which one the value has.
    PIResult (*getPinnedUnitFloatProc)(PIReadDescriptor descriptor, double const* minimum, double const* maximum,
                                       PIFourCC* unit, double* value);
} ReadDescriptorProcs;

// The descriptor a played or recorded plug-in call carries: the flattened descriptor as a handle
// of the editor (the plug-in may free it through the handle procs and put another in its place),
// the play and record options, and the suites that read and write flattened descriptors.
typedef struct PIDescriptorParameters
{
    int16_t descriptorParametersVersion;
    int16_t playInfo;
    int16_t recordInfo;
    PIHandle descriptor;
    // A plug-in that records opens a descriptor here, puts its values, closes it, and places the
    // resulting handle in the descriptor field above.
    WriteDescriptorProcs* writeDescriptorProcs;
    ReadDescriptorProcs* readDescriptorProcs;
} PIDescriptorParameters;

// ---- The record ----------------------------------------------------------------------------------

typedef struct FilterRecord
{
    int32_t serialNumber;
    PITestAbortProc abortProc;
    PIProgressProc progressProc;
    PIHandle parameters;

    // The area and planes the filter works on.
    VRect filterRect;
    int32_t imageWidth;
    int32_t imageHeight;
    int16_t planes;
    int16_t imageMode;
    int32_t depth;

    PIHostProc hostProc;
    PIProcessEventProc processEvent;
    PIDisplayPixelsProc displayPixels;
    PIAdvanceStateProc advanceState;
    PIGetPropertyProc getPropertyObsolete;
    PIColorServicesProc colorServices;

    // The suites are held by pointer, so a suite that gains procedures does not move the fields of
    // this record.
    BufferProcs* bufferProcs;
    ResourceProcs* resourceProcs;
    HandleProcs* handleProcs;
    ImageServicesProcs* imageServicesProcs;
    PropertyProcs* propertyProcs;
    ChannelPortProcs* channelPortProcs;
    PIDescriptorParameters* descriptorParameters;

    // The target document: its composite and transparency channel chains and its layers.
    ReadImageDocumentDesc* documentInfo;

    // The way to the suites known by name and version, such as the channel ports suite, which the
    // record does not carry itself.
    SPBasicSuite* sSPBasic;
    SPPlugin* plugInRef;

    // The areas the filter asks for next: after Start and each Continue the editor calls Continue
    // again while any of them is not empty.
    VRect inRect;
    VRect outRect;
    // Counts towards the loop like the other two: if it stays non-empty, Continue is called again
    // even when inRect and outRect are empty. Since bottom and right are exclusive, a rectangle of
    // four zeros is empty, and clearing all three this way ends the loop.
    VRect maskRect;
} FilterRecord;

// A filter plug-in's entry: the result goes out through the last argument.
typedef void (*PIFilterEntry)(int16_t selector, FilterRecord* record, int32_t* data, int16_t* result);

#ifdef __cplusplus
}

#include <cstddef>

// Each suite holds exactly its count of procedures after its first one.
#define PI_PROC_COUNT(Procs, first) ((sizeof(Procs) - offsetof(Procs, first)) / sizeof(void (*)(void)))
// With 8-byte pointers the struct is 48 bytes and its first procedure lies at 8, so (48 - 8) / 8 =
// 5. With 4-byte pointers, (24 - 4) / 4 also gives 5.
static_assert(PI_PROC_COUNT(BufferProcs, allocateProc) == 5);
static_assert(PI_PROC_COUNT(ResourceProcs, countProc) == 4);
static_assert(PI_PROC_COUNT(HandleProcs, newProc) == 8);
static_assert(PI_PROC_COUNT(ImageServicesProcs, interpolate1DProc) == 6);
static_assert(PI_PROC_COUNT(PropertyProcs, getPropertyProc) == 2);
static_assert(PI_PROC_COUNT(ChannelPortProcs, readPixelsProc) == 3);
// Adding or removing a procedure stops the build until the number here is changed as well, a
// reminder that the count field filled in at run time must follow.
static_assert(PI_PROC_COUNT(WriteDescriptorProcs, openWriteDescriptorProc) == 16);
// These checks see only how many procedures there are. A changed order or signature passes them.
static_assert(PI_PROC_COUNT(ReadDescriptorProcs, openReadDescriptorProc) == 18);
#undef PI_PROC_COUNT
#endif
