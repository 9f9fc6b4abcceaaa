/*
 * Turns event codes into readable text. QuotedCode spells a 32-bit code as four characters or in
 * hexadecimal, and EventIDText adds the enumerator name, which it finds by walking
 * PSEventIDDescriptionArray from the top. The walk stops at the row with a null name, so a code
 * without a row comes back as the bare code.
 */
#include "Core/Events/EPSEventID.h"

#include <cstdio>

namespace ORV::Core::Events
{

// Each name repeats its enumerator letter for letter, odd spellings included. A new event needs a
// row here, an enumerator in EPSEventID and a higher kPSEventIDCount. Too many rows for the count
// do not compile; too few leave zeroed rows at the end, which also read as null names.
PSEventIDDescription const PSEventIDDescriptionArray[kPSEventIDCount + 1] = {
    {"eUnproceccedEvent", eUnproceccedEvent},
    {"eUnknownEvent", eUnknownEvent},
    {"eNotifyEvent", eNotifyEvent},
    {"eGCPEvent", eGCPEvent},
    {"eMosaicEvent", eMosaicEvent},
    {"eReprojectionEvent", eReprojectionEvent},
    {"eSpecifyCSEvent", eSpecifyCSEvent},
    {"eSpecifyRefFileEvent", eSpecifyRefFileEvent},
    {"eFrontDocumentChangedEvent", eFrontDocumentChangedEvent},
    {"ePaletteTabEvent", ePaletteTabEvent},
    {"eIdleEvent", eIdleEvent},
    {"eActionPlayEvent", eActionPlayEvent},
    {"eNewDocumentEvent", eNewDocumentEvent},
    {"eOpenDocumentEvent", eOpenDocumentEvent},
    {"eEditImageReadyEvent", eEditImageReadyEvent},
    {"eCloseDocumentEvent", eCloseDocumentEvent},
    {"eSaveDocumentEvent", eSaveDocumentEvent},
    {"eSaveAsDocumentEvent", eSaveAsDocumentEvent},
    {"eSaveACopyEvent", eSaveACopyEvent},
    {"eImportAntiAliasedPICTEvent", eImportAntiAliasedPICTEvent},
    {"eImportPICTResourceEvent", eImportPICTResourceEvent},
    {"eBatchEvent", eBatchEvent},
    {"eContractSheetIIEvent", eContractSheetIIEvent},
    {"eCropStraightenPhotosEvent", eCropStraightenPhotosEvent},
    {"ePicturePackageEvent", ePicturePackageEvent},
    {"eScriptPlayEvent", eScriptPlayEvent},
    {"eDocumentFromImageEvent", eDocumentFromImageEvent},
    {"eDocumentFromCalculations", eDocumentFromCalculations},
    {"eSmartObjectsEditContents", eSmartObjectsEditContents},
    {"eDocumentFromSelectionEvent", eDocumentFromSelectionEvent},
    {"eDocumentFromLayerEvent", eDocumentFromLayerEvent},
    {"eDocumentFromChannelEvent", eDocumentFromChannelEvent},
    {"eSplitChannelsEvent", eSplitChannelsEvent},
    {"eSelectDocumentsEvent", eSelectDocumentsEvent},
    {"eTilingEvent", eTilingEvent},
    {"eFitImageEvent", eFitImageEvent},
    {"eRevertEvent", eRevertEvent},
    {"eConditionalModeChangeEvent", eConditionalModeChangeEvent},
    {"eTransformSelectionEvent", eTransformSelectionEvent},
    {"eTransformScaleRotateSelectionEvent", eTransformScaleRotateSelectionEvent},
    {"eTransformScaleSelectionEvent", eTransformScaleSelectionEvent},
    {"eTransformRotateSelectionEvent", eTransformRotateSelectionEvent},
    {"eTransformFlipSelectionEvent", eTransformFlipSelectionEvent},
    {"eColorModeEvent", eColorModeEvent},
    {"ePixelsDepthEvent", ePixelsDepthEvent},
    {"eSizeImageEvent", eSizeImageEvent},
    {"eSizeCanvasEvent", eSizeCanvasEvent},
    {"ePixelAspectRatioEvent", ePixelAspectRatioEvent},
    {"eRotateCanvasEvent", eRotateCanvasEvent},
    {"eFlipCanvasEvent", eFlipCanvasEvent},
    {"eCropSelectionEvent", eCropSelectionEvent},
    {"eTrimEvent", eTrimEvent},
    {"eRevealAllEvent", eRevealAllEvent},
    {"eSetAllSelectionEvent", eSetAllSelectionEvent},
    {"eInverseSelectionEvent", eInverseSelectionEvent},
    {"eColorRangeSelectionEvent", eColorRangeSelectionEvent},
    {"eFeatherSelectionEvent", eFeatherSelectionEvent},
    {"eBorderSelectionEvent", eBorderSelectionEvent},
    {"eSmoothSelectionEvent", eSmoothSelectionEvent},
    {"eExpandSelectionEvent", eExpandSelectionEvent},
    {"eContractSelectionEvent", eContractSelectionEvent},
    {"eGrowSelectionEvent", eGrowSelectionEvent},
    {"eSimilarSelectionEvent", eSimilarSelectionEvent},
    {"eLoadNewSelectionEvent", eLoadNewSelectionEvent},
    {"eLoadAddSelectionEvent", eLoadAddSelectionEvent},
    {"eLoadSubtractSelectionEvent", eLoadSubtractSelectionEvent},
    {"eLoadIntersectSelectionEvent", eLoadIntersectSelectionEvent},
    {"eSetSelectionEvent", eSetSelectionEvent},
    {"eResetSelectionEvent", eResetSelectionEvent},
    {"eCropPerspectiveEvent", eCropPerspectiveEvent},
    {"eCropNonPerspectiveEvent", eCropNonPerspectiveEvent},
    {"eMoveLayerEvent", eMoveLayerEvent},
    {"eMoveSelectionEvent", eMoveSelectionEvent},
    {"eCutMoveSelectionEvent", eCutMoveSelectionEvent},
    {"eNewLayerEvent", eNewLayerEvent},
    {"eSetOpacity", eSetOpacity},
    {"eFillOpacity", eFillOpacity},
    {"eSelectAllOnLayerEvent", eSelectAllOnLayerEvent},
    {"eNewChannelEvent", eNewChannelEvent},
    {"eDeleteChannelEvent", eDeleteChannelEvent},
    {"ePathToSelectionEvent", ePathToSelectionEvent},
    {"eNewDocFromCurrentStateEvent", eNewDocFromCurrentStateEvent},
    {"eNewSnapshotEvent", eNewSnapshotEvent},
    {"eDeleteHistoryStateEvent", eDeleteHistoryStateEvent},
    {"eClearHistory", eClearHistory},
    {"eSelectHistoryStateEvent", eSelectHistoryStateEvent},
    {"eSelectSnapshotEvent", eSelectSnapshotEvent},
    {"ePurgeHistoriesEvent", ePurgeHistoriesEvent},
    {"ePurgeAllEvent", ePurgeAllEvent},
    {nullptr, static_cast<EPSEventID>(0)},
};

// Undoes FourCharCode: 0x43726F70 splits into 0x43, 0x72, 0x6F and 0x70, giving 'Crop' with the
// quotes.
std::string QuotedCode(uint32_t code)
{
    std::string text = "'";
    // Shifts of 24, 16, 8 and 0 take the first character first. The counter must be signed, as the
    // loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        auto const character = static_cast<char>((code >> shift) & 0xFFu);
        // A space (0x20) passes, so 'GCP ' keeps its last character. A byte of 0x80 or more fails
        // either way: it is negative where char is signed and above 0x7e where it is not.
        if (character < 0x20 || character > 0x7e)
        {
            // One unprintable byte drops the characters gathered so far and the whole code is
            // written without quotes: 0x000004D2 gives 0x000004d2. That takes ten characters and a
            // terminator, which fit the buffer.
            char hex[16] = {};
            std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(code));
            return hex;
        }
        text += character;
    }
    return text + "'";
}

// Linear search in which the first matching row wins, so two enumerators with equal codes would
// both get the earlier name.
std::string EventIDText(EPSEventID id)
{
    // The end is found by the name, not the value, so the last row's 0 is never compared: an id of
    // 0 gives 0x00000000 and no name.
    for (PSEventIDDescription const* row = PSEventIDDescriptionArray; row->name != nullptr; ++row)
        if (row->value == id)
            return QuotedCode(id) + " " + row->name;
    // Reached by a value cast to the enum that has no row.
    return QuotedCode(id);
}

} // namespace ORV::Core::Events
