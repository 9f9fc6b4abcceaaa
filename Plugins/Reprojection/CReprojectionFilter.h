#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/Photoshop/FloatRect.h"
#include "Core/Events/Requests/CTransformationData.h"
#include "Core/General/CPSFilterPlugin.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/GeoTransform/BRasterTransformer.h"
#include "Platform/RezIvur/BImage.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <cstdint>
#include <memory>

namespace ORV::Reprojection
{

// The hidden reprojection filter ('HLrf', "Reprojection"). The Transform run sets the raster
// transformer up for the whole canvas and for each layer (Initialize), then plays the filter's own
// event on the layer's duplicate; the editor calls the filter back, which transforms the pixels
// (PerformTransform).
class CReprojectionFilter : public Core::CPSFilterPlugin, public Common::CSingleton<CReprojectionFilter>
{
public:
    static constexpr uint32_t kCommandKey = 'ArkC';
    static constexpr uint32_t kCommandType = 'ArtC';
    static constexpr uint32_t kCommandTransform = 'HLeT';
    static constexpr uint32_t kCommandReserved1 = 'HLeR';
    static constexpr uint32_t kCommandReserved2 = 'HLeI';
    // The editor's "bad filter parameters".
    static constexpr int32_t kErrorBadParameters = -30100;

    CReprojectionFilter();
    ~CReprojectionFilter() override;

    int32_t OnStart() override;
    int32_t OnFinish() override;
    // The enumerated 'ArkC' of the played descriptor; 'null' and 'null' without one.
    void GetCommand(uint32_t& type, uint32_t& value) override;

    // Sets the transformer, the reader and the writer up for the rectangle at (x, y) of the
    // source georeference's document; width and height are the reader's image size.
    void Initialize(int x, int y, int width, int height);
    // Transforms the filter's target layer from the source layer at m_layerIndex.
    void PerformTransform();
    // The destination raster's size in pixels.
    void GetDestinationSize(int& width, int& height) const;
    // Plays the filter's event {'ArkC': 'HLeT'} for the layer the run prepared; only a call made
    // this way may transform pixels.
    void PlayLayerTransform();

    // The document's georeference the run works from (the current document's, copied by the run).
    void SetSourceGeoreference(Core::Geo::CGeoreferenceInfo const& georeference) { m_sourceGeoreference = georeference; }

    Core::Geo::CGeoreferenceInfo m_destinationGeoreference;

    // The run's state, read by the nested filter call.
    CTransformationData m_data;
    FloatRect m_sourceLayerBound{};
    FloatRect m_destinationLayerBound{};
    int32_t m_layerIndex = 0;
    std::unique_ptr<GeoTransform::BRasterTransformer> m_transformer;
    RezIvur::BSharedPtr<RezIvur::BImage> m_reader;
    RezIvur::BSharedPtr<RezIvur::BImage> m_writer;

private:
    void CheckTransformPrepared(ReadImageDocumentDesc const* document) const;

    Core::Geo::CGeoreferenceInfo m_sourceGeoreference;
    bool m_transformArmed = false;
    bool m_transformerFresh = false;
};

} // namespace ORV::Reprojection
