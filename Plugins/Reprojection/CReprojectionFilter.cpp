#include "Plugins/Reprojection/CReprojectionFilter.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/GUI/CBMGProgressReporter.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CParentWindow.h"
#include "Common/Code/GUI/CSafeMessageBox.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Utilities/CommonConstants.h"
#include "Plugins/Reprojection/CImageReader.h"
#include "Plugins/Reprojection/CImageWriter.h"
#include "Platform/RezIvur/BCoordTransformSettings.h"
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

// The call is armed only while the run plays it.
class CArmScope
{
public:
    explicit CArmScope(bool& armed) : m_armed(armed) { m_armed = true; }
    ~CArmScope() { m_armed = false; }
    CArmScope(CArmScope const&) = delete;
    CArmScope& operator=(CArmScope const&) = delete;

private:
    bool& m_armed;
};

std::uint32_t StripRows(double rows)
{
    if (!(rows > 0.0))
        return 0;
    if (rows >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rows);
}

void RunTransformer(GeoTransform::BRasterTransformer& transformer)
{
    if (!transformer.Process())
        throw Common::CException(kErrorTransformIncomplete(), Common::CException::eNormal, CEXCEPTION_LOCATION);
}
} // namespace

CReprojectionFilter::CReprojectionFilter() : Core::CPSFilterPlugin('HLrf', Common::CString("Reprojection")) {}

CReprojectionFilter::~CReprojectionFilter() = default;

void CReprojectionFilter::Initialize(int x, int y, int width, int height)
{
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
    source->GetResolution(transformer->m_resolutionX, transformer->m_resolutionY);
    transformer->m_resamplingType = m_data.GetResamplingMethod();

    double const latitude = m_data.IsCentralLatitudeAvailable() ? m_data.GetCentralLatitude() : 0.0;
    if (target && target->IsValid() && target->GetType() == RezIvur::BCoordSys::kGeodeticCoordSys)
    {
        transformer->m_resolutionY = m_data.GetPixelSizeY() * target->GetToMeterFactor(latitude);
        transformer->m_centralLatitude = latitude;
    }
    else
    {
        transformer->m_resolutionX = m_data.GetPixelSizeX();
        transformer->m_resolutionY = m_data.GetPixelSizeY();
    }
    transformer->m_stripSize = StripRows(m_data.GetStripSize());
    std::vector<RezIvur::BSharedPtr<RezIvur::BCoordTransform const>> transforms;
    if (m_data.GetDestinationTransform())
        transforms.emplace_back(m_data.GetDestinationTransform());
    transformer->SetCoordTransforms(transforms);

    transformer->Initialize();
    m_transformer = std::move(transformer);
    m_reader = reader;
    m_writer = writer;
    m_transformerFresh = true;
}

void CReprojectionFilter::GetDestinationSize(int& width, int& height) const
{
    width = height = 0;
    if (!m_transformer || !m_transformer->m_destinationLayer)
        return;
    RezIvur::BRect const mbr = m_transformer->m_destinationLayer->GetMBR();
    width = static_cast<int>(std::lround(mbr.GetWidth() / m_transformer->m_resolutionX));
    height = static_cast<int>(std::lround(mbr.GetHeight() / m_transformer->m_resolutionY));
}

void CReprojectionFilter::PlayLayerTransform()
{
    Common::Photoshop::CPIActionDesc const descriptor(true);
    descriptor.PutEnumerated(kCommandKey, kCommandType, kCommandTransform);
    CArmScope const armed(m_transformArmed);
    Trigger(descriptor.Get(), nullptr);
}

void CReprojectionFilter::CheckTransformPrepared(ReadImageDocumentDesc const* document) const
{
    bool prepared = m_transformArmed && m_transformerFresh && m_transformer && m_reader && m_writer &&
                    document != nullptr && m_layerIndex >= 1;
    int32_t layers = 0;
    for (ReadLayerDesc const* layer = prepared ? document->layersDescriptor : nullptr; layer != nullptr;
         layer = layer->next)
        ++layers;
    if (!prepared || m_layerIndex > layers)
        throw CPSException(kErrorBadParameters, CEXCEPTION_LOCATION);
}

void CReprojectionFilter::PerformTransform()
{
    ReadImageDocumentDesc const* document = GetFilterRecord()->documentInfo;
    CheckTransformPrepared(document);
    ReadLayerDesc const* layer = document->layersDescriptor;
    for (int32_t position = 1; position < m_layerIndex; ++position)
        layer = layer->next;
    // Each preparation serves one call.
    m_transformerFresh = false;

    auto* const reader = dynamic_cast<CImageReader*>(m_reader.get());
    auto* const writer = dynamic_cast<CImageWriter*>(m_writer.get());
    if (reader == nullptr || writer == nullptr)
        throw CPSException(kErrorBadParameters, CEXCEPTION_LOCATION);

    Common::GUI::CParentWindow parent;
    Common::Geo::CBMGProgressReporter reporter(&parent, kMessageProgressReprojection(), 2);
    CReporterScope const reporting(*m_transformer, &reporter);

    reader->Init(layer->compositeChannelsList, layer->transparency, m_sourceLayerBound);
    writer->Init(document->targetCompositeChannels, document->targetTransparency, m_destinationLayerBound);
    RunTransformer(*m_transformer);
    if (layer->transparency == nullptr || document->targetTransparency == nullptr || reader->IsFullyOpaque())
        return;

    reporter.SetLabel(kMessageProgressTransparency());
    reader->Init(layer->transparency, nullptr, m_sourceLayerBound);
    writer->Init(document->targetTransparency, nullptr, m_destinationLayerBound);
    bool nearest = true;
    CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefReprojectionFilterOption, nearest,
                               Common::CString(CPSPreferences::kDefaultPreferenceGroup));
    CResamplingScope const resampling(*m_transformer);
    if (nearest)
        m_transformer->m_resamplingType = GeoTransform::kNearestNeighbour;
    RunTransformer(*m_transformer);
}

void CReprojectionFilter::GetCommand(uint32_t& type, uint32_t& value)
{
    type = 'null';
    value = 'null';
    FilterRecord const* record = GetFilterRecord();
    if (record->descriptorParameters == nullptr || record->descriptorParameters->descriptor == nullptr)
        return;
    Common::Photoshop::CPIActionDesc const descriptor(record->descriptorParameters->descriptor);
    if (descriptor.HasKey(kCommandKey))
        descriptor.GetEnumerated(kCommandKey, &type, &value);
}

int32_t CReprojectionFilter::OnStart()
{
    try
    {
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
            throw CPSException(kErrorBadParameters, CEXCEPTION_LOCATION);
        }
    }
    catch (Common::CException const& error)
    {
        Common::CString const text = error.GetString();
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
        record->descriptorParameters->descriptor = nullptr;
    }
    return 0;
}

} // namespace ORV::Reprojection
