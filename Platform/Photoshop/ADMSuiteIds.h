#pragma once

// Names and versions of the dialog manager's suites. Their tables are declared with the dialog
// manager's interface; here they are only named, so that the suite walk can hold typed pointers.

#ifdef __cplusplus
extern "C" {
#endif

#define kADMBasicSuite "ADM Basic Suite"
#define kADMBasicSuiteVersion 8
#define kADMDialogSuite "ADM Dialog Suite"
#define kADMDialogSuiteVersion 9
#define kADMDialogSuiteIconVersion 10
#define kADMDialogGroupSuite "ADM Dialog Group Suite"
#define kADMDialogGroupSuiteVersion 1
#define kADMDrawerSuite "ADM Drawer Suite"
#define kADMDrawerSuiteVersion 5
#define kADMEntrySuite "ADM Entry Suite"
#define kADMEntrySuiteVersion 6
#define kADMHierarchyListSuite "ADM Hierarchy List Suite"
#define kADMHierarchyListSuiteVersion 5
#define kADMHostSuite "ADM Host Suite"
#define kADMHostSuiteVersion 6
#define kADMMacHostSuite "ADM Mac Host Suite"
#define kADMMacHostSuiteVersion 2
#define kADMIconSuite "ADM Icon Suite"
#define kADMIconSuiteVersion 1
#define kADMImageSuite "ADM Image Suite"
#define kADMImageSuiteVersion 1
#define kADMItemSuite "ADM Item Suite"
#define kADMItemSuiteVersion 9
#define kADMListSuite "ADM List Suite"
#define kADMListSuiteVersion 4
#define kADMListEntrySuite "ADM List Entry Suite"
#define kADMListEntrySuiteVersion 1
#define kADMNotifierSuite "ADM Notifier Suite"
#define kADMNotifierSuiteVersion 1
#define kADMTrackerSuite "ADM Tracker Suite"
#define kADMTrackerSuiteVersion 1

// Defined by the dialog manager's interface as `struct NAME { ... }`.
struct ADMBasicSuite8;
struct ADMDialogSuite9;
struct ADMDialogSuite10;
struct ADMDialogGroupSuite1;
struct ADMDrawerSuite5;
struct ADMEntrySuite6;
struct ADMHierarchyListSuite5;
struct ADMHostSuite6;
struct ADMMacHostSuite2;
struct ADMIconSuite1;
struct ADMImageSuite1;
struct ADMItemSuite9;
struct ADMListSuite4;
struct ADMListEntrySuite1;
struct ADMNotifierSuite1;
struct ADMTrackerSuite1;

#ifdef __cplusplus
}
#endif
