#pragma once

#include "Common/Code/General/CString.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <cstdint>

namespace ORV::Core
{

class CDocument;

// "Cannot open dialog."
Common::CString const& kWarningCannotRunDialog();
// "Cannot load coordinate system definitions file."
Common::CString const& kMessageCoordinateSystemLoadFailed();
// "Cannot write the coordinate system file."
Common::CString const& kMessageCoordinateSystemWriteFailed();

// What the main palette's picks finally run, and the bookkeeping that finishes the commands that
// change a document inside one History state of the editor (the GCP dialog, tiling): each
// remembers the document it ran on and completes the product side once that document is current
// again. All static; main thread only.
class CMenuLauncher
{
public:
    CMenuLauncher() = delete;

    // The editor's user-cancelled code, the answer of most operations.
    static constexpr long kCancelled = -128;
    // The editor's answer when a filter cannot run on the selected layer.
    static constexpr long kEventNotAvailable = -25920;
    // The Transform pick the GCP dialog queues when the user asked to transform at once.
    static constexpr unsigned long kTransformPick = 'HllN';

    // --- The GCP road ---------------------------------------------------------------------------
    // Runs the GCP dialog as one History state "Georeference" of the current document; -128.
    static long OnOpenGCPDialog();
    // Plays the GCP filter: 0, or the editor's error code of the play.
    static long TriggerGCPFilter();
    // The History state's work: finds a layer the filter can run on (a temporary one when none
    // can) and plays the filter there; the result of the play. data is ignored.
    static int32_t GCPSuspendHistoryCallback(void* data);
    static bool IsHPGCPUpdated();
    // Hands the accepted georeference to the document it was made for, once that is current.
    static void UpdateHPGCP();

    // --- Tiling ---------------------------------------------------------------------------------
    // The Tile dialog and its tiles for the current document; 0.
    static long OnTiling();
    static bool IsHPTilingUpdated();
    static void UpdateHPTiling();

    // --- Files, coordinate systems, data sources and information --------------------------------
    static long OnOpenExportReferenceFileDialog();
    static long OnOpenExportCoordinateSystemDialog();
    // 0 when a request was sent, else -128.
    static long OnOpenImportCoordinateSystemDialog();
    static long OpenDataSourceLoadDialog();
    static long OnOpenEditGeodeticDatasourceDialog();
    // The current georeferenced document's system; empty without one.
    static RezIvur::BSharedPtr<RezIvur::BCoordSys> GetCurrentCoordinateSystem();
    static long OnOpenCoordinateSystemInfoDialog();
    static long OnOpenPreferencesDialog();
    // Shows the About box modally, the main palette disabled meanwhile.
    static void OnOpenAboutDialog();
    // Opens the maker's question page in the browser; -128.
    static long OnAskQuestion();
    // The page OnAskQuestion opens.
    static Common::CString const& kQuestionPageURL();
    // Offers the tutorial images once per installation; -128.
    static long OnWelcomeFirstTimeUser();

    // --- Mosaic ---------------------------------------------------------------------------------
    // The dialog, then the run inside one History state "Mosaic" on the current document, which
    // is remembered when the run succeeded; always -128. Errors are shown, not thrown; sources too
    // far apart for one canvas are refused before the run, and a run that fails leaves the
    // document and its History as they were.
    static long OnOpenMosiacDialog();
    // The run inside the History state: 0, or the code of the error it showed.
    static int32_t MosiacSuspendHistoryCallback(void* data);
    // Deletes the state a failed run left when the current History entry is no longer stateBefore.
    static void TakeBackFailedMosaic(int32_t stateBefore);
    // Once the remembered document is current again: the mosaic event, which moves its
    // georeference by the run's north-west offset; the document is then forgotten.
    static bool IsHPMosaicUpdated() { return m_MosaicDocument == nullptr; }
    static void UpdateHPMosaic();
    static inline CDocument* m_MosaicDocument = nullptr;

    // The georeference the user accepted in the last GCP run; cleared when a run starts.
    static inline Geo::CGeoreferenceInfo m_GeoreferenceInfo;

private:
    // A document a command ran on, remembered by pointer and by the editor's ID so that a document
    // opened later at the same address is never taken for it.
    struct SRememberedDocument
    {
        CDocument* document = nullptr;
        int id = 0;

        bool IsSet() const { return document != nullptr; }
        bool IsCurrent() const;
        // Forgets a document the editor has closed meanwhile.
        void ForgetClosed();
        void Remember(CDocument* current);
        void Forget() { *this = SRememberedDocument(); }
    };

    // Plays the filter on the layer at the index after selecting it; true when the layer took it
    // (any answer but -25920), with the answer in result.
    static bool TriggerOnLayer(int32_t layerIndex, int32_t& result);
    // Plays the filter on a temporary empty layer, deleted afterwards.
    static int32_t TriggerOnTemporaryLayer(int32_t result);
    static void ReportGCPRunError(int32_t code);

    static SRememberedDocument m_GCPDocument;
    static SRememberedDocument m_TilingDocument;
};

} // namespace ORV::Core
