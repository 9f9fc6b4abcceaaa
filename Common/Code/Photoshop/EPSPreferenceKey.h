#pragma once

namespace Common::Photoshop
{

// Keys of the host layer's own preferences: the descriptor key of each is its number. The
// underlying type is fixed, so any number is a valid key; the named ones are those in use.
enum EPSPreferenceKey : int
{
    kPSPrefNone = 1, // no preference: a message box never remembers a choice
    kPSPrefControlPointDialogPosition = 2,
    kPSPrefControlPointDialogSize = 3,
    kPSPrefControlPointDialogLayout1 = 4,
    kPSPrefControlPointDialogLayout2 = 5,
    kPSPrefControlPointDialogLayout3 = 6,
    kPSPrefControlPointDialogLayout4 = 7,
    kPSPrefAlwaysUseDefaultReferenceFormat = 8,
    kPSPrefControlPointDialogShown = 9,
    kPSPrefControlPointDecimals = 11,
    kPSPrefDontShowTrimWarning = 12,
    kPSPrefDontShowRevealAllWarning = 13,
    kPSPrefDontShowCropWarning = 14,
    kPSPrefDontShowActionWarning = 15,
    kPSPrefDontShowScriptWarning = 16,
    kPSPrefDontShowDeleteControlPoints = 20,
    kPSPrefDontShowCoordSysDialogMessage = 21,
    kPSPrefDontShowReferenceFileMessage = 22,
    kPSPrefDontShowControlPointDialogMessage1 = 23,
    kPSPrefDontShowControlPointDialogMessage2 = 24,
    kPSPrefDontShowReferenceFormatWarning1 = 26,
    kPSPrefDontShowReferenceFormatWarning2 = 28,
    kPSPrefDontShowReferenceFormatWarning3 = 29,
    kPSPrefDontShowHostCompatibilityWarning = 30,
    kPSPrefDontShowSynchronisationMessage = 31,
    kPSPrefDontShowUnsupportedFunctionality1 = 33,
    kPSPrefDontShowUnsupportedFunctionality2 = 34,
    kPSPrefDontShowUnsupportedFunctionality3 = 35,
    kPSPrefDontShowGeoreferencingLocated = 37,
    kPSPrefDontShowReferenceFormatWarning4 = 38,
    kPSPrefDontShowControlPointCoordSysMessage = 40,
    kPSPrefTransformResampling = 45,
    kPSPrefTransformStripSize = 46,
    kPSPrefDontShowReferenceFormatWarning5 = 47,
    kPSPrefDontShowReferenceFormatWarning6 = 48,
    kPSPrefGeoCropTopLeftMode = 49,
    kPSPrefGeoCropBottomRightMode = 50,
    kPSPrefGeoCropPixelRounding = 51,
    kPSPrefTrimEdgesAfterTransform = 52,
    kPSPrefTransformLayersOption = 53,
    kPSPrefReprojectionFilterOption = 54
};

} // namespace Common::Photoshop
