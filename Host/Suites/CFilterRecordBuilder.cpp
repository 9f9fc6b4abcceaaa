/*
 * Builds the filter and selection records that a plug-in is started with, and supplies the
 * callbacks they point to. The constructor flattens the descriptor into a handle, fills both
 * records around one shared parameter block and describes the active document. While the plug-in
 * runs, its callbacks work on the current engine. Afterwards LeftDescriptor reads what the plug-in
 * left in the parameter block; this has to happen before the builder is destroyed, because the
 * destructor disposes that handle.
 */
#include "Host/Suites/CFilterRecordBuilder.h"

#include "Host/Documents/CChannelChains.h"
#include "Host/Suites/CChannelPortsSuite.h"
#include "Host/Engine/CDescriptorCodec.h"
#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Suites/CEditorSuites.h"
#include "Host/Documents/CHostDocument.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CHostEngine.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIResults.h"

#include <type_traits>
#include <vector>

namespace Host
{

namespace
{

// The callbacks are plain functions without a pointer to the builder, so they go to the current
// engine. The handles they make belong with the record's own only while that is the engine the
// builder was given.
CHostEngine& Engine()
{
    return CHostEngine::Current();
}

// The record's image mode numbers: bitmap 0, grey 1, RGB 3, CMYK 4, Lab 9.
int16_t ImageModeNumber(PIFourCC mode)
{
    switch (mode)
    {
    case kModeBitmap:
        return 0;
    case kModeGray:
        return 1;
    case kModeCMYK:
        return 4;
    case kModeLab:
        return 9;
    // A mode not listed above is reported with RGB's number.
    default:
        return 3;
    }
}

// ---- Callbacks of the record ----------------------------------------------------------------------

PIBoolean TestAbort()
{
    // The call is announced, but the engine's answer is dropped: a planned failure here does not
    // become a request to stop, and the plug-in is always told to go on.
    Engine().Enter("Filter.TestAbort");
    return 0;
}

// The done and total figures are ignored; the call leaves no trace except its name in the engine.
void Progress(int32_t, int32_t)
{
    Engine().Enter("Filter.Progress");
}

void HostCall(int16_t, intptr_t*)
{
    Engine().Enter("Filter.Host");
}

PIBoolean ProcessEvent(void*)
{
    Engine().Enter("Filter.ProcessEvent");
    return 0;
}

PIResult DisplayPixels(PSPixelMap const*, VRect const*, int32_t, int32_t, void*)
{
    // A planned failure comes back with its own code. Otherwise the plug-in learns that the
    // service is not provided, so this call never reports success.
    if (PIResult fault = Engine().Enter("Filter.DisplayPixels"))
        return fault;
    return kPIServiceNotProvided;
}

PIResult AdvanceState()
{
    // No pixels are moved here. The engine's answer is the whole result, so the plug-in may carry
    // on unless a failure was planned.
    return Engine().Enter("Filter.AdvanceState");
}

PIResult GetProperty(PIFourCC signature, PIFourCC key, int32_t index, intptr_t* simple, PIHandle* complex)
{
    // Passed on to the property suite, so the record and the suite cannot disagree. The engine
    // therefore sees the suite's call name, not one that begins with "Filter".
    return CEditorSuites::Property()->GetProperty(signature, key, index, simple, complex);
}

PIResult SetProperty(PIFourCC signature, PIFourCC key, int32_t index, intptr_t simple, PIHandle complex)
{
    return CEditorSuites::Property()->SetProperty(signature, key, index, simple, complex);
}

PIResult ColorServices(PIColorServicesInfo*)
{
    if (PIResult fault = Engine().Enter("Filter.ColorServices"))
        return fault;
    return kPIServiceNotProvided;
}

// ---- Buffer procs: work memory of the editor -----------------------------------------------------

PIResult BufferAllocate(int32_t size, PIBufferID* buffer)
{
    if (PIResult fault = Engine().Enter("FilterBuffer.Allocate"))
        return fault;
    // A negative size is refused before the cast, which would turn -1 into an enormous unsigned
    // size. Size 0 is let through.
    if (buffer == nullptr || size < 0)
        return kSPBadParameterError;
    *buffer = reinterpret_cast<PIBufferID>(Engine().NewBuffer(static_cast<std::size_t>(size)));
    return kPINoError;
}

char* BufferLock(PIBufferID buffer, PIBoolean)
{
    // The buffer ID is the address of the block itself, so locking is only a cast and a check. A
    // block for which the engine reports size 0 gives null.
    char* const block = reinterpret_cast<char*>(buffer);
    return Engine().BufferSize(block) > 0 ? block : nullptr;
}

// Nothing to undo, as locking keeps no count. The address stays the same until the buffer is
// freed.
void BufferUnlock(PIBufferID) {}

void BufferFree(PIBufferID buffer)
{
    Engine().DisposeBuffer(reinterpret_cast<char const*>(buffer));
}

int32_t BufferSpace()
{
    // A fixed figure of 67,108,864 bytes, which does not shrink as buffers are allocated.
    return 64 * 1024 * 1024;
}

// ---- Handle procs: the editor's handles ------------------------------------------------------------

PIHandle HandleNew(int32_t size)
{
    // Entering comes first, so the call is announced even when the size is bad. The result type
    // has no room for an error code, so a planned failure and a negative size both give null.
    if (Engine().Enter("FilterHandle.New") || size < 0)
        return nullptr;
    return Engine().Handles().New(static_cast<std::size_t>(size));
}

void HandleDispose(PIHandle handle)
{
    // The engine's answer is dropped because this procedure returns nothing; the handle is
    // disposed even when a failure was planned.
    Engine().Enter("FilterHandle.Dispose");
    Engine().Handles().Dispose(handle);
}

int32_t HandleGetSize(PIHandle handle)
{
    return static_cast<int32_t>(Engine().Handles().Size(handle));
}

PIResult HandleSetSize(PIHandle handle, int32_t size)
{
    if (PIResult fault = Engine().Enter("FilterHandle.SetSize"))
        return fault;
    // A negative size and a resize that the engine refuses are both reported as full memory. The
    // sign is tested first, so the cast only sees values from 0 up.
    if (size < 0 || !Engine().Handles().Resize(handle, static_cast<std::size_t>(size)))
        return kPIMemoryFull;
    return kPINoError;
}

char* HandleLock(PIHandle handle, PIBoolean)
{
    // The handle is dereferenced only after the engine has accepted the lock; a refused handle
    // gives null and is never followed.
    return Engine().Handles().SetLock(handle, true) ? *handle : nullptr;
}

void HandleUnlock(PIHandle handle)
{
    Engine().Handles().SetLock(handle, false);
}

void HandleRecoverSpace(int32_t) {}

// Does the same as HandleDispose, but without announcing a call name.
void HandleDisposeRegular(PIHandle handle)
{
    Engine().Handles().Dispose(handle);
}

// ---- Suites the editor does not carry out in this record yet ---------------------------------------

int16_t ResourceCount(PIFourCC)
{
    // Agrees with ResourceGet, which finds nothing for any type or index: a plug-in that counts
    // first has no reason to ask further.
    return 0;
}

PIHandle ResourceGet(PIFourCC, int16_t)
{
    return nullptr;
}

void ResourceDelete(PIFourCC, int16_t) {}

PIResult ResourceAdd(PIFourCC, PIHandle)
{
    return kPIServiceNotProvided;
}

PIResult Interpolate(PSImagePlane const*, PSImagePlane*, VRect const*, int32_t*, int16_t)
{
    return kPIServiceNotProvided;
}

PIResult Map(PSImagePlane const*, PSImagePlane*, VRect const*, uint8_t const*)
{
    return kPIServiceNotProvided;
}

// Every procedure of the descriptor reading and writing suites answers that the editor does not
// carry it out; plug-ins here read the flattened descriptor through the descriptor suite.
template <class Result, class... Arguments> Result NotProvided(Arguments...)
{
    // The return type picks the form of refusal: null for a pointer, 0 for a PIBoolean, an error
    // code for the rest. The PIBoolean case must stand before the last one, or the code would be
    // squeezed into a flag and could read as true.
    if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else if constexpr (std::is_same_v<Result, PIBoolean>)
        return 0;
    else
        return kPIServiceNotProvided;
}

// The second field is worked out from the struct type and the offset of its first procedure, so it
// is not a number to keep up by hand. The procedures after it are matched by position.
BufferProcs s_buffer = {1, CFilterRecordBuilder::ProcCount<BufferProcs>(offsetof(BufferProcs, allocateProc)),
    BufferAllocate, BufferLock, BufferUnlock, BufferFree, BufferSpace};

ResourceProcs s_resource = {3, CFilterRecordBuilder::ProcCount<ResourceProcs>(offsetof(ResourceProcs, countProc)),
    ResourceCount, ResourceGet, ResourceDelete, ResourceAdd};

// HandleDispose and HandleDisposeRegular have the same signature, as does HandleUnlock, so a wrong
// order among these would compile.
HandleProcs s_handle = {1, CFilterRecordBuilder::ProcCount<HandleProcs>(offsetof(HandleProcs, newProc)),
    HandleNew, HandleDispose, HandleGetSize, HandleSetSize, HandleLock, HandleUnlock, HandleRecoverSpace,
    HandleDisposeRegular};

// One function fills all four interpolation entries and another both mapping entries, which works
// because each group shares a signature and a refusal.
ImageServicesProcs s_imageServices = {1,
    CFilterRecordBuilder::ProcCount<ImageServicesProcs>(offsetof(ImageServicesProcs, interpolate1DProc)),
    Interpolate, Interpolate, Interpolate, Interpolate, Map, Map};

PropertyProcs s_property = {1, CFilterRecordBuilder::ProcCount<PropertyProcs>(offsetof(PropertyProcs, getPropertyProc)),
    GetProperty, SetProperty};

// The static functions of CChannelPortsSuite go in directly, so the signatures there must stay the
// same as those of these fields.
ChannelPortProcs s_channelPort = {1,
    CFilterRecordBuilder::ProcCount<ChannelPortProcs>(offsetof(ChannelPortProcs, readPixelsProc)),
    CChannelPortsSuite::ReadPixelsForFilter, CChannelPortsSuite::WriteBasePixelsForFilter,
    CChannelPortsSuite::ReadPortForWritePort};

// The first template argument is the result type and the rest are the parameters. Each line must
// repeat the signature of the field at its position, or the table will not compile.
WriteDescriptorProcs s_write = {0,
    CFilterRecordBuilder::ProcCount<WriteDescriptorProcs>(offsetof(WriteDescriptorProcs, openWriteDescriptorProc)),
    NotProvided<PIWriteDescriptor>,
    NotProvided<PIResult, PIWriteDescriptor, PIHandle*>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, int32_t>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, double const*>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIFourCC, double const*>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIBoolean>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIHandle>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIHandle>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIFourCC, PIFourCC>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIFourCC>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, void const*>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIFourCC, PIHandle>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, uint32_t>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, unsigned char const*>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIFourCC>,
    NotProvided<PIResult, PIWriteDescriptor, PIFourCC, PIFourCC, PIHandle>};

// The third entry returns PIBoolean and so answers 0, where its neighbours answer with an error
// code.
ReadDescriptorProcs s_read = {0,
    CFilterRecordBuilder::ProcCount<ReadDescriptorProcs>(offsetof(ReadDescriptorProcs, openReadDescriptorProc)),
    NotProvided<PIReadDescriptor, PIHandle, PIFourCC const*>,
    NotProvided<PIResult, PIReadDescriptor>,
    NotProvided<PIBoolean, PIReadDescriptor, PIFourCC*, PIFourCC*, int32_t*>,
    NotProvided<PIResult, PIReadDescriptor, int32_t*>,
    NotProvided<PIResult, PIReadDescriptor, double*>,
    NotProvided<PIResult, PIReadDescriptor, PIFourCC*, double*>,
    NotProvided<PIResult, PIReadDescriptor, PIBoolean*>,
    NotProvided<PIResult, PIReadDescriptor, PIHandle*>,
    NotProvided<PIResult, PIReadDescriptor, PIHandle*>,
    NotProvided<PIResult, PIReadDescriptor, PIFourCC*>,
    NotProvided<PIResult, PIReadDescriptor, PIFourCC*>,
    NotProvided<PIResult, PIReadDescriptor, void*>,
    NotProvided<PIResult, PIReadDescriptor, PIFourCC*, PIHandle*>,
    NotProvided<PIResult, PIReadDescriptor, uint32_t*>,
    NotProvided<PIResult, PIReadDescriptor, unsigned char*>,
    NotProvided<PIResult, PIReadDescriptor, int32_t, int32_t, int32_t*>,
    NotProvided<PIResult, PIReadDescriptor, double const*, double const*, double*>,
    NotProvided<PIResult, PIReadDescriptor, double const*, double const*, PIFourCC*, double*>};

} // namespace

CFilterRecordBuilder::CFilterRecordBuilder(CHostEngine& engine, SPPlugin* plugin, CDescriptor const* descriptor,
                                           int32_t options)
    : m_engine(engine)
{
    m_parameters.descriptorParametersVersion = 0;
    m_parameters.playInfo = PlayInfo(options);
    m_parameters.recordInfo = 0;
    m_parameters.writeDescriptorProcs = WriteDescriptor();
    m_parameters.readDescriptorProcs = ReadDescriptor();
    // The plug-in works on a flattened copy in a handle, so the caller's descriptor is never
    // changed. Without a descriptor no handle is made.
    if (descriptor != nullptr)
    {
        std::vector<char> const flattened = CDescriptorCodec::Flatten(*descriptor);
        m_parameters.descriptor = m_engine.Handles().NewWithBytes(flattened.data(), flattened.size());
    }

    m_record.abortProc = TestAbort;
    m_record.progressProc = Progress;
    m_record.hostProc = HostCall;
    m_record.processEvent = ProcessEvent;
    m_record.displayPixels = DisplayPixels;
    m_record.advanceState = AdvanceState;
    // The same function also stands in the property procs, so old and new plug-ins get the same
    // answer.
    m_record.getPropertyObsolete = GetProperty;
    m_record.colorServices = ColorServices;
    m_record.bufferProcs = Buffer();
    m_record.resourceProcs = Resource();
    m_record.handleProcs = Handle();
    m_record.imageServicesProcs = ImageServices();
    m_record.propertyProcs = Property();
    m_record.channelPortProcs = ChannelPort();
    // This points into the builder, and the selection record below gets the same address. The
    // builder must stay alive and in place while a plug-in uses either record, and what is written
    // through one is seen through the other.
    m_record.descriptorParameters = &m_parameters;
    m_record.sSPBasic = m_engine.BasicSuite();
    m_record.plugInRef = plugin;
    // May also set the selection record's document, so resetting that record after this point
    // would lose it. The assignments below touch other fields only.
    DescribeActiveDocument();

    m_selection.abortProc = TestAbort;
    m_selection.progressProc = Progress;
    m_selection.descriptorParameters = &m_parameters;
    m_selection.sSPBasic = m_engine.BasicSuite();
    m_selection.plugInRef = plugin;
}

CFilterRecordBuilder::~CFilterRecordBuilder()
{
    // Whatever the plug-in left there (the played descriptor or one it recorded) is the editor's.
    if (m_parameters.descriptor != nullptr)
        m_engine.Handles().Dispose(m_parameters.descriptor);
}

namespace
{
// The limit is inclusive: major version 9 puts the document in the selection record, and version
// 10 does not.
constexpr int kLastSelectionDocumentVersion = 9;
} // namespace

void CFilterRecordBuilder::DescribeActiveDocument()
{
    CHostDocument const* document = m_engine.Documents().Active();
    // With no active document, or one without content, the document fields of both records keep
    // their initial values.
    if (document == nullptr || document->content == nullptr)
        return;
    // The chains are held by the builder, not by this function, because the records keep a pointer
    // obtained from them after it returns.
    m_chains = std::make_unique<CChannelChains>(m_engine.ChannelPorts());
    if (!m_chains->DescribeDocument(m_engine.Documents(), document->id))
        return;
    ReadImageDocumentDesc* const info = m_chains->Document();
    m_record.documentInfo = info;
    // A CS2 editor hands a selection plug-in the document with its selection channel.
    if (m_engine.Application().MajorVersion() <= kLastSelectionDocumentVersion)
        m_selection.documentInfo = info;
    // The right and bottom edges serve as width and height, which fits bounds whose top left
    // corner is at 0, 0. The filter rectangle takes the whole bounds.
    m_record.imageWidth = info->bounds.right;
    m_record.imageHeight = info->bounds.bottom;
    m_record.filterRect = info->bounds;
    m_record.depth = info->depth;
    m_record.imageMode = ImageModeNumber(document->content->mode);
    // Transparency counts as one more plane: a mode with three composite channels gives 3, or 4
    // when the target has transparency.
    m_record.planes = static_cast<int16_t>(CChannelChains::CompositeTypes(document->content->mode).size() +
                                           (info->targetTransparency != nullptr ? 1 : 0));
}

std::optional<CDescriptor> CFilterRecordBuilder::LeftDescriptor() const
{
    PIHandle const left = m_parameters.descriptor;
    // The plug-in may have put another handle in the field or cleared it, so the handle is checked
    // against the engine before it is dereferenced. Nothing there, an unknown handle and bytes
    // that do not unflatten all give an empty result.
    if (left == nullptr || !m_engine.Handles().Contains(left))
        return std::nullopt;
    return CDescriptorCodec::Unflatten(*left, m_engine.Handles().Size(left));
}

int16_t CFilterRecordBuilder::PlayInfo(int32_t options)
{
    // Only the exact display option asks for a dialog. Every other value, including ones not known
    // here, is turned into the option that shows none.
    return options == kPIDialogDisplay ? kPIDialogDisplay : kPIDialogDontDisplay;
}

BufferProcs* CFilterRecordBuilder::Buffer()
{
    // All builders hand out this one static table, so a write through the pointer would be seen by
    // every record. The same holds for the other tables below.
    return &s_buffer;
}

ResourceProcs* CFilterRecordBuilder::Resource()
{
    return &s_resource;
}

HandleProcs* CFilterRecordBuilder::Handle()
{
    return &s_handle;
}

ImageServicesProcs* CFilterRecordBuilder::ImageServices()
{
    return &s_imageServices;
}

PropertyProcs* CFilterRecordBuilder::Property()
{
    return &s_property;
}

ChannelPortProcs* CFilterRecordBuilder::ChannelPort()
{
    return &s_channelPort;
}

WriteDescriptorProcs* CFilterRecordBuilder::WriteDescriptor()
{
    return &s_write;
}

ReadDescriptorProcs* CFilterRecordBuilder::ReadDescriptor()
{
    return &s_read;
}

} // namespace Host
