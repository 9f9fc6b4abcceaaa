#pragma once

#include "Host/Engine/CDescriptorRegistry.h"
#include "Host/Engine/CFaultPlan.h"
#include "Host/Engine/CLiveObjects.h"
#include "Host/Engine/CMemoryHandles.h"
#include "Host/Engine/CNotifierList.h"
#include "Host/Engine/CPlayContext.h"
#include "Host/Engine/CStringIdTable.h"
#include "Host/Engine/HostObjects.h"
#include "Platform/Photoshop/PIActionControl.h"
#include "Platform/Photoshop/PIResults.h"
#include "Platform/Photoshop/SPBasic.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Host
{

class CADMModel;
class CChannelPorts;
class CHistory;
class CHostApplication;
class CHostDocuments;

// The stand-in editor's engine: every suite of the plug-in interface, the descriptor model behind
// them, played events, notifiers, History, object properties, and the test API that makes chosen
// calls fail. Suites are C tables without a context, so they reach the engine through Current():
// one engine exists at a time, and tests make a fresh editor for each case.
//
// The engine knows the suite tables, the dialog manager, the documents and the channel ports only
// by name: the editor that derives from it (CHostEditor) owns them, registers the tables and hands
// them out through the virtual calls below.
class CHostEngine
{
public:
    // Runs a played event against the model; 0 or an editor code.
    using Executor = std::function<PIResult(CPlayContext&)>;
    // Fills the properties of the object the reference names (its first part is the object's).
    using Answerer = std::function<PIResult(CReference const& object, CDescriptor& properties)>;

    struct Acquisition
    {
        std::string name;
        int32_t version;
        PIResult result;
    };

    struct PlayRecord
    {
        PIFourCC event;
        std::string descriptor; // canonical text of the played descriptor
        int32_t options;
        PIResult result;
    };

    virtual ~CHostEngine();
    CHostEngine(CHostEngine const&) = delete;
    CHostEngine& operator=(CHostEngine const&) = delete;

    static CHostEngine& Current();
    static bool Exists();

    // The basic suite handed to plug-ins.
    virtual SPBasicSuite* BasicSuite() = 0;
    // Adds or replaces the table served for the suite (later stand-ins plug in their own tables).
    void RegisterSuite(std::string const& name, int32_t version, void const* table);
    void const* FindSuite(std::string const& name, int32_t version) const;
    PIResult AcquireSuite(char const* name, int32_t version, void const** suite);
    PIResult ReleaseSuite(char const* name, int32_t version);
    std::vector<Acquisition> const& Acquisitions() const { return m_acquisitions; }
    int ReleaseCount(std::string const& name) const;

    // Planned failures (see CFaultPlan for the call names).
    CFaultPlan& Faults() { return m_faults; }
    void FailCall(std::string const& call, PIResult code, int times = 1, int skip = 0);
    void FailAcquire(std::string const& suiteName, PIResult code = kSPSuiteNotFoundError);
    // Counts a suite call and answers its planned failure, or 0.
    PIResult Enter(std::string_view call) { return m_faults.Enter(call); }
    int CallCount(std::string_view call) const { return m_faults.CallCount(call); }

    // Objects handed out through the suites. The Find calls answer null for what is not live.
    _ADsc* NewDescriptor(CDescriptor descriptor = {});
    CDescriptor* FindDescriptor(_ADsc const* handle);
    bool FreeDescriptor(_ADsc const* handle);
    std::size_t DescriptorCount() const { return m_descriptors.Count(); }

    _ARef* NewReference(CReference reference = {});
    CReference* FindReference(_ARef const* handle);
    bool FreeReference(_ARef const* handle);
    std::size_t ReferenceCount() const { return m_references.Count(); }

    _ALst* NewList(CList list = {});
    CList* FindList(_ALst const* handle);
    bool FreeList(_ALst const* handle);
    std::size_t ListCount() const { return m_lists.Count(); }

    PIZString NewZString(std::u16string text);
    _PIZStr* FindZString(PIZString handle);
    // Takes one reference away; the string goes with its last.
    bool ReleaseZString(PIZString handle);
    std::size_t ZStringCount() const { return m_zstrings.Count(); }

    CMemoryHandles& Handles() { return m_handles; }

    char* NewBuffer(std::size_t size);
    bool DisposeBuffer(char const* buffer);
    std::size_t BufferSize(char const* buffer) const;
    std::size_t BufferCount() const { return m_buffers.size(); }

    // Events and objects.
    void RegisterExecutor(PIFourCC event, Executor executor);
    // The executor registered for the event; empty when there is none.
    Executor FindExecutor(PIFourCC event) const;
    void RegisterAnswerer(PIFourCC cls, Answerer answerer);

    // Runs the event's executor, then calls every notifier registered for the event or for 'All '
    // with the notified descriptor. No executor: -25920. An executor that runs out of memory
    // answers -108 (the text of CDocumentEvents::LastError says so). result receives the executor's result.
    PIResult Play(PIFourCC event, CDescriptor const* descriptor, int32_t options, std::optional<CDescriptor>* result = nullptr);
    // The properties of the referenced object; with a 'Prpr' property part first, only that property
    // of the object its container names (nothing when the object has none). The answerer of the
    // object's class is asked; none: -25922.
    PIResult Get(CReference const& reference, CDescriptor& result);
    // Runs the work once inside a History suspension named `name`; answers the work's result.
    PIResult SuspendHistory(CReference const& document, PIHistoryWorkProc work, void* data, std::string const& name);
    // A new state of the active document's History list (the editor's own without a document).
    virtual void AddHistoryState(std::string name) = 0;
    // The editor's idle call from its loop: the work asked for the next idle call, then the
    // notifiers of the "idle" event.
    void RunIdle();
    // The idle notifiers alone, as the editor calls them while a modal window runs: work waiting
    // for the loop's idle call waits on.
    void NotifyIdle();
    // Work the editor does at its next idle call from the loop (a script it was asked to open).
    void RunAtNextIdle(std::function<void()> work) { m_atNextIdle.push_back(std::move(work)); }
    bool IsPlaying() const { return m_playDepth > 0; }
    // The notifiers hear the event as after a play of it, though nothing was performed: for
    // notifications of what the editor's model cannot do (a batch, for one).
    void Announce(PIFourCC event, CDescriptor const& descriptor);
    // 0 outside any play; one more inside each play's executor.
    int PlayDepth() const { return m_playDepth; }
    // Runs the work one play depth deeper, as the editor runs a script: what it plays is heard by
    // the notifiers registered at that depth, not by those of the caller's. Answers the work's result.
    PIResult PlayNested(std::function<PIResult()> const& work);
    // The Actions palette's recording: while it runs, every play of the user's own depth that
    // answers 0 becomes a step of the action (a plug-in's "Do It" that answers -128 records none).
    void StartRecording();
    // Ends the recording and answers its steps.
    std::vector<PlayRecord> StopRecording();
    bool IsRecording() const { return m_recording; }
    std::vector<PlayRecord> const& Plays() const { return m_plays; }

    CNotifierList& Notifiers() { return m_notifiers; }
    CStringIdTable& StringIds() { return m_stringIds; }
    // The active document's History palette; without a document, the editor's own list.
    virtual CHistory& History() = 0;
    CDescriptorRegistry& Registry() { return m_registry; }

    // The plug-ins the editor knows.
    SPPlugin* AddPlugin(std::string name, std::string path);
    SPPluginList* PluginList() { return &m_pluginList; }
    SPPluginListIterator* NewPluginIterator(SPPluginList* list);
    bool DeletePluginIterator(SPPluginListIterator* iterator);
    bool IsPlugin(SPPlugin const* plugin) const;
    SPPluginListIterator* FindPluginIterator(SPPluginListIterator* iterator) { return m_pluginIterators.Find(iterator); }

    // The dialog manager: its dialogs, items and test API.
    virtual CADMModel& ADM() = 0;

    // The application object and the open documents, which answer 'capp' and 'Dcmn'.
    virtual CHostApplication& Application() = 0;
    virtual CHostDocuments& Documents() = 0;

    // The channel ports handed to filters (the channel-ports suite and the filter record read them).
    virtual CChannelPorts& ChannelPorts() = 0;

    // Keeps the registry's persistent entries in the folder's settings file: loads the file
    // (a file that is not a whole registry file is moved aside to "<file>.bad" and nothing is
    // loaded), then saves there after every change of a persistent entry. False when the file
    // could not be read.
    bool UseSettingsFolder(std::string const& folder);
    std::string const& SettingsFolder() const { return m_settingsFolder; }
    // 0 without a settings folder or when the file was written; -36 (I/O error) otherwise. The
    // entries stay for the session either way; the first failure after a save that worked (or
    // after the start) is reported once on the standard error stream, naming the folder.
    PIResult SaveRegistry();

    void SetCursorName(std::string name) { m_cursor = std::move(name); }
    std::string const& CursorName() const { return m_cursor; }

protected:
    CHostEngine();

    // Runs the work once inside a suspension of the History of the document with the ID (0: the
    // editor's own list); the document is found again after the work, which may have opened or
    // closed documents. -25922 when there is no such document.
    virtual PIResult RunSuspended(int32_t documentId, PIHistoryWorkProc work, void* data, std::string const& name) = 0;

    // Called when an executor ran out of memory; tells the player why and gives the step's result.
    virtual PIResult ReportOutOfMemory() = 0;

private:
    // An idle call is no event: it reaches only the notifiers of the idle event, not those of 'All '.
    void Notify(PIFourCC event, CDescriptor const& descriptor, int32_t options, bool toAll = true);

    static CHostEngine* s_current;

    CFaultPlan m_faults;
    std::map<std::pair<std::string, int32_t>, void const*> m_suites;
    std::vector<Acquisition> m_acquisitions;
    std::map<std::string, int> m_releases;

    CLiveObjects<_ADsc> m_descriptors;
    CLiveObjects<_ARef> m_references;
    CLiveObjects<_ALst> m_lists;
    CLiveObjects<_PIZStr> m_zstrings;
    CMemoryHandles m_handles;
    std::map<char const*, std::unique_ptr<std::vector<char>>> m_buffers;

    std::map<PIFourCC, Executor> m_executors;
    std::map<PIFourCC, Answerer> m_answerers;
    CNotifierList m_notifiers;
    CStringIdTable m_stringIds;
    CDescriptorRegistry m_registry;
    std::vector<PlayRecord> m_plays;
    int m_playDepth = 0;
    bool m_recording = false;
    std::vector<PlayRecord> m_recorded;
    std::vector<std::function<void()>> m_atNextIdle;

    std::vector<std::unique_ptr<SPPlugin>> m_plugins;
    SPPluginList m_pluginList;
    CLiveObjects<SPPluginListIterator> m_pluginIterators;
    std::string m_cursor;
    std::string m_settingsFolder;
    bool m_settingsUnsaved = false;
    // What the settings file holds, as this session last read or wrote it: a save that would write
    // the same bytes again is skipped, so plug-ins that register unchanged settings on every command
    // cost no file replacement (and its syncs).
    std::optional<std::vector<char>> m_settingsOnDisk;
};

} // namespace Host
