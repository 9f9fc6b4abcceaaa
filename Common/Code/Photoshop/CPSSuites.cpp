/*
 * Holds the global suite pointers and fills and empties them by walking one table. Acquire gets
 * the basic suite first, because every other suite is acquired through it, and Release walks the
 * same table before giving the basic suite back last. Each row carries a pair of functions bound
 * to its global, so the walks need no code per suite. The globals are shared process-wide without
 * locking, and they are null before Acquire and after Release.
 */
#include "Common/Code/Photoshop/CPSSuites.h"

#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSResult.h"
#include "Platform/Photoshop/PIResults.h"

#include <cstdio>
#include <type_traits>

SPBasicSuite const* sSPBasic = nullptr;
SPAccessSuite3 const* sSPAccess = nullptr;
SPAdaptersSuite3 const* sSPAdapters = nullptr;
SPFilesSuite3 const* sSPFiles = nullptr;
SPPluginsSuite4 const* sSPPlugins = nullptr;
SPRuntimeSuite5 const* sSPRuntime = nullptr;
PIActionReferenceSuite2 const* sPSActionReference = nullptr;
PIActionDescriptorSuite2 const* sPSActionDescriptor = nullptr;
PIActionListSuite1 const* sPSActionList = nullptr;
PIActionControlSuite2 const* sPSActionControl = nullptr;
PIBufferSuite1 const* sPSBuffer = nullptr;
PIHandleSuite2 const* sPSHandle = nullptr;
PIChannelPortsSuite3 const* sPSChannelPorts = nullptr;
PIColorSpaceSuite1 const* sPSColorSpace = nullptr;
PIPatternsSuite1 const* sPSPatterns = nullptr;
PIAliasSuite1 const* sPSAlias = nullptr;
PIUIHooksSuite2 const* sPSUIHooks = nullptr;
PIGetPathSuite1 const* sPSGetPath = nullptr;
PIDescriptorRegistrySuite1 const* sPSDescriptorRegistry = nullptr;
ADMBasicSuite8 const* sADMBasic = nullptr;
PIZStringSuite1 const* sAZString = nullptr;
PIPropertySuite1 const* sProperty = nullptr;
ADMDialogSuite9 const* sADMDialog = nullptr;
ADMDialogGroupSuite1 const* sADMDialogGroup = nullptr;
ADMDrawerSuite5 const* sADMDrawer = nullptr;
ADMEntrySuite6 const* sADMEntry = nullptr;
ADMHierarchyListSuite5 const* sADMHierarchyList = nullptr;
ADMHostSuite6 const* sADMHost = nullptr;
ADMMacHostSuite2 const* sADMMacHost = nullptr;
ADMIconSuite1 const* sADMIcon = nullptr;
ADMImageSuite1 const* sADMImage = nullptr;
ADMItemSuite9 const* sADMItem = nullptr;
ADMListSuite4 const* sADMList = nullptr;
ADMListEntrySuite1 const* sADMListEntry = nullptr;
ADMNotifierSuite1 const* sADMNotifier = nullptr;
ADMTrackerSuite1 const* sADMTracker = nullptr;

namespace Common::Photoshop
{

namespace
{

// Each instantiation is bound to one global, which turns suites of different types into plain
// function pointers of one signature. The cast restores the type the global was declared with;
// remove_reference is needed because decltype of a reference parameter is itself a reference.
template <auto& Global>
void Store(void const* suite)
{
    Global = static_cast<std::remove_reference_t<decltype(Global)>>(suite);
}

// The reading half of the pair: Release uses it to see whether a row's suite is held without
// knowing its type.
template <auto& Global>
void const* Load()
{
    return Global;
}

// Name, version and global must belong together: Store casts from void without a check, so a
// mismatched row would compile and then call through the wrong function table. The closing 0 is
// the reserved field, which makes the row take part in both walks.
#define ORVELLA_SUITE_ROW(name, version, global) {name, version, Store<global>, Load<global>, 0}

// Both walks stop at the null name, so the closing row must stay last. The basic suite has no row,
// because the walks themselves run through it.
CPSSuites::SImportedSuite const importedSuites[] = {
    ORVELLA_SUITE_ROW(kSPAccessSuite, kSPAccessSuiteVersion, sSPAccess),
    ORVELLA_SUITE_ROW(kSPAdaptersSuite, kSPAdaptersSuiteVersion, sSPAdapters),
    ORVELLA_SUITE_ROW(kSPFilesSuite, kSPFilesSuiteVersion, sSPFiles),
    ORVELLA_SUITE_ROW(kSPPluginsSuite, kSPPluginsSuiteVersion, sSPPlugins),
    ORVELLA_SUITE_ROW(kSPRuntimeSuite, kSPRuntimeSuiteVersion, sSPRuntime),
    ORVELLA_SUITE_ROW(kPIActionReferenceSuite, kPIActionReferenceSuiteVersion, sPSActionReference),
    ORVELLA_SUITE_ROW(kPIActionDescriptorSuite, kPIActionDescriptorSuiteVersion, sPSActionDescriptor),
    ORVELLA_SUITE_ROW(kPIActionListSuite, kPIActionListSuiteVersion, sPSActionList),
    ORVELLA_SUITE_ROW(kPIActionControlSuite, kPIActionControlSuiteVersion, sPSActionControl),
    ORVELLA_SUITE_ROW(kPIBufferSuite, kPIBufferSuiteVersion, sPSBuffer),
    ORVELLA_SUITE_ROW(kPIHandleSuite, kPIHandleSuiteVersion, sPSHandle),
    ORVELLA_SUITE_ROW(kPIChannelPortsSuite, kPIChannelPortsSuiteVersion, sPSChannelPorts),
    ORVELLA_SUITE_ROW(kPIColorSpaceSuite, kPIColorSpaceSuiteVersion, sPSColorSpace),
    ORVELLA_SUITE_ROW(kPIPatternsSuite, kPIPatternsSuiteVersion, sPSPatterns),
    ORVELLA_SUITE_ROW(kPIAliasSuite, kPIAliasSuiteVersion, sPSAlias),
    ORVELLA_SUITE_ROW(kPIUIHooksSuite, kPIUIHooksSuiteVersion, sPSUIHooks),
    ORVELLA_SUITE_ROW(kPIGetPathSuite, kPIGetPathSuiteVersion, sPSGetPath),
    ORVELLA_SUITE_ROW(kPIDescriptorRegistrySuite, kPIDescriptorRegistrySuiteVersion, sPSDescriptorRegistry),
    ORVELLA_SUITE_ROW(kADMBasicSuite, kADMBasicSuiteVersion, sADMBasic),
    ORVELLA_SUITE_ROW(kPIZStringSuite, kPIZStringSuiteVersion, sAZString),
    ORVELLA_SUITE_ROW(kPIPropertySuite, kPIPropertySuiteVersion, sProperty),
    ORVELLA_SUITE_ROW(kADMDialogSuite, kADMDialogSuiteVersion, sADMDialog),
    ORVELLA_SUITE_ROW(kADMDialogGroupSuite, kADMDialogGroupSuiteVersion, sADMDialogGroup),
    ORVELLA_SUITE_ROW(kADMDrawerSuite, kADMDrawerSuiteVersion, sADMDrawer),
    ORVELLA_SUITE_ROW(kADMEntrySuite, kADMEntrySuiteVersion, sADMEntry),
    ORVELLA_SUITE_ROW(kADMHierarchyListSuite, kADMHierarchyListSuiteVersion, sADMHierarchyList),
    ORVELLA_SUITE_ROW(kADMHostSuite, kADMHostSuiteVersion, sADMHost),
    ORVELLA_SUITE_ROW(kADMMacHostSuite, kADMMacHostSuiteVersion, sADMMacHost),
    ORVELLA_SUITE_ROW(kADMIconSuite, kADMIconSuiteVersion, sADMIcon),
    ORVELLA_SUITE_ROW(kADMImageSuite, kADMImageSuiteVersion, sADMImage),
    ORVELLA_SUITE_ROW(kADMItemSuite, kADMItemSuiteVersion, sADMItem),
    ORVELLA_SUITE_ROW(kADMListSuite, kADMListSuiteVersion, sADMList),
    ORVELLA_SUITE_ROW(kADMListEntrySuite, kADMListEntrySuiteVersion, sADMListEntry),
    ORVELLA_SUITE_ROW(kADMNotifierSuite, kADMNotifierSuiteVersion, sADMNotifier),
    ORVELLA_SUITE_ROW(kADMTrackerSuite, kADMTrackerSuiteVersion, sADMTracker),
    {nullptr, 0, nullptr, nullptr, 0},
};

#undef ORVELLA_SUITE_ROW

} // namespace

CPSSuites::SImportedSuite const* CPSSuites::ImportedSuites()
{
    return importedSuites;
}

void CPSSuites::Acquire(SPBasicSuite const* basic)
{
    // Set before the first acquisition, so IsLoaded also answers true after an Acquire that threw
    // halfway; Release is what clears it.
    s_loaded = true;
    void const* suite = nullptr;
    // Only this call goes through the caller's pointer; the rows below use the acquired sSPBasic.
    CPSResult::Check32(basic->AcquireSuite(kSPBasicSuite, kSPBasicSuiteVersion, &suite), CEXCEPTION_LOCATION);
    sSPBasic = static_cast<SPBasicSuite const*>(suite);

    for (SImportedSuite const* row = importedSuites; row->name != nullptr; ++row)
    {
        if (row->reserved != 0)
            continue;
        // Cleared for each row, so that a pointer from the row before can't be carried into this
        // one's global.
        suite = nullptr;
        CPSResult::Check32(sSPBasic->AcquireSuite(row->name, row->version, &suite), CEXCEPTION_LOCATION);
        // Reached only when the check passed. If the fourth row fails on a first Acquire, the
        // basic suite and the first three rows are held and the later globals are still null,
        // which is the state Release can undo.
        row->store(suite);
    }
}

// Serves Required, whose dereference is reached only because this function doesn't return.
void CPSSuites::ThrowSuiteNotFound()
{
    throw CPSException(kSPSuiteNotFoundError, CEXCEPTION_LOCATION);
}

void CPSSuites::Release() noexcept
{
    // Without the basic suite nothing can be released, so the walk is skipped and only the flag is
    // cleared. This also makes a second Release harmless.
    if (sSPBasic != nullptr)
    {
        for (SImportedSuite const* row = importedSuites; row->name != nullptr; ++row)
        {
            // A null global means the row was never acquired or was already released; releasing it
            // anyway would unbalance the editor's count for that suite.
            if (row->reserved != 0 || row->load() == nullptr)
                continue;
            if (PIResult const result = sSPBasic->ReleaseSuite(row->name, row->version))
                std::fprintf(stderr, "Releasing suite %s failed with %d\n", row->name, static_cast<int>(result));
            // Cleared even when the release failed, so the walk goes on and no later call uses or
            // releases the suite again.
            row->store(nullptr);
        }
        // Comes last, since the loop above calls ReleaseSuite through this very pointer.
        if (PIResult const result = sSPBasic->ReleaseSuite(kSPBasicSuite, kSPBasicSuiteVersion))
            std::fprintf(stderr, "Releasing suite %s failed with %d\n", kSPBasicSuite, static_cast<int>(result));
        sSPBasic = nullptr;
    }
    s_loaded = false;
}

} // namespace Common::Photoshop
