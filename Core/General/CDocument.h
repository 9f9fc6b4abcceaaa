#pragma once

#include <optional>

#include "Common/Code/General/CExtents.h"
#include "Common/Code/General/CString.h"
#include "Common/Code/General/CVertex.h"
#include "Common/Code/Geo/ECoordinateSystemMatch.h"
#include "Common/Code/Photoshop/CDocumentColorInfo.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Common/Code/Photoshop/EPSPreferenceKey.h"
#include "Common/Code/Utilities/SFileTimeData.h"
#include "Core/Events/CDocumentEventHandler.h"
#include "Core/Events/CGeoEventHandler.h"
#include "Core/Events/CRequestEventHandler.h"
#include "Core/General/EFormatWarningsFlags.h"

#include "Core/Geo/CControlPoints.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <QRect>

#include <memory>

class QWidget;

namespace RezIvur
{
class BFileBackup;
class BCoordTransform;
}

namespace ORV::Core
{

namespace Geo
{
class CGeoreferenceFile;
class CGeoreferenceInfo;
} // namespace Geo

namespace DocumentStateManager
{
class CDocumentStateManager;
}

// "Cannot determine the central latitude for the specified transformation."
Common::CString const& kErrorCannotEstablishCentralLatitude();
// "[Internal Error]: An attempt to create another instance of existing document was attempted."
Common::CString const& kErrorCreatingInstanceExistingDocument();
// "The current georeferencing is invalid and will not be stored."
Common::CString const& kWarningSaveInInvalidMode();
// "Georeferencing information has not been saved. Do you want to select an alternate reference format?"
Common::CString const& kWarningGeoreferenceNotSaved();
Common::CString const& kTransformationModeEnforced();
Common::CString const& kWarningInvalidMode();
Common::CString const& kWarningUnsupportedGeoreferenceMode();
// The tips about the tools a colour mode leaves out: all three, Georeference and Transform, and
// Transform only.
Common::CString const& kWarningUnsupported1();
Common::CString const& kWarningUnsupported2();
Common::CString const& kWarningUnsupported3();

// The product's side of one open editor document, named by the editor's document ID: its identity
// (recorded while the editor knows it, so that it still answers while the document closes), its
// georeference with the reference file that holds it, and the record of its History states. The
// document list owns it and registers its handlers while it is the current document.
class CDocument : public Events::CDocumentEventHandler,
                  public Events::CGeoEventHandler,
                  public Events::CRequestEventHandler
{
public:
    // The editor's name of the TIFF format, and the name of a format not recognised.
    static char const* const kFormatTiff;
    static char const* const kFormatUnknown;

    // A second document for an ID the list holds throws CException
    // kErrorCreatingInstanceExistingDocument.
    explicit CDocument(int documentID);
    ~CDocument() override;
    CDocument(CDocument const&) = delete;
    CDocument& operator=(CDocument const&) = delete;

    // The document, then its record of states, with the event dispatcher (neither deleted by it).
    void RegisterEventHandler();
    void UnregisterEventHandler();

    int GetID() const { return m_documentID; }
    int GetDocumentID() const { return m_documentID; }

    // Identity: the editor's answer while the document is open, else (and when the editor no
    // longer knows it) the recorded one.
    Common::CString GetName() const;
    Common::CString GetFileFormat() const;
    Common::CString GetFilePath() const;
    void UpdateLastRecordedName();
    void UpdateLastRecoredFormat();
    void UpdateLastRecordedFilePath();
    // False, with no times recorded, when the document has no file or its times cannot be read.
    bool UpdateLastRecordedTimeData();
    // Throws CExceptionInformationRetrievalFailed when no times are recorded.
    SFileTimeData GetLastRecordedTimeData() const;
    void SetLastRecordedTimeData(SFileTimeData const& times);
    // The editor's dirty flag.
    bool IsModified() const;
    // The file on disk changed after the recorded time; throws CExceptionInformationRetrievalFailed
    // when that cannot be told (no file, unreadable times, nothing recorded).
    bool WasModified() const;
    bool IsClosed() const { return m_closed; }
    // The editor closed the document, saving it under the format and path when they are given.
    void SetClosed(Common::CString const& format, Common::CString const& path);
    bool IsInImageReady() const { return m_inImageReady; }
    void SetInImageReady(bool inImageReady) { m_inImageReady = inImageReady; }

    // The editor's save events.
    void OnSaved();
    // False when the georeference could not be written for the new file.
    bool OnSavedAs();
    void OnSavedACopy(Common::CString const& path, Common::CString const& format);

    // Host state: the editor's answers while open, the current state's once closed.
    Common::Photoshop::CDocumentGeometry GetGeometry() const;
    Common::Photoshop::CDocumentColorInfo GetColorInfo() const;
    Common::Photoshop::CDocumentGeometry GetGeometryFromCurrentState() const;
    bool IsCurrentStateValid() const;
    void AssignDocumentState(int target, int source);
    // Makes the document the editor's current one, which the History queries address.
    void SynchronizeHistoryPalette();
    static bool IsCurrentDocumentAccessible();
    int GetLayersCount() const;
    // The bounds of the marquee selection, read by the selection plug-in; false when there is none.
    // The right and bottom hold the editor's edges, one past the last selected pixel.
    bool GetCurrentSelection(QRect& rect) const;
    DocumentStateManager::CDocumentStateManager& GetStateManager() { return *m_stateManager; }

    // What the colour mode allows.
    bool SupportsReprojection() const;
    bool SupportsGCP() const;
    bool SupportsMosaic() const;
    // With throwReason, a false answer is a CException that says why.
    bool IsTransformationEnabled(bool throwReason) const;
    bool IsSpecifyCoordinateSystemEnabled(bool throwReason) const;
    bool IsConvertionToInternalFormatEnabled(bool throwReason) const;
    bool IsSpecifyReferenceFileEnabled(bool throwReason) const;
    // The tip about the tools the colour mode leaves out, once per process.
    void ReportFuncionalityLimitations();

    // The georeference. GetGeoreference throws CExceptionNonGeoreferenced without one.
    bool IsGeoreferenced() const { return m_georeferenceFile != nullptr; }
    Geo::CGeoreferenceFile* GetGeoreference() const;
    bool HasCoordinateSystem() const;
    bool HasUniqueReferencePath() const;
    void SetGeoreferenceFile(Geo::CGeoreferenceFile const& file, bool silent);
    void SetGeoreference(Geo::CGeoreferenceInfo const& info);
    void OnGeoreferenceSet(bool isNew, bool silent);
    void RemoveGeoreference();
    void InvalidateGeoreference(int eventMask);
    // The georeference an editor edit may transform, owned by the caller; null when the edit is
    // not to be followed (not georeferenced, invalid, or not affine where Standard mode is needed).
    Geo::CGeoreferenceInfo* ValidatePSOperationCompatibilityMode(int eventMask, bool requireStandard);

    // Finds and loads the reference file of a document just opened; true when one was set.
    bool LocateGeoreferencing();
    // Writes the georeference to its reference file, the user choosing another when needed.
    // `imageSaved`: the editor has just written the image, so a reference file beside it that
    // cannot be rewritten describes the image that was there before and is removed. `failure`,
    // when given, receives why the store into the document's own reference file failed.
    bool SynchronizeGeoreference(bool nameFileInWarnings, Geo::EWarningPolicy policy, bool imageSaved = false,
                                 Common::CString* failure = nullptr);
    // Writes the georeference of the file for a document so described; when the user chose
    // another target and replacement is given, it receives that file (owned by the caller).
    static bool SynchronizeGeoreference(bool nameFileInWarnings, Geo::CGeoreferenceFile const& file,
                                        Common::CString const& documentFormat,
                                        Common::CString const& documentPath,
                                        Common::CString const& documentName,
                                        Common::Photoshop::CDocumentGeometry const& geometry,
                                        Common::Photoshop::CDocumentColorInfo const& colorInfo,
                                        Geo::CGeoreferenceFile** replacement, Geo::EWarningPolicy policy,
                                        bool imageSaved = false, Common::CString* failure = nullptr);
    // Writes the georeference to the reference files the user picks; the document's own stays.
    void ExportGeoreference(QWidget& parent) const;
    // Saves the document as a TIFF at the path with the georeference inside it; false when the
    // format is not TIFF or the georeference could not be written (reported to the user).
    bool ConvertToInternalReferenceFormat(Common::CString const& path, Common::CString const& format);
    // Whether a coordinate system may replace the present one.
    bool VerifyOverrideCoordinateSystem(QWidget* parent) const;

    void OnConditionalModeChanged() override;

    // The commands' requests, each carried out as one named History state of the editor (Convert
    // To GeoTIFF saves instead), the new georeference tied to the new state so that undo restores
    // the one before.
    void OnConvertToGeoTiffRequest(Events::CConvertToGeoTiffRequestEvent const& event) override;
    void OnSpecifyCoordinateSystemRequest(Events::CSpecifyCoordinateSystemRequestEvent const& event) override;
    void OnSpecifyReferenceFileRequest(Events::CSpecifyReferenceFileRequestEvent const& event) override;
    void OnGeoCropRequest(Events::CGeoCropRequestEvent const& event) override;
    void OnReprojectionRequest(Events::CTransformRequestEvent const& event) override;

    // The editor's edits of the document: each records the History state the edit made and, where
    // the georeference follows the edit, stores the transformed georeference in it.
    void OnChannelCreated() override;
    void OnChannelDeleted() override;
    void OnCanvasSizeChanged(Events::CCanvasSizeChangedEvent const& event) override;
    void OnCropNonPerspective(Events::CCropNonPerspectiveEvent const& event) override;
    void OnCropPerspective() override;
    void OnCropSelection() override;
    void OnFitImage(Events::CFitImageEvent const& event) override;
    void OnFlipCanvas(Events::CFlipCanvasEvent const& event) override;
    void OnFlipSelection() override;
    void OnImageSizeChanged(Events::CImageSizeChangedEvent const& event) override;
    void OnMoveLayer(int dx, int dy) override;
    void OnMoveSelection(int dx, int dy) override;
    void OnPixelAspectRatioChanged() override;
    void OnResetSelection() override;
    void OnRevealAll() override;
    void OnRevert() override;
    void OnRotateCanvas(Events::CRotateCanvasEvent const& event) override;
    void OnRotateSelection() override;
    void OnSetSelection() override;
    void OnTransformSelection() override;
    void OnTrim(Events::CTrimEvent const& event) override;
    void OnColorModeChanged() override;
    void OnPixelsDepthChanged() override;
    void OnUnknownEvent() override;
    void OnGCP(Events::CGCPEvent& event) override;
    void OnMosaic(Events::CMosaicEvent const& event) override;

    // Records an edit with the state manager, refreshing what the mask names: 1 geometry,
    // 2 selection, 4 colour.
    void OnDocumentEvent(int mask);
    // The document's georeference and the current state's become the given one (none when null);
    // false when nothing changed.
    bool RestoreGeoreference(Geo::CGeoreferenceInfo const* info);
    // The georeference recorded in the current state.
    bool Restore();

    // Measurements of the georeferenced image. Without a georeference they throw
    // CExceptionNonGeoreferenced; those that need a coordinate system
    // CExceptionCoordinateSystemMissing.
    using Extents = Common::CExtents<Common::CVertex<double>, double>;
    // World units per pixel along the top and the left edge, positive whatever the orientation.
    void GetPixelSize(double& x, double& y) const;
    void GetPixelSizeFromCurrentState(double& x, double& y) const;
    // Degrees; 0 when the pixel is not wider than high.
    double GetLatitudeOfTrueScale() const;
    Geo::CControlPoints GetCornersGCPs() const;
    // With the document's geometry when none is given.
    Common::CVertex<double> GetCornerCoordinates(Common::Photoshop::ECornerLocation corner,
                                                 Common::Photoshop::CDocumentGeometry const* geometry) const;
    // The coordinate system unit's abbreviation; empty without one.
    Common::CString GetWorldUnits() const;
    // The box of every border pixel's world position.
    Extents GetWorldExtents() const;
    Extents GetWorldGeodeticExtents() const;
    Common::Geo::ECoordinateSystemMatch CheckCoordinateSystemSuitability(RezIvur::BCoordSys const& cs);
    // Of a geodetic document (else CExceptionNonGeodeticCooordinateSystem).
    double GetCentralLatitude() const;
    // The middle latitude of the corners carried by the transform; CException
    // kErrorCannotEstablishCentralLatitude when they cannot be or span no area.
    double EstimateCentralLatitudeByMidpoint(RezIvur::BCoordTransform const& transform) const;
    // The pixel size in the destination system; with pixelSizeY, the Y size too (square on the
    // ground for a geodetic destination).
    double EstimateDestinationPixelSize(RezIvur::BCoordSys const& destination, double destinationLatitude,
                                        double pixelSize, double* pixelSizeY);

private:
    // Follows the editor's Save As; false (with why, when given) when the georeference could not
    // be written beside or into the saved image.
    bool FollowSavedAs(Common::CString* failure);
    // Puts back the file a Convert to GeoTIFF replaced and the georeference's own reference file,
    // then throws the failure.
    [[noreturn]] void UndoConversion(RezIvur::BFileBackup& kept, Geo::CGeoreferenceFile const& previous,
                                     Common::CString const& path, Common::CString failure);
    // Notes the file a conversion left, so that the editor's report of that save is passed over.
    void RecordConversion(Common::CString const& path);
    // Whether this report of a Save As is the editor's report of the conversion's own save, the
    // file still as the conversion left it; the note is used up either way.
    bool IsReportOfConversion();
    // Records the edit and stores the transformed georeference in its state.
    void StoreTransformed(int mask, Geo::CGeoreferenceInfo const& transformed);
    // Warns (silenceable under the key), then the edit's state gets an invalid georeference.
    void RefuseEdit(Common::CString const& warning, Common::Photoshop::EPSPreferenceKey key, bool restoreKeyEvents);
    // Records the edit and tells the palette the document changed.
    void OnDocumentEventAndFrontChanged(int mask);
    bool IsValidlyGeoreferenced() const;
    // Throws CExceptionCoordinateSystemMissing without one.
    RezIvur::BSharedPtr<RezIvur::BCoordSys> RequireCoordinateSystem() const;
    // Image size and fit image: the transform scales with the image.
    void OnResized();
    // A moved layer or selection moves the selection the current state records.
    void MoveRecordedSelection(int dx, int dy);

    struct SCandidates;

    std::unique_ptr<Geo::CGeoreferenceFile> CopyOfGeoreference() const;
    void SendGeoreferenceChanged() const;
    bool ReadCandidate(Geo::CGeoreferenceFile& file) const;

    int m_documentID;
    std::unique_ptr<DocumentStateManager::CDocumentStateManager> m_stateManager;
    std::unique_ptr<Geo::CGeoreferenceFile> m_georeferenceFile;
    bool m_inImageReady = false;
    bool m_closed = false;
    Common::CString m_lastRecordedFormat;
    bool m_hasLastRecordedTimeData = false;
    Common::CString m_lastRecordedFilePath;
    Common::CString m_lastRecordedName;
    SFileTimeData m_lastRecordedTimeData{};
    // The file a Convert to GeoTIFF left (written whole, or put back as it was) and its times: the
    // editor's own report of the conversion's save, which comes later, is not a new save of it.
    Common::CString m_convertedPath;
    std::optional<SFileTimeData> m_convertedTimes;
};

} // namespace ORV::Core
