/*
 * Carries out the scripting events that open, save, close, make, duplicate, select, delete and
 * edit documents and move through their History. Register ties event codes to executors; an
 * executor reads its arguments from the play context's descriptor, finds the document concerned
 * and answers with a result code. Edits run on a copy of the active document's content, which
 * CommitEdit then puts into the document and, when the edit names a state, into its History.
 * Contents are shared as pointers to const, so a change means building a new one and handing it to
 * SetContent, which also refreshes the record's size, resolution, mode and depth. Refusals leave
 * their reason in one shared text, which the executors written as methods clear when they begin.
 */
#include "Host/Documents/CDocumentEvents.h"

#include "Host/Documents/CHistoryObjects.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Engine/CHostEngine.h"
#include "Host/Documents/CImageEvents.h"
#include "Host/Documents/CImageFiles.h"
#include "Host/Documents/CLayerEvents.h"
#include "Host/Documents/CModeConversion.h"
#include "Host/Pixels/CPixelUnits.h"
#include "Host/Documents/CSelectionEvents.h"
#include "Platform/Photoshop/PICodes.h"

#include <cerrno>
#include <new>
#include <cstring>

#include <sys/stat.h>

namespace Host
{

namespace
{

// Results for file trouble: Open gives the first two, and SaveFailureCode picks among the last
// three.
constexpr PIResult kFileNotFound = -43;
constexpr PIResult kFileError = -36;
constexpr PIResult kDiskFull = -34;
constexpr PIResult kFileTooLarge = -1310;

// The one text behind LastError, SetLastError and Refuse. Being a function-local static, it is
// constructed on first use, so it does not depend on the order in which other statics are
// initialised.
std::string& ErrorText()
{
    static std::string text;
    return text;
}

// Records the reason and hands the code back, so a caller can refuse in a single return statement
// and the two cannot drift apart.
PIResult Refuse(PIResult code, std::string text)
{
    ErrorText() = std::move(text);
    return code;
}

// The editor's code of a failed save: its reason carries the system's own words for the cause.
PIResult SaveFailureCode(std::string const& reason)
{
    // The cause is recognised by searching the reason for strerror's wording, so whoever builds
    // the reason must put that wording in unchanged. A reason that matches none of the causes
    // below ends as the general file error.
    auto const says = [&reason](int cause) { return reason.find(std::strerror(cause)) != std::string::npos; };
    if (says(ENOSPC) || says(EDQUOT))
        return kDiskFull;
    if (says(EFBIG))
        return kFileTooLarge;
    return kFileError;
}

// The list's own Active gives a pointer to const, so the document is looked up again by its ID to
// get one that can be changed. Null when no document is active.
CHostDocument* Active(CHostEngine& engine)
{
    CHostDocument const* active = engine.Documents().Active();
    return active != nullptr ? engine.Documents().Find(active->id) : nullptr;
}

// Null when the key is absent, holds another type or holds an empty reference. Callers rely on the
// last case: after a null check they call First() without testing the count.
CReference const* ReferenceOf(CDescriptor const& descriptor, PIFourCC key)
{
    CValue const* value = descriptor.Find(key);
    if (value == nullptr || value->Type() != kPITypeObjectReference || value->GetReference().IsEmpty())
        return nullptr;
    return &value->GetReference();
}

// 0 stands for "no usable reference"; Make tells that apart from a class it does not handle when
// it picks its result code.
PIFourCC ClassOf(CDescriptor const& descriptor, PIFourCC key)
{
    CReference const* reference = ReferenceOf(descriptor, key);
    return reference != nullptr ? reference->First().desiredClass : 0;
}

// The document a 'Dcmn' part names: by ID, by index, by name, the target or the front one.
CHostDocument* DocumentOf(CHostEngine& engine, CReference::Part const& part)
{
    CHostDocuments& documents = engine.Documents();
    switch (part.form)
    {
    // The switch yields null for whatever cannot be matched, and the callers turn that into "no
    // such document".
    case kPIFormIdentifier:
        return documents.Find(static_cast<int32_t>(part.identifier));
    case kPIFormIndex:
    {
        // Indexes count from 1 in the order of IDs(): with three documents open, index 1 reads
        // ids[0] and index 3 reads ids[2], while 0 and 4 give null. The lower bound must be tested
        // before the subtraction.
        std::vector<int32_t> const ids = documents.IDs();
        return part.index >= 1 && part.index <= ids.size() ? documents.Find(ids[part.index - 1]) : nullptr;
    }
    // Titles need not be unique; the first match in the order of IDs() wins.
    case kPIFormName:
        for (int32_t id : documents.IDs())
            if (documents.Find(id)->title == part.name)
                return documents.Find(id);
        return nullptr;
    // Both accepted ordinals lead to the active document; other enumerations find nothing.
    case kPIFormEnumerated:
        return part.enumType == kPIEnumOrdinal && (part.enumValue == kPIEnumTarget || part.enumValue == 'Frst') ? Active(engine) : nullptr;
    default:
        return nullptr;
    }
}

// The part after the last slash: "/work/scan.tif" gives "scan.tif", and a path without a slash
// comes back whole.
std::string FileNameOf(std::string const& path)
{
    std::size_t const slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a document's title gives its file in a folder, without the extension: separators (and
// NUL, which would end the path early) become '_', so the file stays in that folder, and a name
// left empty, "." or ".." becomes "Untitled".
std::string FileNameOfTitle(std::string title)
{
    // Separators go before the extension is cut, so "a/b.tif" becomes "a_b.tif" and then "a_b".
    for (char& c : title)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    // Cuts at the last dot, so "scan.v2.tif" keeps "scan.v2". A dot in first place is left alone,
    // or ".tif" would become empty.
    if (std::size_t const dot = title.rfind('.'); dot != std::string::npos && dot > 0)
        title.resize(dot);
    // Must follow the cut, which can itself produce a reserved name: ".." loses its last dot,
    // becomes "." and is caught here.
    if (title.empty() || title == "." || title == "..")
        title = "Untitled";
    return title;
}

// stat follows symbolic links, so a link to a folder counts as one. A path that cannot be examined
// counts as no folder, and SaveDocument then treats it as the file to write.
bool IsFolder(std::string const& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for folders as well as files; false as soon as stat fails, for whatever reason.
bool Exists(std::string const& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

// Runs a change of the active document's content; a named result becomes a History state.
template <typename Change> PIResult EditActive(CPlayContext& context, bool onlyWhenChanged, Change change)
{
    // `change` gets a private copy of the content and a string for the state's name, and returns a
    // result code. Since the document is touched only at the final commit, a change that fails
    // halfway leaves pixels, History and the dirty mark as they were.
    CHostDocument* document = Active(context.Engine());
    if (document == nullptr)
        return Refuse(kPIReferenceNotFound, "no document is open");
    // Holding the old content through its own pointer keeps it alive for the comparison further
    // down.
    std::shared_ptr<CDocumentContent const> const before = CDocumentEvents::ContentOf(*document);
    CDocumentContent content = *before;
    std::string state;
    // A nonzero code drops the altered copy. The change is expected to have set the error text
    // itself if it wants one, as nothing is recorded here.
    if (PIResult code = change(content, state))
        return code;
    // Without this an event that altered nothing would still add a History state. Callers that
    // want the state regardless pass false.
    if (onlyWhenChanged && content == *before)
        return kPINoError;
    // If the change left `state` empty, the new content is still shown, but CommitEdit adds no
    // History entry and does not mark the document dirty.
    CDocumentEvents::CommitEdit(*document, std::make_shared<CDocumentContent const>(std::move(content)), state);
    return kPINoError;
}

// As EditActive, for a change that also gives the descriptor of what it applied: that is what the
// notifiers hear.
template <typename Change> PIResult EditActiveNotifyingApplied(CPlayContext& context, Change change)
{
    CDescriptor applied;
    // Passes false, so an edit that leaves the content equal is still committed and its descriptor
    // still reaches the notifiers.
    PIResult const code = EditActive(context, false, [&](CDocumentContent& c, std::string& s) { return change(c, s, applied); });
    // Set on success alone: after a refusal `applied` may be half filled and describes nothing
    // that happened.
    if (code == kPINoError)
        context.SetNotifiedDescriptor(std::move(applied));
    return code;
}

// 'setd' of the application's History options: 'null' is the property 'HstP' of 'capp', 'T   ' an
// object whose 'SnpI' (a first snapshot for each document), 'NnLn' (non-linear history) and 'HsSt'
// (the states each History keeps, 1 to 1000) change what they name.
bool NamesHistoryOptions(CDescriptor const& descriptor)
{
    // The reference must have exactly two parts, the property first and the application that holds
    // it second.
    CReference const* named = ReferenceOf(descriptor, 'null');
    return named != nullptr && named->Count() == 2 && named->First().form == kPIFormProperty && named->First().property == 'HstP'
        && named->At(1).desiredClass == kPIClassApplication;
}

// Reads and checks every option before storing the first one, so a bad value in one key cannot
// leave the others changed.
PIResult SetHistoryOptions(CHostEngine& engine, CDescriptor const& descriptor)
{
    CHostApplication& application = engine.Application();
    CValue const* to = descriptor.Find('T   ');
    if (to == nullptr || !to->IsObject())
        return Refuse(kPIInvalidEventParameters, "the History options need an object under 'T   '");
    // Starting from the current values means that a key missing from the object leaves its option
    // as it is.
    bool snapshotInitial = application.SnapshotInitial();
    bool nonLinear = application.NonLinear();
    // Each key is paired with the local variable it sets, so both options go through the same type
    // check.
    for (auto [key, option] : {std::pair<PIFourCC, bool*>{'SnpI', &snapshotInitial}, std::pair<PIFourCC, bool*>{'NnLn', &nonLinear}})
        if (CValue const* value = to->GetObject().Find(key))
        {
            if (value->Type() != kPITypeBoolean)
                return Refuse(kPIInvalidEventParameters, "a History option is true or false");
            *option = value->GetBoolean();
        }
    std::size_t states = application.HistoryStates();
    if (CValue const* value = to->GetObject().Find('HsSt'))
    {
        // The type is tested first because the range test reads the value as an integer. Both
        // limits are accepted; the check also makes the conversion to an unsigned size below
        // sound.
        if (value->Type() != kPITypeInteger || value->GetInteger() < CHostApplication::kMinHistoryStates ||
            value->GetInteger() > CHostApplication::kMaxHistoryStates)
            return Refuse(kPIInvalidEventParameters, "the History states are a whole number from 1 to 1000");
        states = static_cast<std::size_t>(value->GetInteger());
    }
    application.SetHistoryOptions(snapshotInitial, nonLinear);
    application.SetHistoryStates(states);
    // Documents already open take the new limit here; those opened later get it from OpenDocument.
    for (int32_t id : engine.Documents().IDs())
        engine.Documents().Find(id)->history.SetStatesLimit(states);
    return kPINoError;
}

// After a History move the document shows the content of its current entry.
void ShowCurrentEntry(CHostDocument& document)
{
    // Goes through SetContent and not CommitEdit, since moving within the History must not add to
    // it. With no current entry, or one without content, the document keeps what it shows.
    CHistory::State const* current = document.history.Current();
    if (current != nullptr && current->content)
        CDocumentEvents::SetContent(document, current->content);
}

// Leaves `mode` at the caller's default when the key is absent. On refusal `mode` has been
// overwritten with 0, so the caller must not go on to use it.
PIResult ModeOfNewDocument(CDescriptor const& made, PIFourCC& mode)
{
    CValue const* value = made.Find('Md  ');
    if (value == nullptr)
        return kPINoError;
    // The mode may come as an enumeration or as a class; another type becomes code 0.
    PIFourCC const code = value->Type() == kPITypeEnumerated ? value->GetEnumValue() : (value->IsClass() ? value->GetClass() : 0);
    mode = CModeConversion::ModeOfClass(code);
    return mode != 0 ? kPINoError : Refuse(kPIServiceNotProvided, "a colour mode this editor does not keep");
}

// Chooses the format of a save, or null for one that cannot be written. An explicit 'As  ' decides
// alone: if it is not understood, the path's extension is not tried instead.
CImageFiles::Format const* FormatOfSave(CDescriptor const& descriptor, CHostDocument const& document, std::string const& path)
{
    CValue const* as = descriptor.Find('As  ');
    if (as == nullptr)
    {
        // With no 'As  ', the extension comes first, then the format the document was read from or
        // last saved in, then TIFF. A folder path without a known extension therefore keeps the
        // document's own format.
        CImageFiles::Format const* byExtension = CImageFiles::FormatOfExtension(path);
        if (byExtension != nullptr)
            return byExtension;
        for (PIFourCC cls : {PIFourCC('TIFF'), PIFourCC('PNGF'), PIFourCC('JPEG'), PIFourCC('BMPF'), PIFourCC('GFFr')})
            if (CImageFiles::Format const* format = CImageFiles::FormatOfClass(cls); format != nullptr && document.format == format->name)
                return format;
        return CImageFiles::FormatOfClass('TIFF');
    }
    // A format given as an object with options or as a bare class is looked up by its class.
    if (as->IsObject() || as->IsClass())
        return CImageFiles::FormatOfClass(as->GetClass());
    // A text must equal a format's name exactly, case included.
    if (as->Type() == kPITypeText)
        for (PIFourCC cls : {PIFourCC('TIFF'), PIFourCC('PNGF'), PIFourCC('JPEG'), PIFourCC('BMPF'), PIFourCC('GFFr')})
            if (CImageFiles::Format const* format = CImageFiles::FormatOfClass(cls); format != nullptr && as->GetText() == format->name)
                return format;
    return nullptr;
}

// A missing key and a value that is not a boolean both read as false, so optional flags need no
// checks at the call.
bool BooleanIn(CDescriptor const& descriptor, PIFourCC key)
{
    CValue const* value = descriptor.Find(key);
    return value != nullptr && value->Type() == kPITypeBoolean && value->GetBoolean();
}

} // namespace

// The reference is to the shared text, so its words change with the next refusal or clear; copy it
// to keep it.
std::string const& CDocumentEvents::LastError()
{
    return ErrorText();
}

void CDocumentEvents::ClearLastError()
{
    ErrorText().clear();
}

void CDocumentEvents::SetLastError(std::string text)
{
    ErrorText() = std::move(text);
}

// Gives the document's content, building a blank one on first request for a record that has only
// its size, mode and depth. The result is not null, which is why callers dereference it directly.
std::shared_ptr<CDocumentContent const> CDocumentEvents::ContentOf(CHostDocument& document)
{
    if (!document.content)
    {
        // Each field that cannot be used is replaced on its own, and the mode must be settled
        // first because the valid depths depend on it. An RGB record of depth 12 becomes 8 bit,
        // and a bitmap record of depth 8 becomes 1 bit.
        PIFourCC const mode = CDocumentContent::IsKnownMode(document.mode) ? document.mode : kModeRGB;
        int32_t const depth = CDocumentContent::IsDepthOfMode(mode, document.depth) ? document.depth : (mode == kModeBitmap ? 1 : 8);
        // Each side is tested against a partner of 1, so one bad side does not discard the other:
        // width 0 with height 600 gives 1 by 600.
        int32_t const width = CDocumentContent::IsAcceptableSize(document.width, 1) ? document.width : 1;
        int32_t const height = CDocumentContent::IsAcceptableSize(1, document.height) ? document.height : 1;
        double const resolution = document.resolution > 0 ? document.resolution : 72.0;
        document.content = std::make_shared<CDocumentContent const>(CDocumentContent::Blank(width, height, resolution, mode, depth));
    }
    return document.content;
}

// The record's own size, resolution, mode and depth are mirrors of the content, so content should
// be replaced through here to keep the two in step.
void CDocumentEvents::SetContent(CHostDocument& document, std::shared_ptr<CDocumentContent const> content)
{
    document.content = std::move(content);
    // With null content the mirrored fields stay, and a later ContentOf builds a blank from them.
    if (!document.content)
        return;
    document.width = document.content->Width();
    document.height = document.content->Height();
    document.resolution = document.content->resolution;
    document.mode = document.content->mode;
    document.depth = document.content->Depth();
}

// The last step of an edit: files the content in the History under `state`, then shows it. An
// empty `state` skips the History and the dirty mark.
void CDocumentEvents::CommitEdit(CHostDocument& document, std::shared_ptr<CDocumentContent const> content,
                                 std::string const& state)
{
    if (!state.empty())
    {
        // Comes before the first change, so that when the engine refuses the step the exception
        // leaves both History and document untouched.
        if (CHostEngine::Exists() && CHostEngine::Current().Enter("History.Add") != kPINoError)
            throw std::bad_alloc();
        // The pointer is passed on without being moved, because the document still needs it below;
        // moving it here would show null content. Entry and document then share one content.
        document.history.Add(state, content);
        document.dirty = true;
    }
    SetContent(document, std::move(content));
}

// Adds a new document to the list and returns what the list's Open gives. The caller must have set
// the title already, since the first snapshot is named after it; path and format are optional.
int32_t CDocumentEvents::OpenDocument(CHostEngine& engine, CHostDocument record, CDocumentContent content, std::string const& state)
{
    // One content serves the document, its first snapshot and its first state, so opening does not
    // copy the pixels for each of them.
    auto const shared = std::make_shared<CDocumentContent const>(std::move(content));
    SetContent(record, shared);
    // The History is replaced outright, and its limit set before anything is added. It draws on
    // the list's HistoryIds, the same source for each document opened here.
    record.history = CHistory(engine.Documents().HistoryIds());
    record.history.SetStatesLimit(engine.Application().HistoryStates());
    // The snapshot is added before the first state and depends on the application's option at this
    // moment; changing the option later does not alter documents already open.
    if (engine.Application().SnapshotInitial())
        record.history.AddSnapshot(record.title, shared);
    record.history.Add(state, shared);
    return engine.Documents().Open(std::move(record));
}

// Binds the events to their executors. Whole-document events go to the methods below, while edits
// of the content are lambdas that wrap a function of another class in EditActive.
void CDocumentEvents::Register(CHostEngine& engine)
{
    engine.RegisterExecutor('Opn ', Open);
    engine.RegisterExecutor('save', Save);
    engine.RegisterExecutor('Cls ', Close);
    engine.RegisterExecutor('Mk  ', Make);
    engine.RegisterExecutor('Dplc', Duplicate);
    engine.RegisterExecutor('slct', Select);
    engine.RegisterExecutor('Dlt ', Delete);
    engine.RegisterExecutor('setd', Set);
    engine.RegisterExecutor('Prge', Purge);
    // The function fills `applied` with what it really did, and that replaces the event's
    // descriptor for the notifiers. Edits using plain EditActive leave the notified descriptor
    // alone.
    engine.RegisterExecutor('Crop', [](CPlayContext& context) {
        return EditActiveNotifyingApplied(context, [&](CDocumentContent& c, std::string& s, CDescriptor& applied) {
            return CImageEvents::Crop(c, context.Descriptor(), s, &applied);
        });
    });
    engine.RegisterExecutor('CnvS', [](CPlayContext& context) {
        return EditActiveNotifyingApplied(context, [&](CDocumentContent& c, std::string& s, CDescriptor& applied) {
            return CImageEvents::CanvasSize(c, context.Descriptor(), s, &applied);
        });
    });
    engine.RegisterExecutor('ImgS', [](CPlayContext& context) {
        return EditActive(context, false, [&](CDocumentContent& c, std::string& s) { return CImageEvents::ImageSize(c, context.Descriptor(), s); });
    });
    engine.RegisterExecutor('Rtte', [](CPlayContext& context) {
        return EditActive(context, false, [&](CDocumentContent& c, std::string& s) { return CImageEvents::Rotate(c, context.Descriptor(), s); });
    });
    engine.RegisterExecutor('Flip', [](CPlayContext& context) {
        return EditActive(context, false, [&](CDocumentContent& c, std::string& s) { return CImageEvents::Flip(c, context.Descriptor(), s); });
    });
    // This event is known by a string, so its code is obtained from the engine's string table when
    // registering instead of being written as four characters.
    engine.RegisterExecutor(engine.StringIds().Add("trim"), [](CPlayContext& context) {
        return EditActiveNotifyingApplied(context, [&](CDocumentContent& c, std::string& s, CDescriptor& applied) {
            return CImageEvents::Trim(c, context.Descriptor(), context.Engine().StringIds(), s, &applied);
        });
    });
    // Succeeds without altering the content, yet still leaves a named History state, because
    // EditActive is told not to compare.
    engine.RegisterExecutor('RvlA', [](CPlayContext& context) {
        return EditActive(context, false, [](CDocumentContent&, std::string& s) {
            // The background is the whole canvas: nothing lies outside it to reveal.
            s = "Reveal All";
            return kPINoError;
        });
    });
    engine.RegisterExecutor('CnvM', [](CPlayContext& context) {
        return EditActive(context, false, [&](CDocumentContent& c, std::string& s) { return CModeConversion::Convert(c, context.Descriptor(), s); });
    });
    // Passes true, unlike the other edits here: an inversion that leaves the content equal adds no
    // History state.
    engine.RegisterExecutor('Invs', [](CPlayContext& context) {
        return EditActive(context, true, [](CDocumentContent& c, std::string& s) { return CSelectionEvents::Inverse(c, s); });
    });
    // Both answerers hold the engine by reference, so they must not be called after it is gone.
    // States and snapshots share one Answer, which tells them apart by the reference.
    engine.RegisterAnswerer('HstS', [&engine](CReference const& object, CDescriptor& properties) {
        return CHistoryObjects::Answer(engine.Documents(), object, properties);
    });
    engine.RegisterAnswerer('SnpS', [&engine](CReference const& object, CDescriptor& properties) {
        return CHistoryObjects::Answer(engine.Documents(), object, properties);
    });
}

PIResult CDocumentEvents::Open(CPlayContext& context)
{
    ErrorText().clear();
    CValue const* file = context.Descriptor().Find('null');
    if (file == nullptr || (file->Type() != kPITypeAlias && file->Type() != kPITypePath && file->Type() != kPITypeText))
        return Refuse(kPIInvalidEventParameters, "'Opn ' needs the file under 'null'");
    // A file may be named by alias, path or plain text; the check above admits just these three,
    // so whatever is not text can be read as a path.
    std::string const path = file->Type() == kPITypeText ? file->GetText() : file->GetPath();
    CHostEngine& engine = context.Engine();
    // A file that is already open is brought to the front and not read again, so its unsaved
    // changes stay. Paths are compared as strings: two spellings of one file count as two files.
    for (int32_t id : engine.Documents().IDs())
        if (engine.Documents().Find(id)->path == path)
        {
            engine.Documents().Activate(id);
            return kPINoError;
        }
    // Tested ahead of reading so that a missing file gets its own code and not the general file
    // error.
    if (!Exists(path))
        return Refuse(kFileNotFound, "no such file: " + path);
    CDocumentContent content;
    CHostDocument record;
    std::string error;
    // Read also fills in the record's format, which a later save uses when neither 'As  ' nor the
    // extension decides. Until it succeeds the document list has not been touched.
    if (!CImageFiles::Read(path, content, record.format, error))
        return Refuse(kFileError, error);
    // The title has to be in place before OpenDocument, which may name a snapshot after it.
    record.title = FileNameOf(path);
    record.path = path;
    OpenDocument(engine, std::move(record), std::move(content), "Open");
    return kPINoError;
}

// Writes the document as the descriptor asks; Save and a Close that saves both come here. The
// record is updated only after the file has been written, so a failure leaves its path, title and
// dirty mark alone.
PIResult CDocumentEvents::SaveDocument(CHostEngine& engine, CHostDocument& document, CDescriptor const& descriptor)
{
    (void)engine;
    // The document's own path is the default, and 'In  ' replaces it. A document with neither is
    // refused below.
    std::string path = document.path;
    if (CValue const* in = descriptor.Find('In  '))
    {
        if (in->Type() != kPITypeAlias && in->Type() != kPITypePath)
            return Refuse(kPIInvalidEventParameters, "'In  ' must be a file");
        path = in->GetPath();
    }
    if (path.empty())
        return Refuse(kPIInvalidEventParameters, "the document has never been saved: give the file under 'In  '");
    // Settled while the path is still as given: the extension may decide the format, and the
    // folder case below needs the format's extension.
    CImageFiles::Format const* format = FormatOfSave(descriptor, document, path);
    if (format == nullptr)
        return Refuse(kPIServiceNotProvided, "a file format this editor does not save");
    // For a folder the file name comes from the title: folder "/out" and title "a/b.psd" give
    // "/out/a_b." followed by the format's extension.
    if (IsFolder(path))
        path += "/" + FileNameOfTitle(document.title) + "." + format->extension;

    CImageFiles::SaveOptions options;
    // The compression flag may stand in the event itself or in the format's object, and either one
    // turns it on.
    options.lzw = BooleanIn(descriptor, 'LZWC');
    if (CValue const* as = descriptor.Find('As  '); as != nullptr && as->IsObject())
    {
        options.lzw = options.lzw || BooleanIn(as->GetObject(), 'LZWC');
        // An order other than 'Mcnt' selects little-endian; without the key the default of
        // SaveOptions stands.
        if (CValue const* order = as->GetObject().Find('BytO'); order != nullptr && order->Type() == kPITypeEnumerated)
            options.littleEndian = order->GetEnumValue() != 'Mcnt';
    }
    std::string error;
    // The file gets a flattened result, while the document's content, held as const, keeps its
    // layers.
    if (!CImageFiles::Write(path, CLayerEvents::Flattened(*ContentOf(document)), *format, options, error))
        return Refuse(SaveFailureCode(error), error);
    // Saving a copy stops here: the document keeps its path, format and title and stays dirty if
    // it was. Otherwise it now belongs to the written file.
    if (!BooleanIn(descriptor, 'Cpy '))
    {
        document.path = path;
        document.format = format->name;
        document.title = FileNameOf(path);
        document.dirty = false;
    }
    return kPINoError;
}

PIResult CDocumentEvents::Save(CPlayContext& context)
{
    ErrorText().clear();
    CHostDocument* document = Active(context.Engine());
    if (document == nullptr)
        return Refuse(kPIReferenceNotFound, "no document is open");
    // A save that names no file is the user's File > Save: its dialog may be cancelled or fail.
    if (context.Descriptor().Find('In  ') == nullptr)
        if (PIResult const answer = context.Engine().Documents().TakeSaveAnswer(); answer != kPINoError)
            return Refuse(answer, answer == kPIUserCanceled ? "the user cancelled the save" : "the save failed");
    // Reached when a file was named or the dialog's answer was not a refusal; the remaining checks
    // are in SaveDocument.
    return SaveDocument(context.Engine(), *document, context.Descriptor());
}

PIResult CDocumentEvents::Close(CPlayContext& context)
{
    ErrorText().clear();
    CHostEngine& engine = context.Engine();
    CDescriptor const& descriptor = context.Descriptor();
    // The active document is the default. A reference of the document class replaces it, even with
    // null when it matches nothing, so a wrong name closes no other document.
    CHostDocument* document = Active(engine);
    if (CReference const* named = ReferenceOf(descriptor, 'null'); named != nullptr && named->First().desiredClass == kPIClassDocument)
        document = DocumentOf(engine, named->First());
    if (document == nullptr)
        return Refuse(kPIReferenceNotFound, "no such document");
    // Saving happens for 'Ys  ' alone; with another value, or none, the document closes without a
    // save or a question. A failed save returns early and leaves it open.
    CValue const* saving = descriptor.Find('Svng');
    if (saving != nullptr && saving->Type() == kPITypeEnumerated && saving->GetEnumValue() == 'Ys  ')
        if (PIResult code = SaveDocument(engine, *document, descriptor))
            return code;
    // `document` must not be used after this line, as the list has let go of what it points to.
    engine.Documents().Close(document->id);
    // The editor's close notification does not say which document went.
    CDescriptor notified = descriptor;
    notified.Erase('null');
    context.SetNotifiedDescriptor(std::move(notified));
    return kPINoError;
}

// Checks the whole description before a record is made, so a refusal adds no document. Size and
// mode problems are reported in the order tested.
PIResult CDocumentEvents::NewDocument(CPlayContext& context, CDescriptor const& made)
{
    // Read before the sizes, because converting a distance to pixels needs the resolution: at 72
    // per inch, 2 inches are 144 pixels.
    double resolution = 72.0;
    if (CValue const* r = made.Find('Rslt'); r != nullptr && !CPixelUnits::ToResolution(*r, resolution))
        return Refuse(kPIInvalidEventParameters, "'Rslt' must be a resolution");
    double width = 0, height = 0;
    CValue const* w = made.Find('Wdth');
    CValue const* h = made.Find('Hght');
    if (w == nullptr || h == nullptr || !CPixelUnits::ToPixels(*w, resolution, 0.0, width) || !CPixelUnits::ToPixels(*h, resolution, 0.0, height))
        return Refuse(kPIInvalidEventParameters, "a new document needs 'Wdth' and 'Hght' as distances or pixels");
    // The size check works on the rounded numbers, so what passes is exactly what Blank receives.
    int32_t const pixelsWide = CPixelUnits::Round(width);
    int32_t const pixelsHigh = CPixelUnits::Round(height);
    if (!CDocumentContent::IsAcceptableSize(pixelsWide, pixelsHigh))
        return Refuse(kPIInvalidEventParameters, "a new document of a size this editor does not keep");
    PIFourCC mode = kModeRGB;
    if (PIResult code = ModeOfNewDocument(made, mode))
        return code;
    // The default follows the mode, as a bitmap cannot be 8 bit. A 'Dpth' that is not an integer
    // is passed over and the default stays.
    int32_t depth = mode == kModeBitmap ? 1 : 8;
    if (CValue const* d = made.Find('Dpth'); d != nullptr && d->Type() == kPITypeInteger)
        depth = d->GetInteger();
    // Applies to the default and to a given depth alike: 16 passes for RGB but is refused for a
    // bitmap.
    if (!CDocumentContent::IsDepthOfMode(mode, depth))
        return Refuse(kPIInvalidEventParameters, "a depth the colour mode cannot have");
    CValue const* fill = made.Find('Fl  ');
    // A bitmap ignores a transparent fill and is filled with white instead.
    bool const transparent = fill != nullptr && fill->Type() == kPITypeEnumerated && fill->GetEnumValue() == 'Trns' && mode != kModeBitmap;

    CHostEngine& engine = context.Engine();
    CHostDocument record;
    // An absent, empty or non-text name leads to a numbered one counted from the open documents:
    // with two open, the new one is "Untitled-3".
    if (CValue const* name = made.Find('Nm  '); name != nullptr && name->Type() == kPITypeText && !name->GetText().empty())
        record.title = name->GetText();
    else
        record.title = "Untitled-" + std::to_string(engine.Documents().Count() + 1);
    OpenDocument(engine, std::move(record), CDocumentContent::Blank(pixelsWide, pixelsHigh, resolution, mode, depth, transparent), "New");
    return kPINoError;
}

PIResult CDocumentEvents::Make(CPlayContext& context)
{
    ErrorText().clear();
    CDescriptor const& descriptor = context.Descriptor();
    // What is made decides the route: a document needs none open, a channel edits the active
    // document, and the rest takes an entry of the active History.
    CValue const* made = descriptor.Find('Nw  ');
    if (made != nullptr && made->IsObject() && made->GetClass() == kPIClassDocument)
        return NewDocument(context, made->GetObject());
    if (made != nullptr && made->IsObject() && made->GetClass() == 'Chnl')
        return EditActive(context, false, [&](CDocumentContent& c, std::string& s) { return CSelectionEvents::NewChannel(c, descriptor, s); });

    CHostEngine& engine = context.Engine();
    CHostDocument* document = Active(engine);
    PIFourCC const target = ClassOf(descriptor, 'null');
    // Without a usable target the event itself is malformed; with one, the code says the object
    // was not found, also when no document is open.
    if (document == nullptr || (target != 'SnpS' && target != kPIClassDocument))
        return Refuse(target == 0 ? kPIInvalidEventParameters : kPIReferenceNotFound, "nothing this editor makes");
    // The source entry stands under a different key for a snapshot than for a new document. A
    // missing reference goes on as index 0, and a null entry is refused.
    CReference const* from = ReferenceOf(descriptor, target == 'SnpS' ? 'From' : 'Usng');
    std::size_t const index = from != nullptr ? CHistoryObjects::Resolve(document->history, from->First()) : 0;
    CHistory::State const* entry = document->history.At(index);
    if (entry == nullptr)
        return Refuse(kPIReferenceNotFound, "no such History state");
    // An entry without content of its own stands for what the document shows now.
    std::shared_ptr<CDocumentContent const> const content = entry->content ? entry->content : ContentOf(*document);
    std::string name;
    if (CValue const* given = descriptor.Find('Nm  '); given != nullptr && given->Type() == kPITypeText)
        name = given->GetText();
    if (target == 'SnpS')
    {
        // Numbered by the snapshots present: with two already there, the new one is "Snapshot 3".
        if (name.empty())
            name = "Snapshot " + std::to_string(document->history.Snapshots().size() + 1);
        // Adds to the History alone; the document's content and dirty mark stay as they are.
        document->history.AddSnapshot(name, content);
        return kPINoError;
    }
    CHostDocument record;
    // A document made from an entry takes the entry's name unless one was given.
    record.title = name.empty() ? entry->name : name;
    OpenDocument(engine, std::move(record), *content, "Duplicate State");
    return kPINoError;
}

PIResult CDocumentEvents::Duplicate(CPlayContext& context)
{
    ErrorText().clear();
    CDescriptor const& descriptor = context.Descriptor();
    // The selection is tested first because its reference is not of the document class and would
    // be refused below.
    if (CSelectionEvents::NamesSelection(descriptor))
        return EditActive(context, false, [](CDocumentContent& c, std::string& s) { return CSelectionEvents::SaveSelection(c, s); });
    CReference const* named = ReferenceOf(descriptor, 'null');
    if (named == nullptr || named->First().desiredClass != kPIClassDocument)
        return Refuse(kPIReferenceNotFound, "nothing this editor duplicates");
    CHostEngine& engine = context.Engine();
    CHostDocument* source = DocumentOf(engine, named->First());
    if (source == nullptr)
        return Refuse(kPIReferenceNotFound, "no such document");
    CHostDocument record;
    // The default title, which a given name that is not empty replaces: "scan.tif" becomes
    // "scan.tif copy".
    record.title = source->title + " copy";
    if (CValue const* name = descriptor.Find('Nm  '); name != nullptr && name->Type() == kPITypeText && !name->GetText().empty())
        record.title = name->GetText();
    // Just the current content is carried over. The new document starts its own History and does
    // not take the source's path, so saving it cannot silently land on the source's file.
    CDocumentContent content = *ContentOf(*source);
    OpenDocument(engine, std::move(record), std::move(content), "Duplicate Image");
    return kPINoError;
}

// Makes a History entry current. The index from Resolve is judged by Select, and a refusal there
// returns before the content is replaced.
PIResult CDocumentEvents::SelectHistory(CHostEngine& engine, CReference const& entry)
{
    CHostDocument* document = Active(engine);
    if (document == nullptr)
        return Refuse(kPIReferenceNotFound, "no document is open");
    std::size_t const index = CHistoryObjects::Resolve(document->history, entry.First());
    if (!document->history.Select(index))
        return Refuse(kPIReferenceNotFound, "no such History state");
    // Selecting moves the History's position alone; this brings the document's content in line
    // with it.
    ShowCurrentEntry(*document);
    return kPINoError;
}

PIResult CDocumentEvents::Select(CPlayContext& context)
{
    ErrorText().clear();
    CHostEngine& engine = context.Engine();
    CReference const* named = ReferenceOf(context.Descriptor(), 'null');
    if (named == nullptr)
        return Refuse(kPIInvalidEventParameters, "'slct' needs a reference under 'null'");
    CReference::Part const& part = named->First();
    switch (part.desiredClass)
    {
    case kPIClassDocument:
    {
        CHostDocument* document = DocumentOf(engine, part);
        if (document == nullptr)
            return Refuse(kPIReferenceNotFound, "no such document");
        engine.Documents().Activate(document->id);
        return kPINoError;
    }
    case 'HstS':
    case 'SnpS':
        return SelectHistory(engine, *named);
    case 'Chnl':
    {
        CHostDocument* document = Active(engine);
        if (document == nullptr)
            return Refuse(kPIReferenceNotFound, "no document is open");
        // Works on a copy, because the current content may be shared with History entries, which
        // must not change.
        CDocumentContent content = *ContentOf(*document);
        if (PIResult code = CSelectionEvents::SelectChannel(content, *named))
            return Refuse(code, "no such channel");
        // Stored directly and not through CommitEdit: choosing a channel adds no History state and
        // does not mark the document dirty.
        SetContent(*document, std::make_shared<CDocumentContent const>(std::move(content)));
        return kPINoError;
    }
    case 'Mn  ':
        // Menu commands change the view only (fit on screen, ...).
        return part.form == kPIFormEnumerated && part.enumType == 'MnIt' ? kPINoError : Refuse(kPIReferenceNotFound, "no such menu item");
    default:
        return Refuse(kPIReferenceNotFound, "nothing this editor selects");
    }
}

// Removes an entry from the active document's History; an index that Delete rejects leaves
// everything as it was.
PIResult CDocumentEvents::DeleteHistory(CHostEngine& engine, CReference const& entry)
{
    CHostDocument* document = Active(engine);
    if (document == nullptr)
        return Refuse(kPIReferenceNotFound, "no document is open");
    std::size_t const index = CHistoryObjects::Resolve(document->history, entry.First());
    if (!document->history.Delete(index))
        return Refuse(kPIReferenceNotFound, "no such History state");
    // Deleting may make another entry the current one, so the content is taken from it again.
    ShowCurrentEntry(*document);
    return kPINoError;
}

PIResult CDocumentEvents::Delete(CPlayContext& context)
{
    ErrorText().clear();
    CDescriptor const& descriptor = context.Descriptor();
    // With no usable reference under 'null' the event means the selected pixels, which are cleared
    // as an ordinary edit.
    CReference const* named = ReferenceOf(descriptor, 'null');
    if (named == nullptr)
        return EditActive(context, false, [](CDocumentContent& c, std::string& s) { return CSelectionEvents::ClearPixels(c, s); });
    switch (named->First().desiredClass)
    {
    case 'HstS':
    case 'SnpS':
        return DeleteHistory(context.Engine(), *named);
    case 'Chnl':
        return EditActive(context, false, [&](CDocumentContent& c, std::string& s) { return CSelectionEvents::DeleteChannel(c, *named, s); });
    default:
        return Refuse(kPIReferenceNotFound, "nothing this editor deletes");
    }
}

PIResult CDocumentEvents::Set(CPlayContext& context)
{
    ErrorText().clear();
    CDescriptor const& descriptor = context.Descriptor();
    // Every selection made is a History state, the same one made again included.
    if (CSelectionEvents::NamesSelection(descriptor))
        return EditActive(context, false, [&](CDocumentContent& c, std::string& s) { return CSelectionEvents::SetSelection(c, descriptor, s); });
    // Tested after the selection. These options belong to the application, so no document has to
    // be open.
    if (NamesHistoryOptions(descriptor))
        return SetHistoryOptions(context.Engine(), descriptor);
    return Refuse(kPIReferenceNotFound, "nothing this editor sets");
}

PIResult CDocumentEvents::Purge(CPlayContext& context)
{
    ErrorText().clear();
    CValue const* what = context.Descriptor().Find('null');
    if (what == nullptr || what->Type() != kPITypeEnumerated || what->GetEnumType() != 'PrgI')
        return Refuse(kPIInvalidEventParameters, "'Prge' needs 'null' = 'PrgI' 'Hsty' or 'Al  '");
    CHostEngine& engine = context.Engine();
    // Both accepted values lead to the same work. Another value of the right enumeration succeeds
    // and does nothing, so scripts that purge other things carry on.
    if (what->GetEnumValue() != 'Hsty' && what->GetEnumValue() != 'Al  ')
        return kPINoError; // the clipboard and undo buffers are not kept
    // The histories of every open document go, as the editor's Purge command does.
    for (int32_t id : engine.Documents().IDs())
        engine.Documents().Find(id)->history.Purge();
    // The contents on show are not reloaded, since just the histories were purged.
    return kPINoError;
}

} // namespace Host
