/*
 * Assembles the editor from its parts and decides which History a change belongs to. The
 * constructor registers the suite tables, creates the dialog, application and document models, and
 * connects the answerers and event executors to them. Afterwards AddHistoryState, History and
 * RunSuspended find their document anew on each call, and use m_history when there is none.
 * RunSuspended brackets a plug-in's callback so that its edits become one state, or are taken back
 * on cancel.
 */
#include "Host/Editor/CHostEditor.h"

#include "Host/ADM/CADMModel.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CEditEvents.h"
#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CLayerEvents.h"
#include "Host/Pixels/CChannelPorts.h"
#include "Host/Suites/CActionControlSuite.h"
#include "Host/Suites/CBasicSuite.h"
#include "Host/Suites/CDescriptorSuite.h"
#include "Host/Suites/CEditorSuites.h"
#include "Host/Suites/CListSuite.h"
#include "Host/Suites/CMemorySuites.h"
#include "Host/Suites/CReferenceSuite.h"
#include "Host/Suites/CRegistrySuite.h"
#include "Host/Suites/CSPSuites.h"
#include "Host/Suites/CZStringSuite.h"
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

namespace Host
{

namespace
{

// Served for the dialog manager's suites until their stand-in registers its tables: every slot is
// null, so the suites can be acquired and released but not called.
void const* const kDialogManagerPlaceholder[128] = {};

} // namespace

CHostEditor::CHostEditor()
{
    m_channelPorts = std::make_unique<CChannelPorts>();
    // This has to come before m_adm->RegisterSuites: it enters the placeholder tables for the
    // dialog manager's suites, which the model's own tables then take over.
    AddStandardSuites();
    m_adm = std::make_unique<CADMModel>();
    m_adm->RegisterSuites(*this);
    m_application = std::make_unique<CHostApplication>();
    m_documents = std::make_unique<CHostDocuments>();
    // Both answerers capture `this` and read the members when they are called, not when they are
    // registered, so they depend on the editor being alive.
    RegisterAnswerer(kPIClassApplication, [this](CReference const& object, CDescriptor& properties) {
        return m_application->Answer(object, *m_documents, properties);
    });
    RegisterAnswerer(kPIClassDocument, [this](CReference const& object, CDescriptor& properties) {
        return m_documents->Answer(object, properties);
    });
    CDocumentEvents::Register(*this);
    CLayerEvents::Register(*this);
    CEditEvents::Register(*this);
}

// Members are destroyed in reverse order of declaration, so m_adm would go last, after the channel
// ports, the documents and the application. Ending the dialogs in the body lets the callbacks run
// while all of those still exist.
CHostEditor::~CHostEditor()
{
    // The plug-ins' dialog objects hear of their dialogs' end while the engine still serves them.
    m_adm->DestroyAll();
}

void CHostEditor::AddStandardSuites()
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

    // A suite is registered by name and version together, which is why the dialog suite is listed
    // twice. A version missing here gets no placeholder.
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

SPBasicSuite* CHostEditor::BasicSuite()
{
    // This is the same table that is registered under kSPBasicSuite, so a plug-in handed it
    // directly and one that acquires it by name share one suite.
    return CBasicSuite::Table();
}

void CHostEditor::AddHistoryState(std::string name)
{
    // Active gives read-only access, so the document is looked up again by its id to get one that
    // can be changed.
    CHostDocument const* active = m_documents->Active();
    // A state a plug-in adds is a change the document has not saved.
    if (CHostDocument* document = active != nullptr ? m_documents->Find(active->id) : nullptr)
        document->dirty = true;
    // History picks the same active document, so the state and its content stay together. With no
    // document open, the state goes into m_history without content.
    History().Add(std::move(name), active != nullptr ? active->content : nullptr);
}

// The reference belongs to whichever document is active at the time of the call. Fetch it again
// after anything that may switch or close documents instead of keeping it.
CHistory& CHostEditor::History()
{
    CHostDocument const* active = m_documents->Active();
    CHostDocument* document = active != nullptr ? m_documents->Find(active->id) : nullptr;
    return document != nullptr ? document->history : m_history;
}

PIResult CHostEditor::ReportOutOfMemory()
{
    // The text is recorded for whoever asks for the last error, while the caller gets only the
    // code.
    CDocumentEvents::SetLastError("out of memory");
    return kPIMemoryFull;
}

// Runs `work` with the History of one document suspended and returns its result unchanged. A
// documentId of 0 means no document: the step then goes into m_history, and there is no content or
// dirty flag to look after.
PIResult CHostEditor::RunSuspended(int32_t documentId, PIHistoryWorkProc work, void* data, std::string const& name)
{
    // The step goes into the referenced document's History.
    auto const historyOf = [this, documentId]() -> CHistory* {
        if (documentId == 0)
            return &m_history;
        // The look-up is a lambda because it is needed twice. The work may close the document, and
        // a History pointer taken before it could then dangle.
        CHostDocument* owner = m_documents->Find(documentId);
        return owner != nullptr ? &owner->history : nullptr;
    };
    CHistory* const begun = historyOf();
    // An unknown id is refused before the work runs, so there is nothing to take back.
    if (begun == nullptr)
        return kPIReferenceNotFound;
    auto const ownerOf = [this, documentId]() -> CHostDocument* { return documentId != 0 ? m_documents->Find(documentId) : nullptr; };
    CHostDocument* const ownerBefore = ownerOf();
    // Holding this pointer keeps the old content alive for a cancel. It also makes the later
    // comparison with `after` reliable, since a new content object cannot take the address of one
    // still held.
    std::shared_ptr<CDocumentContent const> const before = ownerBefore != nullptr ? CDocumentEvents::ContentOf(*ownerBefore) : nullptr;
    // The work may set the flag itself, for instance through AddHistoryState, so a cancel needs
    // the earlier value. A document that was already dirty stays dirty.
    bool const dirtyBefore = ownerBefore != nullptr && ownerBefore->dirty;
    begun->BeginSuspension();
    PIResult const result = work(data);
    // When the document has gone, its History went with it and there is no suspension left to end;
    // only the result is passed on.
    if (CHistory* history = historyOf())
    {
        CHostDocument* owner = ownerOf();
        // A cancelled work leaves neither a state nor a change behind.
        if (result == kPIUserCanceled)
        {
            history->CancelSuspension();
            if (owner != nullptr && before != nullptr)
                CDocumentEvents::SetContent(*owner, before);
            if (owner != nullptr)
                owner->dirty = dirtyBefore;
        }
        else
        {
            std::shared_ptr<CDocumentContent const> const after = owner != nullptr ? CDocumentEvents::ContentOf(*owner) : nullptr;
            // The work changed the document: it has changes to save, as after any edit.
            if (owner != nullptr && result == kPINoError && after != before)
                owner->dirty = true;
            // Errors other than a cancel arrive here too, with false as the second argument. A
            // successful work that left the content pointer as it was passes true, but does not
            // mark the document dirty.
            history->EndSuspension(name, result == kPINoError, after);
        }
    }
    return result;
}

} // namespace Host
