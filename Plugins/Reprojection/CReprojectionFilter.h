#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/Photoshop/FloatRect.h"
#include "Core/Events/Requests/CTransformationData.h"
#include "Core/General/CPSFilterPlugin.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/GeoTransform/BRasterTransformer.h"
#include "Platform/RezIvur/BImage.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include "Common/Code/Photoshop/CLayerProperties.h"

#include <cstdint>
#include <list>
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

    // A layer the run moves: the source, the layer that replaces it (-2 until known) and the
    // source's kind, visibility, locks and name as read before the pass.
    struct CLayersJunction
    {
        int32_t m_sourceLayerID = -2;
        int32_t m_duplicateLayerID = -2;
        Common::Photoshop::CLayerProperties m_properties;
    };

    CReprojectionFilter();
    ~CReprojectionFilter() override;

    // Reprojects the current document by `data` as one History state "Transform": true when the
    // editor reported success, with the document's new georeference in m_destinationGeoreference.
    // After false the document is as it was. A destination larger than the editor holds is refused
    // before anything is changed. Editor errors other than a cancel throw.
    bool Execute(CTransformationData const& data);
    // The editor's call inside the History state: Execute() on the filter; 0, or -128 on any error.
    static int32_t SuspendHistoryCallback(void* filter);
    // Raster, text, group markers and adjustment layers move as they are; any other layer is
    // rasterised first (as is a layer with a vector mask).
    static bool NeedsRasterising(Common::Photoshop::CLayerProperties const& properties);
    // Rasterises the layers the run cannot move, then Reproject(); an error is shown in the critical
    // box and goes on (after the duplicate in progress, if any, was deleted).
    void Execute();
    void Reproject();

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
    // Sets the transformer up for the whole canvas and answers whether the editor can hold the
    // destination; otherwise (or when it cannot be set up) shows the critical box that says why.
    bool DestinationFits();
    void MergeRasterLayers();
    void ReprojectRasterLayers();
    void ReprojectTextLayers();
    // Trims the transparent edges of the destination canvas of w x h; the top-left trim moves the
    // destination georeference.
    void TrimEdges(int& width, int& height);
    // The destination raster's upper-left corner on the destination canvas.
    void PlaceOnDestinationCanvas(double& x, double& y) const;
    // The layers of the current document of one kind with non-empty bounds, bottom first.
    std::list<CLayersJunction> CollectLayers(bool text) const;
    static void RestoreLayers(std::list<CLayersJunction> const& layers);
    void DeletePendingDuplicate() noexcept;
    void CheckTransformPrepared(ReadImageDocumentDesc const* document) const;

    Core::Geo::CGeoreferenceInfo m_sourceGeoreference;
    // The duplicate made for the layer in progress, until its source was deleted; -2 otherwise.
    int32_t m_pendingDuplicateID = -2;
    bool m_transformArmed = false;
    bool m_transformerFresh = false;
};

} // namespace ORV::Reprojection
