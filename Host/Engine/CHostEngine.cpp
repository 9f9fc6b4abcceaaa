/*
 * Ties suite calls to the model behind them through maps: suite name and version to table, event
 * to executor, object class to answerer, handle to live object. Play runs an executor one depth
 * deeper, records the outcome and passes a success to Notify, which Announce and NotifyIdle also
 * use. The shared m_playDepth decides which notifiers hear an event and which plays become
 * recorded steps. Executors and answerers have to be registered before Play and Get can reach
 * them, and SaveRegistry writes nothing until UseSettingsFolder has named a folder.
 */
#include "Host/Engine/CHostEngine.h"

#include "Host/Engine/CRegistryFile.h"
#include "Platform/Photoshop/PICodes.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace Host
{

CHostEngine* CHostEngine::s_current = nullptr;

CHostEngine::CHostEngine()
{
    // Suite calls find their engine through this one pointer, so a second engine would take over
    // the calls meant for the first.
    if (s_current != nullptr)
    {
        std::fputs("Host: only one editor engine may exist at a time\n", stderr);
        std::abort();
    }
    s_current = this;
}

CHostEngine::~CHostEngine()
{
    // With the pointer cleared, the next engine can be constructed.
    s_current = nullptr;
}

CHostEngine& CHostEngine::Current()
{
    if (s_current == nullptr)
    {
        std::fputs("Host: a suite was called with no editor engine\n", stderr);
        std::abort();
    }
    return *s_current;
}

bool CHostEngine::Exists()
{
    return s_current != nullptr;
}

void CHostEngine::RegisterSuite(std::string const& name, int32_t version, void const* table)
{
    // The key holds the exact version: a table registered for version 3 is not found by a request
    // for version 4.
    m_suites[{name, version}] = table;
}

void const* CHostEngine::FindSuite(std::string const& name, int32_t version) const
{
    auto const found = m_suites.find({name, version});
    return found == m_suites.end() ? nullptr : found->second;
}

PIResult CHostEngine::AcquireSuite(char const* name, int32_t version, void const** suite)
{
    if (name == nullptr || suite == nullptr)
        return kSPBadParameterError;
    *suite = nullptr;
    // The planned failure is asked for before the lookup, so a test can refuse even a registered
    // suite. *suite is already null by then and stays null on each failure.
    PIResult result = m_faults.Enter(std::string("Acquire:") + name);
    if (result == kPINoError)
    {
        *suite = FindSuite(name, version);
        if (*suite == nullptr)
            result = kSPSuiteNotFoundError;
    }
    // Refused acquisitions are logged too, with their code; only calls with a null argument leave
    // no entry.
    m_acquisitions.push_back(Acquisition{name, version, result});
    return result;
}

PIResult CHostEngine::ReleaseSuite(char const* name, int32_t version)
{
    if (name == nullptr)
        return kSPBadParameterError;
    if (PIResult fault = m_faults.Enter(std::string("Release:") + name))
        return fault;
    if (FindSuite(name, version) == nullptr)
        return kSPSuiteNotFoundError;
    // Releases are counted by name alone, so those of different versions of a suite add up.
    ++m_releases[name];
    return kPINoError;
}

int CHostEngine::ReleaseCount(std::string const& name) const
{
    auto const found = m_releases.find(name);
    return found == m_releases.end() ? 0 : found->second;
}

void CHostEngine::FailCall(std::string const& call, PIResult code, int times, int skip)
{
    m_faults.Fail(call, code, times, skip);
}

void CHostEngine::FailAcquire(std::string const& suiteName, PIResult code)
{
    m_faults.Fail("Acquire:" + suiteName, code);
}

_ADsc* CHostEngine::NewDescriptor(CDescriptor descriptor)
{
    // The engine owns the object. The pointer serves as the handle and stays valid until
    // FreeDescriptor; references and lists work the same way.
    return m_descriptors.Make(_ADsc{std::move(descriptor)});
}

CDescriptor* CHostEngine::FindDescriptor(_ADsc const* handle)
{
    _ADsc* const found = m_descriptors.Find(handle);
    // This points into the live object, so changes made through it are seen by later calls with
    // the handle, and it must not be used after the handle is freed.
    return found ? &found->model : nullptr;
}

bool CHostEngine::FreeDescriptor(_ADsc const* handle)
{
    return m_descriptors.Free(handle);
}

_ARef* CHostEngine::NewReference(CReference reference)
{
    return m_references.Make(_ARef{std::move(reference)});
}

CReference* CHostEngine::FindReference(_ARef const* handle)
{
    _ARef* const found = m_references.Find(handle);
    return found ? &found->model : nullptr;
}

bool CHostEngine::FreeReference(_ARef const* handle)
{
    return m_references.Free(handle);
}

_ALst* CHostEngine::NewList(CList list)
{
    return m_lists.Make(_ALst{std::move(list)});
}

CList* CHostEngine::FindList(_ALst const* handle)
{
    _ALst* const found = m_lists.Find(handle);
    return found ? &found->model : nullptr;
}

bool CHostEngine::FreeList(_ALst const* handle)
{
    return m_lists.Free(handle);
}

PIZString CHostEngine::NewZString(std::u16string text)
{
    // A new string starts with one reference, which belongs to the caller.
    return m_zstrings.Make(_PIZStr{std::move(text), 1});
}

_PIZStr* CHostEngine::FindZString(PIZString handle)
{
    return m_zstrings.Find(handle);
}

bool CHostEngine::ReleaseZString(PIZString handle)
{
    _PIZStr* const found = m_zstrings.Find(handle);
    if (found == nullptr)
        return false;
    // At two references a release leaves one and the string stays; the next release reaches 0 and
    // frees it. Both answer true, and false means only that the handle was not live.
    if (--found->references <= 0)
        m_zstrings.Free(handle);
    return true;
}

char* CHostEngine::NewBuffer(std::size_t size)
{
    // The spare byte gives even a buffer of size 0 an address of its own, which the map needs as
    // its key. Shrinking a vector keeps its storage, so the address taken before the resize stays
    // valid, while BufferSize answers the size asked for.
    auto bytes = std::make_unique<std::vector<char>>(size + 1, '\0');
    char* const buffer = bytes->data();
    bytes->resize(size);
    m_buffers.emplace(buffer, std::move(bytes));
    return buffer;
}

bool CHostEngine::DisposeBuffer(char const* buffer)
{
    return m_buffers.erase(buffer) > 0;
}

std::size_t CHostEngine::BufferSize(char const* buffer) const
{
    auto const found = m_buffers.find(buffer);
    return found == m_buffers.end() ? 0 : found->second->size();
}

void CHostEngine::RegisterExecutor(PIFourCC event, Executor executor)
{
    m_executors[event] = std::move(executor);
}

CHostEngine::Executor CHostEngine::FindExecutor(PIFourCC event) const
{
    auto const found = m_executors.find(event);
    // A copy is answered, so a caller can keep the executor and wrap it in a replacement
    // registered for the same event.
    return found == m_executors.end() ? Executor() : found->second;
}

void CHostEngine::RegisterAnswerer(PIFourCC cls, Answerer answerer)
{
    m_answerers[cls] = std::move(answerer);
}

PIResult CHostEngine::Play(PIFourCC event, CDescriptor const* descriptor, int32_t options, std::optional<CDescriptor>* result)
{
    // The copy keeps the played descriptor unchanged for the record and the context, even if the
    // executor changes or frees the one passed in.
    CDescriptor const played = descriptor ? *descriptor : CDescriptor{};
    auto const found = m_executors.find(event);
    if (found == m_executors.end())
    {
        // An event without an executor is still recorded as a play, but no notifier hears it.
        m_plays.push_back(PlayRecord{event, played.ToText(), options, kPIEventNotAvailable});
        return kPIEventNotAvailable;
    }

    // Copied: an executor may register others while it runs.
    Executor const executor = found->second;
    CPlayContext context(*this, event, played, options);
    // Decided before the executor runs, so only plays started at depth 0 become steps. Events an
    // executor plays itself run at depth 1 or more and are left out.
    bool const recordsAStep = m_recording && m_playDepth == 0;
    ++m_playDepth;
    PIResult code = kPINoError;
    try
    {
        code = executor(context);
    }
    catch (std::bad_alloc const&)
    {
        // Executors change a copy of the document and keep it only when they succeed, so a step
        // that runs out of memory leaves the document as it was and the editor goes on.
        code = ReportOutOfMemory();
    }
    catch (std::length_error const&)
    {
        // A container asked for more than it can ever hold: an allocation that failed as well.
        code = ReportOutOfMemory();
    }
    // The depth has to be back at the caller's level before Notify compares it with the notifiers'
    // own.
    --m_playDepth;
    // The record is added after the executor returns, so events played inside it stand before it
    // in m_plays. A failed play is recorded too, but reaches neither the notifiers nor the
    // caller's result.
    m_plays.push_back(PlayRecord{event, played.ToText(), options, code});
    if (code != kPINoError)
        return code;
    // This must come before Notify: a notifier may play further events, and m_plays.back() would
    // then be another play's record.
    if (recordsAStep)
        m_recorded.push_back(m_plays.back());

    Notify(event, context.NotifiedDescriptor(), options);
    if (result != nullptr)
        *result = context.Result();
    return kPINoError;
}

void CHostEngine::Notify(PIFourCC event, CDescriptor const& descriptor, int32_t options, bool toAll)
{
    for (CNotifierList::Entry const& entry : m_notifiers.Matching(event, toAll))
    {
        // An earlier notifier in the list may have unregistered this one, so it is checked again
        // just before its call. The depth must match exactly: an event played from inside an
        // executor at depth 1 reaches notifiers of depth 1, not those of depth 0.
        if (!m_notifiers.IsRegistered(entry.id) || entry.notifier == nullptr || entry.depth != m_playDepth)
            continue;
        // Each notifier gets its own copy, which stays the editor's.
        _ADsc* const handle = NewDescriptor(descriptor);
        entry.notifier(event, handle, options, entry.data);
        // The handle lives only for the call. If the notifier has freed it already, this finds
        // nothing and does no harm.
        FreeDescriptor(handle);
    }
}

PIResult CHostEngine::Get(CReference const& reference, CDescriptor& result)
{
    if (reference.IsEmpty())
        return kPIReferenceNotFound;
    PIFourCC property = 0;
    CReference object = reference;
    // A property part of class 'Prpr' reads that property of its container; a property part of any
    // other class (the background layer, 'Bckg' of 'BckL') names an object of that class itself.
    if (reference.First().form == kPIFormProperty && reference.First().desiredClass == kPIClassProperty)
    {
        // A 'Prpr' part followed by a document part asks the document's answerer and keeps one
        // property. A 'Prpr' part alone has an empty container, so the lines below point it at the
        // application.
        property = reference.First().property;
        object = reference.Container();
    }
    if (object.IsEmpty())
        object.Append(CReference::Part::Enumerated(kPIClassApplication, kPIEnumOrdinal, kPIEnumTarget));

    auto const found = m_answerers.find(object.First().desiredClass);
    if (found == m_answerers.end())
        return kPIReferenceNotFound;
    CDescriptor properties;
    // The answerer fills a local descriptor, so a failure leaves the caller's result untouched.
    if (PIResult code = found->second(object, properties))
        return code;
    if (property == 0)
    {
        result = std::move(properties);
        return kPINoError;
    }
    // An object without the property answers an empty descriptor, so that a reader can tell a
    // missing value from a failing editor.
    CValue const* value = properties.Find(property);
    result.Clear();
    if (value != nullptr)
        result.Put(property, *value);
    return kPINoError;
}

PIResult CHostEngine::SuspendHistory(CReference const& document, PIHistoryWorkProc work, void* data, std::string const& name)
{
    if (work == nullptr)
        return kPIParameterMissing;
    if (document.IsEmpty() || document.First().desiredClass != kPIClassDocument)
        return kPIReferenceNotFound;
    auto const answerer = m_answerers.find(kPIClassDocument);
    CDescriptor properties;
    if (answerer != m_answerers.end())
    {
        if (PIResult code = answerer->second(document, properties))
            return code;
    }

    // The document is passed on by its ID rather than by reference. Without an answerer or a
    // 'DocI' property the ID is 0, which stands for the editor's own list.
    CValue const* found = properties.Find('DocI');
    return RunSuspended(found != nullptr ? found->GetInteger() : 0, work, data, name);
}

void CHostEngine::Announce(PIFourCC event, CDescriptor const& descriptor)
{
    Notify(event, descriptor, kPIDialogSilent);
}

PIResult CHostEngine::PlayNested(std::function<PIResult()> const& work)
{
    // The destructor lowers the depth on every way out, including an exception thrown by the work.
    struct Deeper
    {
        int& depth;
        ~Deeper() { --depth; }
    } const deeper{++m_playDepth};
    return work();
}

void CHostEngine::StartRecording()
{
    m_recording = true;
    m_recorded.clear();
}

std::vector<CHostEngine::PlayRecord> CHostEngine::StopRecording()
{
    m_recording = false;
    // Moves the steps out and leaves the list empty.
    return std::exchange(m_recorded, {});
}

void CHostEngine::RunIdle()
{
    // Work asked for while this runs waits for the idle call after it.
    for (std::function<void()> const& work : std::exchange(m_atNextIdle, {}))
        work();
    NotifyIdle();
}

void CHostEngine::NotifyIdle()
{
    PIFourCC const idle = m_stringIds.Add("idle");
    Notify(idle, CDescriptor{}, kPIDialogSilent, false);
}

SPPlugin* CHostEngine::AddPlugin(std::string name, std::string path)
{
    m_plugins.push_back(std::make_unique<SPPlugin>(SPPlugin{std::move(name), std::move(path)}));
    // Each plug-in is allocated on its own, so the raw pointers in m_pluginList stay valid when
    // m_plugins grows.
    m_pluginList.plugins.push_back(m_plugins.back().get());
    return m_plugins.back().get();
}

SPPluginListIterator* CHostEngine::NewPluginIterator(SPPluginList* list)
{
    return m_pluginIterators.Make(SPPluginListIterator{list, 0});
}

bool CHostEngine::DeletePluginIterator(SPPluginListIterator* iterator)
{
    return m_pluginIterators.Free(iterator);
}

bool CHostEngine::IsPlugin(SPPlugin const* plugin) const
{
    // Only addresses are compared and the pointer is never followed, so any value may be asked
    // about.
    for (auto const& p : m_plugins)
        if (p.get() == plugin)
            return true;
    return false;
}

bool CHostEngine::UseSettingsFolder(std::string const& folder)
{
    m_settingsFolder = folder;
    // What was known about the former folder's file does not hold for this one.
    m_settingsOnDisk.reset();
    std::string const path = CRegistryFile::PathIn(folder);
    CRegistryFile::Entries entries;
    CRegistryFile::ELoad const loaded = CRegistryFile::Read(path, entries);
    if (loaded == CRegistryFile::ELoad::eUnreadable)
    {
        std::fputs("Host: the settings file cannot be read; it is left as it is\n", stderr);
        return false;
    }
    if (loaded == CRegistryFile::ELoad::eCorrupt)
    {
        std::string const aside = CRegistryFile::KeepAside(path);
        if (aside.empty())
            std::fputs("Host: the settings file is not a registry file, and it could not be kept aside\n", stderr);
        else
            std::fprintf(stderr, "Host: the settings file is not a registry file; it is kept aside as %s\n", aside.c_str());
        return false;
    }
    // Encoded before the loop below moves the descriptors out of entries. Encoding them again,
    // rather than keeping the file's raw bytes, gives SaveRegistry a like-for-like comparison.
    m_settingsOnDisk = CRegistryFile::Encode(entries);
    for (auto& [key, descriptor] : entries)
        m_registry.Register(key, std::move(descriptor), true);
    return true;
}

PIResult CHostEngine::SaveRegistry()
{
    if (m_settingsFolder.empty())
        return kPINoError;
    std::vector<char> bytes = CRegistryFile::Encode(m_registry.PersistentEntries());
    if (m_settingsOnDisk && *m_settingsOnDisk == bytes)
        return kPINoError;
    std::string error;
    if (CRegistryFile::SaveEncoded(CRegistryFile::PathIn(m_settingsFolder), bytes, error))
    {
        m_settingsOnDisk = std::move(bytes);
        m_settingsUnsaved = false;
        return kPINoError;
    }
    // After a failed write the file's content is no longer known, so the next save must try again
    // even with the same bytes.
    m_settingsOnDisk.reset();
    if (!m_settingsUnsaved)
        std::fprintf(stderr, "Host: the settings cannot be stored in the folder %s (%s); they are kept until the editor quits\n",
                     m_settingsFolder.c_str(), error.c_str());
    m_settingsUnsaved = true;
    return -36;
}

} // namespace Host
