/*
 * Reprojects the open document layer by layer, with the editor calling the filter back for the
 * pixel work. The outer run checks the destination size, opens one History state, rasterises the
 * layers that cannot move, then duplicates, sizes and positions a copy of each non-empty raster
 * layer and plays an action on it. That action re-enters through OnStart and PerformTransform,
 * which take their input from members the run has just filled: transformer, reader, writer, layer
 * index and the two bounds. Initialize therefore has to precede every played transform. Text
 * layers are moved and scaled without a pixel pass; canvas size, trimming and alpha channels
 * follow.
 */
#include "Plugins/Reprojection/CReprojectionFilter.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/GUI/CBMGProgressReporter.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CBackgroundLayerDesc.h"
#include "Common/Code/Photoshop/CChannelDesc.h"
#include "Common/Code/Photoshop/CDocumentDesc.h"
#include "Common/Code/Photoshop/CImageDesc.h"
#include "Common/Code/Photoshop/CLayerDesc.h"
#include "Common/Code/Photoshop/CLayerGeometryDesc.h"
#include "Common/Code/Photoshop/CLayerPropertyDesc.h"
#include "Common/Code/Photoshop/CMarqueeDesc.h"
#include "Common/Code/Photoshop/CPathDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSCancelException.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Plugins/Reprojection/CEditorSizeLimit.h"
#include "Plugins/Reprojection/CImageReader.h"
#include "Plugins/Reprojection/CImageWriter.h"
#include "Platform/RezIvur/BCoordTransformSettings.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BRasterLayer.h"

#include <QObject>

#include <cmath>
#include <limits>

namespace ORV::Reprojection
{
namespace
{
using Common::Photoshop::CPSException;
using Common::Photoshop::CPSPreferences;

// The text is translated at the first call, not during static initialisation, so a translator
// installed by then is used. It is then kept, and a later language change does not alter it. The
// two functions below work the same way.
Common::CString const& kMessageProgressReprojection()
{
    static Common::CString const text(QObject::tr("Transforming the image data..."));
    return text;
}

Common::CString const& kMessageProgressTransparency()
{
    static Common::CString const text(QObject::tr("Recalculating the transparency..."));
    return text;
}

Common::CString const& kErrorTransformIncomplete()
{
    static Common::CString const text(QObject::tr("The transformation of the layer did not complete."));
    return text;
}

// The transformer's reporter is the caller's only while PerformTransform runs.
class CReporterScope
{
public:
    // The reporter is a local of PerformTransform while the transformer is a member that outlives
    // it. Without the reset in the destructor the transformer would keep a pointer to a dead
    // object.
    CReporterScope(GeoTransform::BRasterTransformer& transformer, RezIvur::BProgressReporter* reporter)
        : m_transformer(transformer)
    {
        m_transformer.m_progressReporter = reporter;
    }
    ~CReporterScope() { m_transformer.m_progressReporter = nullptr; }
    CReporterScope(CReporterScope const&) = delete;
    CReporterScope& operator=(CReporterScope const&) = delete;

private:
    GeoTransform::BRasterTransformer& m_transformer;
};

// The resampling the transformer had before, put back however the pass ends.
class CResamplingScope
{
public:
    explicit CResamplingScope(GeoTransform::BRasterTransformer& transformer)
        : m_transformer(transformer), m_saved(transformer.m_resamplingType)
    {
    }
    ~CResamplingScope() { m_transformer.m_resamplingType = m_saved; }
    CResamplingScope(CResamplingScope const&) = delete;
    CResamplingScope& operator=(CResamplingScope const&) = delete;

private:
    GeoTransform::BRasterTransformer& m_transformer;
    GeoTransform::EResamplingType m_saved;
};

// The source's pixels the reader holds go when the transform ends, however it ends: the filter
// keeps its reader for the next call.
class CReaderPixelsScope
{
public:
    explicit CReaderPixelsScope(CImageReader& reader) : m_reader(reader) {}
    CReaderPixelsScope(CReaderPixelsScope const&) = delete;
    CReaderPixelsScope& operator=(CReaderPixelsScope const&) = delete;
    ~CReaderPixelsScope() { m_reader.ReleasePixels(); }

private:
    CImageReader& m_reader;
};

// The call is armed only while the run plays it.
class CArmScope
{
public:
    // The flag is a member of the filter, held by reference. The destructor sets it to false and
    // does not restore an earlier value, so these scopes must not be nested.
    explicit CArmScope(bool& armed) : m_armed(armed) { m_armed = true; }
    ~CArmScope() { m_armed = false; }
    CArmScope(CArmScope const&) = delete;
    CArmScope& operator=(CArmScope const&) = delete;

private:
    bool& m_armed;
};

// Turns the strip size setting into a whole row count without an out-of-range conversion, which is
// undefined in C++. The fraction is dropped, so 256.9 gives 256 and 0.5 gives 0.
std::uint32_t StripRows(double rows)
{
    // Written as a negation so that NaN, for which every comparison is false, also ends up as 0
    // together with zero and negative sizes.
    if (!(rows > 0.0))
        return 0;
    if (rows >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rows);
}

// A pass the user cancelled ends as a cancel, which no box reports; any other stop is an error.
void RunTransformer(GeoTransform::BRasterTransformer& transformer, Common::Geo::CBMGProgressReporter const& reporter)
{
    // Success is tested first, so a pass that finished is kept even if the user pressed Cancel at
    // the last moment.
    if (transformer.Process())
        return;
    if (reporter.IsCanceled())
        throw Common::Photoshop::CPSCancelException(CEXCEPTION_LOCATION);
    throw Common::CException(kErrorTransformIncomplete(), Common::CException::eNormal, CEXCEPTION_LOCATION);
}
} // namespace

CReprojectionFilter::CReprojectionFilter() : Core::CPSFilterPlugin('HLrf', Common::CString("Reprojection")) {}

CReprojectionFilter::~CReprojectionFilter() = default;

// Builds a new transformer, reader and writer, and stores them in the members at the very end, so
// a throw on the way leaves the previous set in place. The source georeference and m_data must be
// set beforehand.
void CReprojectionFilter::Initialize(int x, int y, int width, int height)
{
    // The shift is applied to a copy because this runs once per layer from the document's origin.
    // Shifting the member would add up: layers at x = 100 and x = 300 would put the second one at
    // 400.
    Core::Geo::CGeoreferenceInfo translated(m_sourceGeoreference);
    translated.Translate(x, y);
    RezIvur::BGeoReference const georeference =
        translated.GetBGeoreference() != nullptr ? *translated.GetBGeoreference() : RezIvur::BGeoReference();
    int const resampling = m_data.GetResamplingMethod();

    RezIvur::BSharedPtr<RezIvur::BImage> const reader(new CImageReader(width, height, resampling));
    RezIvur::BSharedPtr<RezIvur::BRasterLayer> const source(new RezIvur::BRasterLayer);
    source->SetImage(reader);
    source->SetGeoReference(georeference);
    RezIvur::BSharedPtr<RezIvur::BImage> const writer(new CImageWriter(resampling));
    RezIvur::BSharedPtr<RezIvur::BRasterLayer> const destination(new RezIvur::BRasterLayer);
    destination->SetImage(writer);

    RezIvur::BCoordTransformSettings const settings(nullptr, RezIvur::BPolygon(), true, true, false, nullptr, false);
    auto transformer = std::make_unique<GeoTransform::BRasterTransformer>(settings);
    transformer->SetData(source);
    transformer->m_destinationLayer = destination;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const target = m_data.GetDestinationCoordinateSystem();
    transformer->SetTargetCoordSys(target);
    transformer->m_outputArea = GeoTransform::BOutputArea(georeference.GetCoordSys());
    // This fills both resolutions from the source. The geodetic branch below replaces Y and leaves
    // X as set here; the other branch replaces both.
    source->GetResolution(transformer->m_resolutionX, transformer->m_resolutionY);
    transformer->m_resamplingType = m_data.GetResamplingMethod();

    double const latitude = m_data.IsCentralLatitudeAvailable() ? m_data.GetCentralLatitude() : 0.0;
    if (target && target->IsValid() && target->GetType() == RezIvur::BCoordSys::kGeodeticCoordSys)
    {
        // The pixel size is in the target's units here and is scaled by the metre factor at the
        // central latitude: 0.001 with a factor of 111000 becomes 111. Without a central latitude
        // the factor is taken at latitude 0.
        transformer->m_resolutionY = m_data.GetPixelSizeY() * target->GetToMeterFactor(latitude);
        transformer->m_centralLatitude = latitude;
    }
    else
    {
        // This branch also serves a missing or invalid target, so the pixel sizes are used
        // unscaled there.
        transformer->m_resolutionX = m_data.GetPixelSizeX();
        transformer->m_resolutionY = m_data.GetPixelSizeY();
    }
    transformer->m_stripSize = StripRows(m_data.GetStripSize());
    std::vector<RezIvur::BSharedPtr<RezIvur::BCoordTransform const>> transforms;
    // The destination transform is optional; without one an empty list is handed over.
    if (m_data.GetDestinationTransform())
        transforms.emplace_back(m_data.GetDestinationTransform());
    transformer->SetCoordTransforms(transforms);

    // The sources, target, resolutions, strip size and transforms have to be in place before this
    // call. GetDestinationSize and PlaceOnDestinationCanvas rely on the destination layer's
    // rectangle afterwards.
    transformer->Initialize();
    m_transformer = std::move(transformer);
    m_reader = reader;
    m_writer = writer;
    // Marks the set as unused. PerformTransform clears the flag, so a second played call without a
    // new Initialize is refused.
    m_transformerFresh = true;
}

void CReprojectionFilter::GetDestinationSize(int& width, int& height) const
{
    // Both sizes stay 0 when nothing has been initialised yet.
    width = height = 0;
    if (!m_transformer || !m_transformer->m_destinationLayer)
        return;
    RezIvur::BRect const mbr = m_transformer->m_destinationLayer->GetMBR();
    // Extent divided by resolution, rounded to the nearest pixel: 1000 units at 2.5 per pixel give
    // 400. Truncating would turn a quotient such as 399.9999 into 399.
    width = static_cast<int>(std::lround(mbr.GetWidth() / m_transformer->m_resolutionX));
    height = static_cast<int>(std::lround(mbr.GetHeight() / m_transformer->m_resolutionY));
}

void CReprojectionFilter::PlayLayerTransform()
{
    Common::Photoshop::CPIActionDesc const descriptor(true);
    descriptor.PutEnumerated(kCommandKey, kCommandType, kCommandTransform);
    // The scope has to enclose Trigger, because the nested OnStart runs inside that call. It also
    // disarms the filter when Trigger throws.
    CArmScope const armed(m_transformArmed);
    Trigger(descriptor.Get(), nullptr);
}

// Refuses a pixel call that the run did not prepare, such as one started with no layer set up. It
// also guarantees that the walk along the layer list in PerformTransform cannot run off its end.
void CReprojectionFilter::CheckTransformPrepared(ReadImageDocumentDesc const* document) const
{
    bool prepared = m_transformArmed && m_transformerFresh && m_transformer && m_reader && m_writer &&
                    document != nullptr && m_layerIndex >= 1;
    int32_t layers = 0;
    // An unprepared call starts the loop at null, so a null document is not dereferenced. The
    // count then bounds m_layerIndex: index 3 in a document of two layers throws.
    for (ReadLayerDesc const* layer = prepared ? document->layersDescriptor : nullptr; layer != nullptr;
         layer = layer->next)
        ++layers;
    if (!prepared || m_layerIndex > layers)
        throw CPSException(kErrorBadParameters, CEXCEPTION_LOCATION);
}

// Runs the same transformer once for the colour channels and, if the layer has real transparency,
// once more for the mask. Both passes share the reader and writer, which are pointed at other
// channels in between.
void CReprojectionFilter::PerformTransform()
{
    ReadImageDocumentDesc const* document = GetFilterRecord()->documentInfo;
    CheckTransformPrepared(document);
    ReadLayerDesc const* layer = document->layersDescriptor;
    // The list is counted from 1, so index 1 stays on the head and index 3 takes two steps.
    for (int32_t position = 1; position < m_layerIndex; ++position)
        layer = layer->next;
    // Each preparation serves one call.
    m_transformerFresh = false;

    // The members are held as plain BImage pointers, while Init exists on the concrete reader and
    // writer, hence the casts.
    auto* const reader = dynamic_cast<CImageReader*>(m_reader.get());
    auto* const writer = dynamic_cast<CImageWriter*>(m_writer.get());
    if (reader == nullptr || writer == nullptr)
        throw CPSException(kErrorBadParameters, CEXCEPTION_LOCATION);

    Common::GUI::CParentWindow parent;
    // Strip by strip, with a Cancel that stops the pass at the next strip.
    Common::Geo::CBMGProgressReporter reporter(&parent, kMessageProgressReprojection(), 1, true);
    // Declared after the reporter so that it is destroyed first: the transformer lets go of the
    // reporter before the reporter itself goes.
    CReporterScope const reporting(*m_transformer, &reporter);
    CReaderPixelsScope const releasing(*reader);

    reader->Init(layer->compositeChannelsList, layer->transparency, m_sourceLayerBound);
    writer->Init(document->targetCompositeChannels, document->targetTransparency, m_destinationLayerBound);
    RunTransformer(*m_transformer, reporter);
    // The mask pass needs a transparency channel on both sides and a source that is not fully
    // opaque. Otherwise the result of the colour pass stands as it is.
    if (layer->transparency == nullptr || document->targetTransparency == nullptr || reader->IsFullyOpaque())
        return;

    reporter.SetLabel(kMessageProgressTransparency());
    // The transparency channel now takes the place of the colour channels, and no transparency
    // accompanies it on either side.
    reader->Init(layer->transparency, nullptr, m_sourceLayerBound);
    writer->Init(document->targetTransparency, nullptr, m_destinationLayerBound);
    bool nearest = true;
    CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefReprojectionFilterOption, nearest,
                               Common::CString(CPSPreferences::kDefaultPreferenceGroup));
    // The preference decides whether the mask is sampled by nearest neighbour, which creates no
    // intermediate opacity values, or by the method of the colour pass. The scope saves the method
    // before it may be changed.
    CResamplingScope const resampling(*m_transformer);
    if (nearest)
        m_transformer->m_resamplingType = GeoTransform::kNearestNeighbour;
    RunTransformer(*m_transformer, reporter);
}

void CReprojectionFilter::GetCommand(uint32_t& type, uint32_t& value)
{
    ReadCommand(kCommandKey, type, value);
}

int32_t CReprojectionFilter::OnStart()
{
    try
    {
        // Both start as 'null', which the switch accepts as nothing to do, so a call without a
        // command succeeds and leaves the pixels alone.
        uint32_t type = 'null', value = 'null';
        GetCommand(type, value);
        switch (value)
        {
        case kCommandTransform:
            PerformTransform();
            break;
        case kCommandReserved1:
        case kCommandReserved2:
        case 'null':
            break;
        default:
            // Thrown inside the try block on purpose of the handler below, which shows the error
            // and returns the failure code like any other.
            throw CPSException(kErrorBadParameters, CEXCEPTION_LOCATION);
        }
    }
    catch (Common::CException const& error)
    {
        // A cancel yields an empty text and so no box. Both cases return the same code, which the
        // outer run takes as a cancel and does not report a second time.
        auto const* const host = dynamic_cast<Common::Photoshop::CPSException const*>(&error);
        Common::CString const text = host != nullptr && host->IsCancel() ? Common::CString() : error.GetString();
        if (!text.isEmpty())
            Common::GUI::CSafeMessageBox::critical(Common::kProductName(), text, Common::GUI::CMessageBox::Ok);
        return -128;
    }
    return 0;
}

int32_t CReprojectionFilter::OnFinish()
{
    FilterRecord* const record = GetFilterRecord();
    if (record->descriptorParameters != nullptr && record->descriptorParameters->descriptor != nullptr)
    {
        if (sPSHandle != nullptr)
            sPSHandle->Dispose(record->descriptorParameters->descriptor);
        // The filter disposes of the descriptor itself, so the pointer is cleared to keep the
        // disposed handle from being used again.
        record->descriptorParameters->descriptor = nullptr;
    }
    return 0;
}

} // namespace ORV::Reprojection

namespace ORV::Reprojection
{
namespace
{
using Common::Photoshop::CDocumentDesc;
using Common::Photoshop::CImageDesc;
using Common::Photoshop::CLayerDesc;
using Common::Photoshop::CLayerGeometryDesc;
using Common::Photoshop::CLayerProperties;
using Common::Photoshop::CLayerPropertyDesc;

constexpr int32_t kCancelled = -128;
constexpr int32_t kCurrentDocument = -1;

// The alpha channels of a document of that colour mode with that many channels.
int32_t AlphaChannels(uint32_t mode, int32_t channels)
{
    // Alphas are what remains after the colour channels of the mode: 5 channels in 'RGBC' leave 2,
    // and 4 in 'ECMY' leave 0. The max below keeps a short count from going negative.
    int32_t colour = 0;
    switch (mode)
    {
    case 'Gryc':
        colour = 1;
        break;
    case 'ECMY':
        colour = 4;
        break;
    case 'LbCl':
    case 'RGBC':
        colour = 3;
        break;
    default:
        // Other modes count as having no alphas, so Reproject makes no temporary layers for them.
        return 0;
    }
    return std::max(0, channels - colour);
}

// A cancel (the user's, or the filter's after its own box) is not reported again.
void ShowCritical(std::exception const& error)
{
    if (auto const* const host = dynamic_cast<Common::Photoshop::CPSException const*>(&error); host && host->IsCancel())
        return;
    Common::GUI::CSafeMessageBox::critical(Common::kProductName(), Common::CString(QString::fromUtf8(error.what())),
                                           Common::GUI::CMessageBox::Ok);
}

int32_t LayersCount()
{
    return CDocumentDesc::GetDocumentNumberLayersByID(CDocumentDesc::GetCurrentDocumentID());
}
} // namespace

bool CReprojectionFilter::NeedsRasterising(CLayerProperties const& properties)
{
    return !(properties.raster || properties.text || properties.groupEnd || properties.groupStart ||
             properties.adjustment);
}

bool CReprojectionFilter::Execute(CTransformationData const& data)
{
    // Stored first, since the size check, the run and the nested filter call all read the settings
    // from the member.
    m_data = data;
    Core::CDocument const* const document = Core::CDocumentList::Get()->GetCurrentDocument();
    // Without a georeferenced document the georeference already held stays in use, such as one
    // given through SetSourceGeoreference.
    if (document != nullptr && document->IsGeoreferenced())
        m_sourceGeoreference = *document->GetGeoreference();
    if (!DestinationFits())
        return false;
    Common::Photoshop::CPIActionRef reference(true);
    reference.PutIdentifier('Dcmn', static_cast<uint32_t>(CDocumentDesc::GetCurrentDocumentID()));
    // The callback receives this as an untyped pointer and runs inside the call. A non-zero
    // result, including the callback's -128, makes this function return false.
    int32_t const result = Common::Photoshop::CPSActionControl::SuspendHistory(
        SuspendHistoryCallback, this, Common::CString("Transform"), reference.Get());
    return result == 0;
}

bool CReprojectionFilter::DestinationFits()
{
    try
    {
        double resolution = 0.0, canvasWidth = 0.0, canvasHeight = 0.0;
        CImageDesc::GetCanvasGeometryByID(kCurrentDocument, &resolution, &canvasWidth, &canvasHeight);
        // Works out the destination of the whole canvas from its upper-left corner. Nothing in the
        // document changes, and Reproject repeats the set-up later.
        Initialize(0, 0, static_cast<int>(std::lround(canvasWidth)), static_cast<int>(std::lround(canvasHeight)));
        int width = 0, height = 0;
        GetDestinationSize(width, height);
        if (CEditorSizeLimit::Holds(width, height))
            return true;
        QString const text =
            QObject::tr("The transformed image would be %1 x %2 pixels, more than the editor holds (%3 pixels a side, "
                        "%4 pixels in all). A pixel size of %5 or more would fit.")
                .arg(width)
                .arg(height)
                .arg(CEditorSizeLimit::kLargestSide)
                .arg(CEditorSizeLimit::kLargestArea)
                .arg(CEditorSizeLimit::FittingPixelSize(width, height, m_data.GetPixelSizeY()), 0, 'g', 6);
        Common::GUI::CSafeMessageBox::critical(Common::kProductName(), Common::CString(text),
                                               Common::GUI::CMessageBox::Ok);
    }
    catch (std::exception const& error)
    {
        // Errors of the check are shown here and become a plain false, so the History state is not
        // opened.
        ShowCritical(error);
    }
    return false;
}

int32_t CReprojectionFilter::SuspendHistoryCallback(void* filter)
{
    try
    {
        // The pointer must come from a CReprojectionFilter, as the cast is unchecked.
        static_cast<CReprojectionFilter*>(filter)->Execute();
        return 0;
    }
    catch (...)
    {
        // No exception may pass into the editor that made the call. Nothing is shown here because
        // Execute has already reported the error.
        return kCancelled;
    }
}

void CReprojectionFilter::Execute()
{
    try
    {
        // The count is read once, so the loop relies on rasterising neither adding nor removing
        // layers.
        int32_t const count = LayersCount();
        m_destinationGeoreference.Clear();
        for (int32_t index = 1; index <= count; ++index)
        {
            CLayerDesc::SelectLayerByIndex(index);
            if (Common::Photoshop::CPathDesc::IsVectorMask())
                CLayerDesc::RasterizeLayer();
            // The properties are read after the vector mask was dealt with, because that step may
            // already have turned the layer into a raster one.
            if (NeedsRasterising(CLayerPropertyDesc::GetLayerPropertiesByIndexes(kCurrentDocument, index)))
            {
                CLayerDesc::SelectLayerByIndex(index);
                CLayerDesc::RasterizeLayer();
            }
        }
    }
    catch (std::exception const& error)
    {
        ShowCritical(error);
        throw;
    }
    // Forgets an ID left from an earlier run, so the handler below cannot delete a layer this run
    // did not make.
    m_pendingDuplicateID = -2;
    try
    {
        // Reproject runs on the singleton, while m_data and the pending duplicate are handled
        // through this. The filter passed to the callback therefore has to be the singleton
        // itself.
        Get()->Reproject();
    }
    catch (std::exception const& error)
    {
        ShowCritical(error);
        DeletePendingDuplicate();
        throw;
    }
}

void CReprojectionFilter::DeletePendingDuplicate() noexcept
{
    int32_t const duplicate = m_pendingDuplicateID;
    // Cleared before the deletion, so a deletion that fails is not tried again.
    m_pendingDuplicateID = -2;
    if (duplicate == -2)
        return;
    try
    {
        // A failure is swallowed, because the caller is about to rethrow the error that ended the
        // run.
        CLayerDesc::SelectLayerByID(duplicate);
        CLayerDesc::DeleteLayer();
    }
    catch (...)
    {
    }
}

// Merging or flattening comes first; otherwise the temporary layers made from the alpha channels
// would be merged into the picture.
void CReprojectionFilter::Reproject()
{
    switch (m_data.GetProcessLayersOption())
    {
    case kProcessLayersMergeRaster:
        MergeRasterLayers();
        break;
    case kProcessLayersFlatten:
        CLayerDesc::FlattenImage(false);
        break;
    case kProcessLayersLeaveIntact:
        break;
    default:
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    }

    int32_t const documentID = CDocumentDesc::GetCurrentDocumentID();
    int32_t const channels = Common::Photoshop::CChannelDesc::GetChannelsCount();
    int32_t const alphas =
        AlphaChannels(static_cast<uint32_t>(CDocumentDesc::GetDocumentColorModeByID(documentID)), channels);
    // Turns each alpha into a layer, so it is transformed along with the raster layers. With 5
    // channels and 2 alphas the loop covers channels 4 and 5; without alphas it starts past the
    // end and does nothing.
    for (int32_t index = channels - alphas + 1; index <= channels; ++index)
        CLayerDesc::LayerFromChannel(index);

    double resolution = 0.0, canvasWidth = 0.0, canvasHeight = 0.0;
    CImageDesc::GetCanvasGeometryByID(kCurrentDocument, &resolution, &canvasWidth, &canvasHeight);
    Initialize(0, 0, static_cast<int>(std::lround(canvasWidth)), static_cast<int>(std::lround(canvasHeight)));
    m_destinationGeoreference = Core::Geo::CGeoreferenceInfo(m_transformer->m_destinationLayer->GetGeoReference());
    int width = 0, height = 0;
    // The canvas georeference and size must be taken now: the layer passes below call Initialize
    // again and replace m_transformer.
    GetDestinationSize(width, height);

    ReprojectRasterLayers();
    ReprojectTextLayers();
    CImageDesc::SetCanvasSize(width, height, 'LfTp');
    // Trimming comes before the alphas are copied back, so they are pasted at the final canvas
    // size.
    if (m_data.GetTrimEdges())
        TrimEdges(width, height);

    if (alphas <= 0)
        return;
    for (int32_t j = 1; j <= alphas; ++j)
    {
        // The temporary layers are the topmost ones and are paired with the last channels in
        // order. With 7 layers, 5 channels and 2 alphas, layer 6 goes to channel 4 and layer 7 to
        // channel 5.
        CLayerDesc::SelectLayerByIndex(LayersCount() - alphas + j);
        Common::Photoshop::CMarqueeDesc::SelectAll();
        Common::Photoshop::CMarqueeDesc::Copy();
        Common::Photoshop::CChannelDesc::SelectChannelByIndex(channels - alphas + j);
        Common::Photoshop::CMarqueeDesc::SelectAll();
        // The fill replaces the channel's old content, which would otherwise show wherever the
        // pasted layer has no pixels.
        Common::Photoshop::CMarqueeDesc::FillMarquee('Wht ');
        Common::Photoshop::CMarqueeDesc::Paste();
        Common::Photoshop::CMarqueeDesc::ResetMarquee();
    }
    // Deleted in a separate loop, since removing layers during the copy would shift the indexes
    // computed from LayersCount. The topmost layer is looked up anew each time.
    for (int32_t j = 0; j < alphas; ++j)
    {
        CLayerDesc::SelectLayerByIndex(LayersCount());
        CLayerDesc::DeleteLayer();
    }
}

void CReprojectionFilter::TrimEdges(int& width, int& height)
{
    int32_t const documentID = CDocumentDesc::GetCurrentDocumentID();
    // Trims the given sides, reads the size they leave, takes the trim back and cuts the canvas to
    // that size from the other corner.
    auto const trim = [&](bool topLeft) {
        CImageDesc::TrimTransparency(topLeft, topLeft, !topLeft, !topLeft);
        double resolution = 0.0, trimmedWidth = 0.0, trimmedHeight = 0.0;
        CImageDesc::GetCanvasGeometryByID(kCurrentDocument, &resolution, &trimmedWidth, &trimmedHeight);
        // The trim serves to measure the remaining size and is undone straight away; the canvas
        // resize that follows makes the lasting change.
        Common::Photoshop::CPSActionControl::Play('undo', nullptr, kPIDialogSilent, nullptr);
        CImageDesc::SetCanvasSize(trimmedWidth, trimmedHeight, topLeft ? 'RgBt' : 'LfTp');
        // Needs the old width and height, so it must run before they are overwritten below. A
        // canvas cut from 1000 to 940 pixels moves the georeference by 60.
        if (topLeft)
            m_destinationGeoreference.Translate(width - trimmedWidth, height - trimmedHeight);
        width = static_cast<int>(trimmedWidth);
        height = static_cast<int>(trimmedHeight);
    };
    FloatRect bound{};
    CLayerGeometryDesc::GetLayersUnionBound(documentID, bound);
    // Trims the top-left when there is a gap on at least one of those sides. The bounds are read
    // again afterwards, because cutting there shifts the layers' coordinates.
    if (bound.left > 0 || bound.top > 0)
    {
        trim(true);
        CLayerGeometryDesc::GetLayersUnionBound(documentID, bound);
    }
    if (width > bound.right || height > bound.bottom)
        trim(false);
}

void CReprojectionFilter::MergeRasterLayers()
{
    // One raster layer is merged already (the editor would merge it down into the layer below).
    std::list<int32_t> const raster = CLayerDesc::GetLayersList(CLayerProperties::eRaster);
    if (raster.size() < 2)
        return;
    CLayerDesc::SelectLayersByID(raster);
    CLayerDesc::MergeLayers();
}

std::list<CReprojectionFilter::CLayersJunction> CReprojectionFilter::CollectLayers(bool text) const
{
    std::list<CLayersJunction> layers;
    int32_t const count = LayersCount();
    for (int32_t index = 1; index <= count; ++index)
    {
        // The bound and emptiness queries below act on the selected layer. IDs are collected up
        // front because they still identify the layers once duplicates and deletions change the
        // order.
        CLayerDesc::SelectLayerByIndex(index);
        CLayerProperties const properties = CLayerPropertyDesc::GetLayerPropertiesByIndexes(kCurrentDocument, index);
        bool wanted = false;
        if (text && properties.text)
        {
            FloatRect bound{};
            CLayerGeometryDesc::GetLayerBound(bound);
            // A text layer without extent is left out, so no transformer is set up for a rectangle
            // of zero size.
            wanted = bound.right > bound.left && bound.bottom > bound.top;
        }
        else if (!text && properties.raster)
            wanted = !CLayerGeometryDesc::IsLayerEmpty();
        if (wanted)
            layers.push_back(CLayersJunction{CLayerDesc::GetLayerID(), -2, properties});
    }
    return layers;
}

void CReprojectionFilter::PlaceOnDestinationCanvas(double& x, double& y) const
{
    // The upper-left corner is minimum X with maximum Y, as world Y grows upwards. The result is
    // right only if m_destinationGeoreference describes the canvas and m_transformer the current
    // layer.
    RezIvur::BRect const mbr = m_transformer->m_destinationLayer->GetMBR();
    Common::CVertex<double> const page =
        m_destinationGeoreference.World2Page(Common::CVertex<double>(mbr.GetMinX(), mbr.GetMaxY()));
    x = page.GetX();
    y = page.GetY();
}

void CReprojectionFilter::RestoreLayers(std::list<CLayersJunction> const& layers)
{
    for (CLayersJunction const& layer : layers)
    {
        // For raster layers this is the duplicate that replaced the source; for text layers the ID
        // is that of the source itself, so one routine serves both.
        CLayerDesc::SelectLayerByID(layer.m_duplicateLayerID);
        CLayerDesc::ShowLayer(layer.m_properties.visible);
        CLayerDesc::SetLayerTitle(layer.m_properties.name);
        CLayerDesc::LockLayer(layer.m_properties.transparencyLocked, layer.m_properties.compositeLocked,
                              layer.m_properties.positionLocked, layer.m_properties.allLocked);
    }
}

void CReprojectionFilter::ReprojectRasterLayers()
{
    // A background layer can be neither moved nor transparent, so it becomes an ordinary layer
    // first.
    if (Common::Photoshop::CBackgroundLayerDesc::IsThereBackgroundLayer())
        CLayerDesc::LayerFromBackground();
    // Remembered by index, not by ID: the selected layer may be deleted and replaced by its
    // duplicate, which ends up at the same position.
    int32_t const selected = CLayerDesc::GetLayerIndex();
    std::list<CLayersJunction> layers = CollectLayers(false);
    for (CLayersJunction& layer : layers)
    {
        CLayerDesc::SelectLayerByID(layer.m_sourceLayerID);
        // Taken before duplicating. It tells the nested call which layer to read and finds the
        // source again for deletion, as the duplicate goes above it.
        m_layerIndex = CLayerDesc::GetLayerIndex();
        CLayerGeometryDesc::GetLayerBound(m_sourceLayerBound);
        int32_t layerWidth = 0, layerHeight = 0;
        CLayerGeometryDesc::GetLayerSize(layerWidth, layerHeight);
        // The size reads one more than the pixels, hence the subtraction: a reading of 501 stands
        // for 500 pixels.
        Initialize(static_cast<int>(m_sourceLayerBound.left), static_cast<int>(m_sourceLayerBound.top),
                   layerWidth - 1, layerHeight - 1);

        CLayerDesc::DuplicateLayerToDocumentID(kCurrentDocument);
        layer.m_duplicateLayerID = CLayerDesc::GetLayerID();
        // Recorded before the duplicate is altered, so a failure from here on removes it.
        m_pendingDuplicateID = layer.m_duplicateLayerID;
        CLayerDesc::ShowLayer(true);
        // The duplicate is shown and unlocked so that it can be sized, moved and written to.
        // RestoreLayers gives it the source's visibility and locks after the loop.
        CLayerDesc::LockLayer(false, false, false, false);

        int destinationWidth = 0, destinationHeight = 0;
        GetDestinationSize(destinationWidth, destinationHeight);
        double x = 0.0, y = 0.0;
        PlaceOnDestinationCanvas(x, y);
        CLayerGeometryDesc::SetLayerSize(destinationWidth + 1, destinationHeight + 1);
        CLayerGeometryDesc::MoveLayer(x, y);
        // The bound is read back after sizing and moving, since the writer needs the place the
        // layer really has. It must be set before the transform is played.
        CLayerGeometryDesc::GetLayerBound(m_destinationLayerBound);
        PlayLayerTransform();

        CLayerDesc::SelectLayerByIndex(m_layerIndex);
        // Lifts the full lock, which would prevent the deletion, and keeps the source's other
        // locks as they were.
        CLayerDesc::LockLayer(layer.m_properties.transparencyLocked, layer.m_properties.compositeLocked,
                              layer.m_properties.positionLocked, false);
        CLayerDesc::DeleteLayer();
        // From here the duplicate stands in for the deleted source, so a later failure must not
        // remove it through the handler.
        m_pendingDuplicateID = -2;
    }
    RestoreLayers(layers);
    CLayerDesc::SelectLayerByIndex(selected);
}

void CReprojectionFilter::ReprojectTextLayers()
{
    int32_t const selected = CLayerDesc::GetLayerIndex();
    std::list<CLayersJunction> layers = CollectLayers(true);
    for (CLayersJunction& layer : layers)
    {
        CLayerDesc::SelectLayerByID(layer.m_sourceLayerID);
        layer.m_duplicateLayerID = layer.m_sourceLayerID;
        FloatRect bound{};
        CLayerGeometryDesc::GetLayerBound(bound);
        int32_t layerWidth = 0, layerHeight = 0;
        CLayerGeometryDesc::GetLayerSize(layerWidth, layerHeight);
        // Used here for the destination rectangle alone; the reader and writer it creates are not
        // played, as the text stays editable.
        Initialize(static_cast<int>(bound.left), static_cast<int>(bound.top), layerWidth - 1, layerHeight - 1);
        int destinationWidth = 0, destinationHeight = 0;
        GetDestinationSize(destinationWidth, destinationHeight);
        double x = 0.0, y = 0.0;
        PlaceOnDestinationCanvas(x, y);
        // The locks come off before the move and the scaling, and RestoreLayers sets them again
        // from the saved properties.
        CLayerDesc::LockLayer(false, false, false, false);
        CLayerGeometryDesc::MoveLayer(x, y);
        // A layer's size reads one more than its pixels, as SetLayerSize above.
        CLayerGeometryDesc::ScaleLayer(destinationWidth + 1, destinationHeight + 1);
    }
    RestoreLayers(layers);
    CLayerDesc::SelectLayerByIndex(selected);
}

} // namespace ORV::Reprojection
