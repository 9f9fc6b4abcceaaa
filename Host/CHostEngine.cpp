/*
 * Runs the one editor engine that the plug-in suites reach through Current(). It hands out suite
 * tables by name and version, owns the objects behind the plug-ins' handles, plays events and
 * answers property queries. A played event goes to its registered executor, and on success the
 * notifiers hear of it; a query goes to the answerer of the object's class. Suite acquisitions and
 * releases pass through the fault list first, so a planned error can replace the normal answer.
 * Construction order matters, since later steps build on earlier ones.
 */
#include "Host/CHostEngine.h"

#include "Host/CADMModel.h"
#include "Host/CActionControlSuite.h"
#include "Host/CBasicSuite.h"
#include "Host/CChannelPorts.h"
#include "Host/CDescriptorSuite.h"
#include "Host/CEditorSuites.h"
#include "Host/CDocumentEvents.h"
#include "Host/CLayerEvents.h"
#include "Host/CHostApplication.h"
#include "Host/CHostDocuments.h"
#include "Host/CListSuite.h"
#include "Host/CMemorySuites.h"
#include "Host/CReferenceSuite.h"
#include "Host/CRegistryFile.h"
#include "Host/CRegistrySuite.h"
#include "Host/CSPSuites.h"
#include "Host/CZStringSuite.h"
#include "Platform/Photoshop/ADMSuiteIds.h"
#include "Platform/Photoshop/PIActionDescriptor.h"
#include "Platform/Photoshop/PIActionList.h"
#include "Platform/Photoshop/PIActionReference.h"
#include "Platform/Photoshop/PIAliasSuite.h"
#include "Platform/Photoshop/PIBufferSuite.h"
#include "Platform/Photoshop/PIChannelPorts.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/Photoshop/PIColorSpace.h"
#include "Platform/Photoshop/PIDescriptorRegistry.h"
#include "Platform/Photoshop/PIHandleSuite.h"
#include "Platform/Photoshop/PIMinorSuites.h"
#include "Platform/Photoshop/PIPropertySuite.h"
#include "Platform/Photoshop/PIUIHooks.h"
#include "Platform/Photoshop/PIZString.h"
#include "Platform/Photoshop/SPSuites.h"

#include <cstdio>
#include <cstdlib>

namespace Host
{

CHostEngine* CHostEngine::s_current = nullptr;

namespace
{

// Served for the dialog manager's suites until their stand-in registers its tables: every slot is
// null, so the suites can be acquired and released but not called.
void const* const kDialogManagerPlaceholder[128] = {};

} // namespace

// A second engine aborts the program, because the suites' plain functions find their engine
// through the single static pointer.
CHostEngine::CHostEngine()
{
    if (s_current != nullptr)
    {
        std::fputs("Host: only one editor engine may exist at a time\n", stderr);
        std::abort();
    }
    // Set before anything else is built, so that code run during construction can already call
    // Current().
    s_current = this;
    m_channelPorts = std::make_unique<CChannelPorts>();
    // Must come before the model registers its suites: a later registration replaces an earlier
    // one, so in the other order the null placeholders would overwrite the real tables.
    AddStandardSuites();
    m_adm = std::make_unique<CADMModel>();
    m_adm->RegisterSuites(*this);
    m_application = std::make_unique<CHostApplication>();
    m_documents = std::make_unique<CHostDocuments>();
    // The lambdas look up the members when they are called, so they use whatever m_application and
    // m_documents hold at that time.
    RegisterAnswerer(kPIClassApplication, [this](CReference const& object, CDescriptor& properties) {
        return m_application->Answer(object, *m_documents, properties);
    });
    RegisterAnswerer(kPIClassDocument, [this](CReference const& object, CDescriptor& properties) {
        return m_documents->Answer(object, properties);
    });
    CDocumentEvents::Register(*this);
    CLayerEvents::Register(*this);
}

CHostEngine::~CHostEngine()
{
    // The plug-ins' dialog objects hear of their dialogs' end while the engine still serves them.
    m_adm->DestroyAll();
    // The members are destroyed after this body, when Exists() is already false and a call to
    // Current() would abort.
    s_current = nullptr;
}

// Aborts when there is no engine, as a reference cannot be null. Code that may run outside an
// engine's life has to ask Exists() first.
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

void CHostEngine::AddStandardSuites()
{
    RegisterSuite(kSPBasicSuite, kSPBasicSuiteVersion, CBasicSuite::Table());
    RegisterSuite(kSPAccessSuite, kSPAccessSuiteVersion, CSPSuites::Access());
    RegisterSuite(kSPAdaptersSuite, kSPAdaptersSuiteVersion, CSPSuites::Adapters());
    RegisterSuite(kSPFilesSuite, kSPFilesSuiteVersion, CSPSuites::Files());
    RegisterSuite(kSPPluginsSuite, kSPPluginsSuiteVersion, CSPSuites::Plugins());
    RegisterSuite(kSPRuntimeSuite, kSPRuntimeSuiteVersion, CSPSuites::Runtime());
    RegisterSuite(kPIActionReferenceSuite, kPIActionReferenceSuiteVersion, CReferenceSuite::Table());
    RegisterSuite(kPIActionDescriptorSuite, kPIActionDescriptorSuiteVersion, CDescriptorSuite::Table());
    RegisterSuite(kPIActionListSuite, kPIActionListSuiteVersion, CListSuite::Table());
    RegisterSuite(kPIActionControlSuite, kPIActionControlSuiteVersion, CActionControlSuite::Table());
    RegisterSuite(kPIBufferSuite, kPIBufferSuiteVersion, CMemorySuites::Buffer());
    RegisterSuite(kPIHandleSuite, kPIHandleSuiteVersion, CMemorySuites::Handle());
    RegisterSuite(kPIChannelPortsSuite, kPIChannelPortsSuiteVersion, CEditorSuites::ChannelPorts());
    RegisterSuite(kPIColorSpaceSuite, kPIColorSpaceSuiteVersion, CEditorSuites::ColorSpace());
    RegisterSuite(kPIPatternsSuite, kPIPatternsSuiteVersion, CEditorSuites::Patterns());
    RegisterSuite(kPIAliasSuite, kPIAliasSuiteVersion, CEditorSuites::Alias());
    RegisterSuite(kPIUIHooksSuite, kPIUIHooksSuiteVersion, CEditorSuites::UIHooks());
    RegisterSuite(kPIGetPathSuite, kPIGetPathSuiteVersion, CEditorSuites::GetPath());
    RegisterSuite(kPIDescriptorRegistrySuite, kPIDescriptorRegistrySuiteVersion, CRegistrySuite::Table());
    RegisterSuite(kPIZStringSuite, kPIZStringSuiteVersion, CZStringSuite::Table());
    RegisterSuite(kPIPropertySuite, kPIPropertySuiteVersion, CEditorSuites::Property());

    // The dialog suite is listed under two versions. Suites are keyed by name and version
    // together, so each version needs its own entry.
    std::pair<char const*, int32_t> const dialogManagerSuites[] = {
        {kADMBasicSuite, kADMBasicSuiteVersion},
        {kADMDialogSuite, kADMDialogSuiteVersion},
        {kADMDialogSuite, kADMDialogSuiteIconVersion},
        {kADMDialogGroupSuite, kADMDialogGroupSuiteVersion},
        {kADMDrawerSuite, kADMDrawerSuiteVersion},
        {kADMEntrySuite, kADMEntrySuiteVersion},
        {kADMHierarchyListSuite, kADMHierarchyListSuiteVersion},
        {kADMHostSuite, kADMHostSuiteVersion},
        {kADMMacHostSuite, kADMMacHostSuiteVersion},
        {kADMIconSuite, kADMIconSuiteVersion},
        {kADMImageSuite, kADMImageSuiteVersion},
        {kADMItemSuite, kADMItemSuiteVersion},
        {kADMListSuite, kADMListSuiteVersion},
        {kADMListEntrySuite, kADMListEntrySuiteVersion},
        {kADMNotifierSuite, kADMNotifierSuiteVersion},
        {kADMTrackerSuite, kADMTrackerSuiteVersion},
    };
    for (auto const& [name, version] : dialogManagerSuites)
        RegisterSuite(name, version, kDialogManagerPlaceholder);
}

SPBasicSuite* CHostEngine::BasicSuite()
{
    return CBasicSuite::Table();
}

// Keeps the pointer and not a copy, so the table must outlive its registration. The same name and
// version again replaces the table.
void CHostEngine::RegisterSuite(std::string const& name, int32_t version, void const* table)
{
    m_suites[{name, version}] = table;
}

// The version must match exactly; a suite registered under another version is not offered instead.
void const* CHostEngine::FindSuite(std::string const& name, int32_t version) const
{
    auto const found = m_suites.find({name, version});
    return found == m_suites.end() ? nullptr : found->second;
}

// *suite is cleared before anything can fail, so a caller never keeps an old pointer after an
// error. A planned fault is answered before the lookup, and so also hides a missing suite.
PIResult CHostEngine::AcquireSuite(char const* name, int32_t version, void const** suite)
{
    if (name == nullptr || suite == nullptr)
        return kSPBadParameterError;
    *suite = nullptr;
    PIResult result = m_faults.Enter(std::string("Acquire:") + name);
    if (result == kPINoError)
    {
        *suite = FindSuite(name, version);
        if (*suite == nullptr)
            result = kSPSuiteNotFoundError;
    }
    // Failed attempts are recorded with their error too; only calls with a null argument leave no
    // record.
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
    // Counted by name alone, so releases of different versions add up. Faulted releases and those
    // of unknown suites are not counted.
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
    // The prefix must stay the same as in AcquireSuite, which asks for faults under "Acquire:" and
    // the suite name.
    m_faults.Fail("Acquire:" + suiteName, code);
}

_ADsc* CHostEngine::NewDescriptor(CDescriptor descriptor)
{
    return m_descriptors.Make(_ADsc{std::move(descriptor)});
}

// Gives the stored model itself, not a copy, so changes made through the pointer are seen by later
// users of the handle. An unknown handle gives null.
CDescriptor* CHostEngine::FindDescriptor(_ADsc const* handle)
{
    _ADsc* const found = m_descriptors.Find(handle);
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

// The string starts with one reference, which belongs to the caller and is given back through
// ReleaseZString.
PIZString CHostEngine::NewZString(std::u16string text)
{
    return m_zstrings.Make(_PIZStr{std::move(text), 1});
}

_PIZStr* CHostEngine::FindZString(PIZString handle)
{
    return m_zstrings.Find(handle);
}

// Frees the string when its last reference goes: with two references the first release leaves one
// and the second frees it. False means the handle was not found.
bool CHostEngine::ReleaseZString(PIZString handle)
{
    _PIZStr* const found = m_zstrings.Find(handle);
    if (found == nullptr)
        return false;
    if (--found->references <= 0)
        m_zstrings.Free(handle);
    return true;
}

char* CHostEngine::NewBuffer(std::size_t size)
{
    // One byte more than asked is allocated, so that even a buffer of size 0 has a real address to
    // serve as its key. Shrinking a vector does not move its storage, so the pointer taken before
    // the resize stays valid, and the recorded size is the one asked for.
    auto bytes = std::make_unique<std::vector<char>>(size + 1, '\0');
    char* const buffer = bytes->data();
    bytes->resize(size);
    m_buffers.emplace(buffer, std::move(bytes));
    return buffer;
}

bool CHostEngine::DisposeBuffer(char const* buffer)
{
    // Erasing the entry frees the bytes with it. An address that is not a current buffer,
    // including one already disposed of, gives false.
    return m_buffers.erase(buffer) > 0;
}

// 0 stands for an unknown address as well as for an empty buffer.
std::size_t CHostEngine::BufferSize(char const* buffer) const
{
    auto const found = m_buffers.find(buffer);
    return found == m_buffers.end() ? 0 : found->second->size();
}

void CHostEngine::RegisterExecutor(PIFourCC event, Executor executor)
{
    m_executors[event] = std::move(executor);
}

// Returns a copy, so a later registration for the event does not change what the caller holds.
// Without an executor it is a default-constructed one.
CHostEngine::Executor CHostEngine::FindExecutor(PIFourCC event) const
{
    auto const found = m_executors.find(event);
    return found == m_executors.end() ? Executor() : found->second;
}

void CHostEngine::RegisterAnswerer(PIFourCC cls, Answerer answerer)
{
    m_answerers[cls] = std::move(answerer);
}

// Every play is recorded with its code, also when no executor exists. Notifiers run and result is
// written only after success, so on failure the caller's result stays untouched.
PIResult CHostEngine::Play(PIFourCC event, CDescriptor const* descriptor, int32_t options, std::optional<CDescriptor>* result)
{
    // A missing descriptor is played as an empty one, so executors and the record need no null
    // case.
    CDescriptor const played = descriptor ? *descriptor : CDescriptor{};
    auto const found = m_executors.find(event);
    if (found == m_executors.end())
    {
        m_plays.push_back(PlayRecord{event, played.ToText(), options, kPIEventNotAvailable});
        return kPIEventNotAvailable;
    }

    // Copied: an executor may register others while it runs.
    Executor const executor = found->second;
    CPlayContext context(*this, event, played, options);
    // Executors may play further events, so the depth is a count and not a flag.
    ++m_playDepth;
    PIResult const code = executor(context);
    --m_playDepth;
    // Recorded after the executor returns, so events played inside it stand before the outer event
    // in the list.
    m_plays.push_back(PlayRecord{event, played.ToText(), options, code});
    if (code != kPINoError)
        return code;

    Notify(event, context.NotifiedDescriptor(), options);
    if (result != nullptr)
        *result = context.Result();
    return kPINoError;
}

void CHostEngine::Notify(PIFourCC event, CDescriptor const& descriptor, int32_t options)
{
    for (CNotifierList::Entry const& entry : m_notifiers.Matching(event))
    {
        // Checked again for each entry, because a notifier called earlier in this loop may have
        // unregistered a later one.
        if (!m_notifiers.IsRegistered(entry.id) || entry.notifier == nullptr)
            continue;
        // Each notifier gets its own copy, which stays the editor's.
        _ADsc* const handle = NewDescriptor(descriptor);
        entry.notifier(event, handle, options, entry.data);
        // The handle ends with the call, so a notifier that needs the values later must copy them.
        FreeDescriptor(handle);
    }
}

// Splits the reference into an object and, optionally, one property of it, lets the answerer of
// the object's class fill in all properties, then returns either the whole set or the one asked
// for.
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
        property = reference.First().property;
        object = reference.Container();
    }
    // A property part with no container means the application, so a lone 'Prpr' part reads a
    // property of the application.
    if (object.IsEmpty())
        object.Append(CReference::Part::Enumerated(kPIClassApplication, kPIEnumOrdinal, kPIEnumTarget));

    auto const found = m_answerers.find(object.First().desiredClass);
    if (found == m_answerers.end())
        return kPIReferenceNotFound;
    CDescriptor properties;
    // On an error result is left as it was; it is changed only once the object has answered.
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

// Runs work between the beginning and end of a history suspension and returns its code. The
// reference must name a document; a null work or an unknown document is refused before anything is
// suspended.
PIResult CHostEngine::SuspendHistory(CReference const& document, PIHistoryWorkProc work, void* data, std::string const& name)
{
    if (work == nullptr)
        return kPIParameterMissing;
    if (document.IsEmpty() || document.First().desiredClass != kPIClassDocument)
        return kPIReferenceNotFound;
    // The answerer turns any form of document reference into properties, from which the id is
    // taken; its error ends the call before work runs.
    auto const answerer = m_answerers.find(kPIClassDocument);
    CDescriptor properties;
    if (answerer != m_answerers.end())
    {
        if (PIResult code = answerer->second(document, properties))
            return code;
    }

    // The step goes into the referenced document's History; the document is found again after the
    // work, which may have opened or closed documents.
    CValue const* found = properties.Find('DocI');
    int32_t const id = found != nullptr ? found->GetInteger() : 0;
    // Looks the history up afresh on each call, since a pointer kept across work could belong to a
    // closed document. Id 0, when the document gave no id, stands for the engine's own history.
    auto const historyOf = [this, id]() -> CHistory* {
        if (id == 0)
            return &m_history;
        CHostDocument* owner = m_documents->Find(id);
        return owner != nullptr ? &owner->history : nullptr;
    };
    CHistory* const begun = historyOf();
    if (begun == nullptr)
        return kPIReferenceNotFound;
    begun->BeginSuspension();
    PIResult const result = work(data);
    // If work closed the document, its history went with it and there is no suspension left to
    // end.
    if (CHistory* history = historyOf())
    {
        CHostDocument* owner = id != 0 ? m_documents->Find(id) : nullptr;
        history->EndSuspension(name, result == kPINoError, owner != nullptr ? CDocumentEvents::ContentOf(*owner) : nullptr);
    }
    return result;
}

// The active document is only given as const, so it is found again by its id for a history that
// can be changed. With no document open the engine's own history is used.
CHistory& CHostEngine::History()
{
    CHostDocument const* active = m_documents->Active();
    CHostDocument* document = active != nullptr ? m_documents->Find(active->id) : nullptr;
    return document != nullptr ? document->history : m_history;
}

// Idle is sent to the notifiers directly, not through Play, so it needs no executor and leaves no
// play record.
void CHostEngine::RunIdle()
{
    PIFourCC const idle = m_stringIds.Add("idle");
    Notify(idle, CDescriptor{}, kPIDialogSilent);
}

SPPlugin* CHostEngine::AddPlugin(std::string name, std::string path)
{
    // Plug-ins are held by pointer, so their addresses stay the same while m_plugins grows. The
    // plug-in list and callers keep these raw addresses, and m_plugins owns the objects.
    m_plugins.push_back(std::make_unique<SPPlugin>(SPPlugin{std::move(name), std::move(path)}));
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

// Compares addresses without reading through the pointer, so a stale or foreign one can be tested
// too.
bool CHostEngine::IsPlugin(SPPlugin const* plugin) const
{
    for (auto const& p : m_plugins)
        if (p.get() == plugin)
            return true;
    return false;
}

// Remembers the folder for SaveRegistry, then loads its registry file. False means the file was
// unreadable or corrupt, and then no entries are registered.
bool CHostEngine::UseSettingsFolder(std::string const& folder)
{
    m_settingsFolder = folder;
    std::string const path = CRegistryFile::PathIn(folder);
    CRegistryFile::Entries entries;
    CRegistryFile::ELoad const loaded = CRegistryFile::Read(path, entries);
    if (loaded == CRegistryFile::ELoad::eUnreadable)
    {
        std::fputs("Host: the settings file cannot be read; it is left as it is\n", stderr);
        return false;
    }
    // A corrupt file is kept aside under another name, so its content is still there for the user
    // to look at.
    if (loaded == CRegistryFile::ELoad::eCorrupt)
    {
        std::string const aside = CRegistryFile::KeepAside(path);
        if (aside.empty())
            std::fputs("Host: the settings file is not a registry file, and it could not be kept aside\n", stderr);
        else
            std::fprintf(stderr, "Host: the settings file is not a registry file; it is kept aside as %s\n", aside.c_str());
        return false;
    }
    for (auto& [key, descriptor] : entries)
        m_registry.Register(key, std::move(descriptor), true);
    return true;
}

// Without a settings folder there is nowhere to write, which counts as success. Only the entries
// the registry reports as persistent are saved, and a failed save answers -36.
PIResult CHostEngine::SaveRegistry()
{
    if (m_settingsFolder.empty())
        return kPINoError;
    return CRegistryFile::Save(CRegistryFile::PathIn(m_settingsFolder), m_registry.PersistentEntries()) ? kPINoError : -36;
}

} // namespace Host
