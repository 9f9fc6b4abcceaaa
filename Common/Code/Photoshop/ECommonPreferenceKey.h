#pragma once

namespace Common::Preferences
{

// Keys of the shared library's preferences, stored under key + CPreferences::kCommonKeyOffset so
// that they never meet the host layer's keys (the two numberings overlap: 22, 31 and 35 mean
// different things in each). Any number is a valid key; the named ones are those in use.
enum ECommonPreferenceKey : int
{
    kCommonPrefNone = 1, // no preference: a message box never remembers a choice
    kCommonPrefPalettePosition = 3,
    kCommonPrefPaletteSize = 4,
    kCommonPrefPaletteVisible = 5,
    kCommonPrefPaletteDockGroup = 6,
    kCommonPrefPalettePositionCode = 7,
    kCommonPrefPaletteCycleState = 8,
    kCommonPrefLastInputReferenceFolder = 9,
    kCommonPrefLastOutputReferenceFolder = 10,
    kCommonPrefLastCoordSysImportFolder = 13,
    kCommonPrefLastCoordSysExportFolder = 14,
    kCommonPrefDefaultReferenceFormat = 16,
    kCommonPrefReferenceFormatRegistryOption = 18,
    kCommonPrefLastOutputReferenceFilter = 19,
    kCommonPrefLastInputReferenceFilter = 20,
    kCommonPrefDontShowTransformSetUpMessage = 21,
    kCommonPrefCoordinateKitLogLevel = 22,
    kCommonPrefDontShowDatumShiftMessage = 31,
    kCommonPrefBaseDataSourcePath = 32,
    kCommonPrefCustomDataSourcePath = 33,
    kCommonPrefDontShowSuitabilityWarning1 = 35,
    kCommonPrefDontShowSuitabilityWarning2 = 36,
    kCommonPrefImageResamplingMethod = 37,
    kCommonPrefDontShowNonLatinFolderWarning = 38,
    kCommonPrefFirstTimeWelcomePending = 39,
    kCommonPrefScriptingSupport = 40
};

} // namespace Common::Preferences
