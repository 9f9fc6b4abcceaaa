#pragma once

// The editor's suites as the product reaches them: one global pointer per suite, filled by
// Common::Photoshop::CPSSuites::Acquire when the first plug-in starts. Host-layer code calls straight
// through them.

#include "Platform/Photoshop/ADMSuiteIds.h"
#include "Platform/Photoshop/PIActionControl.h"
#include "Platform/Photoshop/PIActionDescriptor.h"
#include "Platform/Photoshop/PIActionList.h"
#include "Platform/Photoshop/PIActionReference.h"
#include "Platform/Photoshop/PIAliasSuite.h"
#include "Platform/Photoshop/PIBufferSuite.h"
#include "Platform/Photoshop/PIChannelPorts.h"
#include "Platform/Photoshop/PIColorSpace.h"
#include "Platform/Photoshop/PIDescriptorRegistry.h"
#include "Platform/Photoshop/PIHandleSuite.h"
#include "Platform/Photoshop/PIMinorSuites.h"
#include "Platform/Photoshop/PIPropertySuite.h"
#include "Platform/Photoshop/PIUIHooks.h"
#include "Platform/Photoshop/PIZString.h"
#include "Platform/Photoshop/SPBasic.h"
#include "Platform/Photoshop/SPSuites.h"

#include <cstdint>

extern SPBasicSuite const* sSPBasic;
extern SPAccessSuite3 const* sSPAccess;
extern SPAdaptersSuite3 const* sSPAdapters;
extern SPFilesSuite3 const* sSPFiles;
extern SPPluginsSuite4 const* sSPPlugins;
extern SPRuntimeSuite5 const* sSPRuntime;
extern PIActionReferenceSuite2 const* sPSActionReference;
extern PIActionDescriptorSuite2 const* sPSActionDescriptor;
extern PIActionListSuite1 const* sPSActionList;
extern PIActionControlSuite2 const* sPSActionControl;
extern PIBufferSuite1 const* sPSBuffer;
extern PIHandleSuite2 const* sPSHandle;
extern PIChannelPortsSuite3 const* sPSChannelPorts;
extern PIColorSpaceSuite1 const* sPSColorSpace;
extern PIPatternsSuite1 const* sPSPatterns;
extern PIAliasSuite1 const* sPSAlias;
extern PIUIHooksSuite2 const* sPSUIHooks;
extern PIGetPathSuite1 const* sPSGetPath;
extern PIDescriptorRegistrySuite1 const* sPSDescriptorRegistry;
extern ADMBasicSuite8 const* sADMBasic;
extern PIZStringSuite1 const* sAZString;
extern PIPropertySuite1 const* sProperty;
extern ADMDialogSuite9 const* sADMDialog;
extern ADMDialogGroupSuite1 const* sADMDialogGroup;
extern ADMDrawerSuite5 const* sADMDrawer;
extern ADMEntrySuite6 const* sADMEntry;
extern ADMHierarchyListSuite5 const* sADMHierarchyList;
extern ADMHostSuite6 const* sADMHost;
extern ADMMacHostSuite2 const* sADMMacHost;
extern ADMIconSuite1 const* sADMIcon;
extern ADMImageSuite1 const* sADMImage;
extern ADMItemSuite9 const* sADMItem;
extern ADMListSuite4 const* sADMList;
extern ADMListEntrySuite1 const* sADMListEntry;
extern ADMNotifierSuite1 const* sADMNotifier;
extern ADMTrackerSuite1 const* sADMTracker;

namespace Common::Photoshop
{

// The fixed walk that fills the suite globals.
class CPSSuites
{
public:
    // One row of the walk: a null name ends the table; a row whose reserved field is not 0 is
    // neither acquired nor released.
    struct SImportedSuite
    {
        char const* name;
        int32_t version;
        void (*store)(void const* suite);
        void const* (*load)();
        int32_t reserved;
    };

    // Marks the suites as loaded, acquires the basic suite into sSPBasic through `basic`, then each
    // row in order. The first acquisition that fails throws CPSException with its whole 32-bit
    // result; the rows after it are not tried.
    static void Acquire(SPBasicSuite const* basic);
    // Releases every suite that is held, in table order, then the basic suite; sets each global to
    // null. Never throws: a failed release is traced.
    static void Release() noexcept;
    static bool IsLoaded() { return s_loaded; }
    // The suite behind a global, or CPSException ('S!Fd') when the product is not set up and the
    // global was never filled: an entry reached then reports it instead of calling through null.
    template <class Suite> static Suite const& Required(Suite const* suite)
    {
        if (suite == nullptr)
            ThrowSuiteNotFound();
        return *suite;
    }

    // The rows, ending with the null row.
    static SImportedSuite const* ImportedSuites();

private:
    [[noreturn]] static void ThrowSuiteNotFound();

    static inline bool s_loaded = false;
};

} // namespace Common::Photoshop
