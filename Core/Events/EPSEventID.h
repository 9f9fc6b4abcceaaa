/*
 * Defines the event codes and the table that names them. Each code packs four characters into a
 * uint32_t, first character highest, so it can be compared as a number and still be printed as
 * text by QuotedCode. The enum, the table and kPSEventIDCount describe the same list and have to
 * change together. With uint32_t as its underlying type, the enum can also hold a code that has no
 * enumerator; EventIDText then returns the code alone.
 */
#pragma once

#include "Core/Events/FourCharCode.h"

#include <cstdint>
#include <string>

namespace ORV::Core::Events
{

// The product's event codes: what one editor notification, or one of the product's own calls,
// turns into. PSEventIDDescriptionArray lists them in this order.
enum EPSEventID : uint32_t
{
    // 'U', 'n', 'p' and 'r' are 0x55, 0x6E, 0x70 and 0x72, so the value is 0x556E7072.
    eUnproceccedEvent = FourCharCode("Unpr"),
    eUnknownEvent = FourCharCode("Unkn"),
    eNotifyEvent = FourCharCode("Ntfy"),
    // The trailing space is part of the code. FourCharCode accepts only an array of five chars,
    // four plus the terminator, so "GCP" alone would not compile.
    eGCPEvent = FourCharCode("GCP "),
    eMosaicEvent = FourCharCode("Msic"),
    eReprojectionEvent = FourCharCode("Rprj"),
    eSpecifyCSEvent = FourCharCode("SpCS"),
    eSpecifyRefFileEvent = FourCharCode("SpRF"),
    eFrontDocumentChangedEvent = FourCharCode("FDCh"),
    ePaletteTabEvent = FourCharCode("PTAB"),
    eIdleEvent = FourCharCode("Idle"),
    eActionPlayEvent = FourCharCode("AcPl"),
    eNewDocumentEvent = FourCharCode("NewD"),
    eOpenDocumentEvent = FourCharCode("OpnD"),
    eEditImageReadyEvent = FourCharCode("EdIR"),
    eCloseDocumentEvent = FourCharCode("ClsD"),
    eSaveDocumentEvent = FourCharCode("SavD"),
    eSaveAsDocumentEvent = FourCharCode("SAsD"),
    eSaveACopyEvent = FourCharCode("SCpy"),
    eImportAntiAliasedPICTEvent = FourCharCode("IAAP"),
    eImportPICTResourceEvent = FourCharCode("IPCR"),
    eBatchEvent = FourCharCode("BTCH"),
    eContractSheetIIEvent = FourCharCode("CSII"),
    eCropStraightenPhotosEvent = FourCharCode("CrSP"),
    ePicturePackageEvent = FourCharCode("PCPg"),
    eScriptPlayEvent = FourCharCode("ScPl"),
    eDocumentFromImageEvent = FourCharCode("DImg"),
    eDocumentFromCalculations = FourCharCode("DCal"),
    eSmartObjectsEditContents = FourCharCode("SOEC"),
    eDocumentFromSelectionEvent = FourCharCode("DSel"),
    eDocumentFromLayerEvent = FourCharCode("DFrL"),
    eDocumentFromChannelEvent = FourCharCode("DFrC"),
    eSplitChannelsEvent = FourCharCode("SpCh"),
    eSelectDocumentsEvent = FourCharCode("SltD"),
    eTilingEvent = FourCharCode("Tlng"),
    eFitImageEvent = FourCharCode("FtIm"),
    eRevertEvent = FourCharCode("RvrD"),
    eConditionalModeChangeEvent = FourCharCode("MdCh"),
    eTransformSelectionEvent = FourCharCode("TrSl"),
    eTransformScaleRotateSelectionEvent = FourCharCode("TSRS"),
    // The codes of this group are close to one another: 'TSRS' is scale with rotate, 'TrSS' scale
    // alone and 'TrRS' rotate alone.
    eTransformScaleSelectionEvent = FourCharCode("TrSS"),
    eTransformRotateSelectionEvent = FourCharCode("TrRS"),
    eTransformFlipSelectionEvent = FourCharCode("TrFl"),
    eColorModeEvent = FourCharCode("ClMd"),
    ePixelsDepthEvent = FourCharCode("PxDp"),
    eSizeImageEvent = FourCharCode("SzIm"),
    eSizeCanvasEvent = FourCharCode("SzCn"),
    ePixelAspectRatioEvent = FourCharCode("PxAR"),
    eRotateCanvasEvent = FourCharCode("RtCn"),
    eFlipCanvasEvent = FourCharCode("FlCn"),
    // Differs from eColorRangeSelectionEvent ('CRSl') only in the case of the second letter:
    // 0x4372536C here, 0x4352536C there. Comparisons must therefore keep case.
    eCropSelectionEvent = FourCharCode("CrSl"),
    eTrimEvent = FourCharCode("Trim"),
    eRevealAllEvent = FourCharCode("RvlA"),
    eSetAllSelectionEvent = FourCharCode("SASl"),
    eInverseSelectionEvent = FourCharCode("InSl"),
    eColorRangeSelectionEvent = FourCharCode("CRSl"),
    // The letters do not follow the enumerator's name here, so look a code up in this list and do
    // not derive it from the name.
    eFeatherSelectionEvent = FourCharCode("FzSl"),
    eBorderSelectionEvent = FourCharCode("BrSl"),
    eSmoothSelectionEvent = FourCharCode("SmSl"),
    eExpandSelectionEvent = FourCharCode("ExSl"),
    eContractSelectionEvent = FourCharCode("CoSl"),
    eGrowSelectionEvent = FourCharCode("GrSl"),
    eSimilarSelectionEvent = FourCharCode("SiSl"),
    eLoadNewSelectionEvent = FourCharCode("LNSl"),
    eLoadAddSelectionEvent = FourCharCode("LASl"),
    eLoadSubtractSelectionEvent = FourCharCode("LSSl"),
    eLoadIntersectSelectionEvent = FourCharCode("LISl"),
    eSetSelectionEvent = FourCharCode("StSl"),
    eResetSelectionEvent = FourCharCode("RsSl"),
    eCropPerspectiveEvent = FourCharCode("CrPr"),
    // 'CrNP' and 'CrPr' keep the two kinds of crop apart from each other and from 'CrSl', the crop
    // to a selection.
    eCropNonPerspectiveEvent = FourCharCode("CrNP"),
    eMoveLayerEvent = FourCharCode("MvLr"),
    eMoveSelectionEvent = FourCharCode("MvSl"),
    eCutMoveSelectionEvent = FourCharCode("MCSl"),
    eNewLayerEvent = FourCharCode("NwLr"),
    eSetOpacity = FourCharCode("StOp"),
    eFillOpacity = FourCharCode("FlOp"),
    eSelectAllOnLayerEvent = FourCharCode("SAlL"),
    eNewChannelEvent = FourCharCode("NwCh"),
    eDeleteChannelEvent = FourCharCode("DlCh"),
    ePathToSelectionEvent = FourCharCode("PToS"),
    eNewDocFromCurrentStateEvent = FourCharCode("NDCS"),
    // Easily mixed up with 'SSns', which stands for selecting a snapshot, not making one.
    eNewSnapshotEvent = FourCharCode("NSns"),
    eDeleteHistoryStateEvent = FourCharCode("DlHS"),
    eClearHistory = FourCharCode("ClHs"),
    eSelectHistoryStateEvent = FourCharCode("SHst"),
    eSelectSnapshotEvent = FourCharCode("SSns"),
    ePurgeHistoriesEvent = FourCharCode("PrgH"),
    ePurgeAllEvent = FourCharCode("PrgA"),
};

// One row of the name table, pairing a code with the text EventIDText prints after it.
struct PSEventIDDescription
{
    // Null marks the end of the table, so a row for a real event must have a name or the search
    // stops there.
    char const* name;
    EPSEventID value;
};

// Counts the enumerators without the closing row, hence the + 1 in the array's size: 89 events
// make 90 rows. Raise it by one for each event added.
constexpr int kPSEventIDCount = 89;
// Every code with its enumerator name, in declaration order, then {null, 0}.
extern PSEventIDDescription const PSEventIDDescriptionArray[kPSEventIDCount + 1];

// A code as the editor writes it between quotes ('Crop'), or in hexadecimal when it is not four
// printable characters (an editor's run-time string ID).
std::string QuotedCode(uint32_t code);
// The code and its enumerator name, as in 'Unpr' eUnproceccedEvent.
std::string EventIDText(EPSEventID id);

} // namespace ORV::Core::Events
