#pragma once

#include "Plugins/Tiling/CDestinationSchema.h"
#include "Plugins/Tiling/ETilingUnit.h"

#include <cstdint>

namespace ORV::Tile
{

class ITiledDocumentLookup;

// The document the Tile dialog works on (by host document ID, with its size in pixels) and the
// conversions of a length between pixels, ground units and percent of the image. The schemas the
// user last confirmed are remembered here for every later tiling until the editor quits.
class CTilingDialogData
{
public:
    // Which axis a length lies on.
    enum orientation : int
    {
        eHorizontal = 0,
        eVertical = 1
    };

    struct STilingSchema
    {
        float m_horTiles = 1.0f;
        float m_vertTiles = 1.0f;
        // In m_unit: pixels or ground units.
        float m_tileWidth = 1.0f;
        float m_tileHeight = 1.0f;
        // 0 by number of tiles, 1 by size of tiles.
        int32_t m_schema = 0;
        int32_t m_unit = ePixels;
    };

    struct SMarginSchema
    {
        float m_horMargin = 0.0f;
        float m_vertMargin = 0.0f;
        int32_t m_unit = ePixels;
    };

    static constexpr int32_t kByTilesNumber = 0;
    static constexpr int32_t kByTilesSize = 1;

    // Proposes the document's folder as the destination while none is remembered.
    CTilingDialogData(int documentID, int width, int height);

    int GetDocumentID() const { return m_documentID; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Found, with a valid georeference.
    bool IsGeoreferenced() const;
    // Georeferenced, with a coordinate system: ground units can be offered.
    bool HasGroundUnits() const;

    float PercentToPixels(orientation o, float value) const;
    float PixelsToPercent(orientation o, float value) const;
    float GroundUnitsToPixels(orientation o, float value) const;
    float PixelsToGroundUnits(orientation o, float value) const;
    float PercentToGroundUnits(orientation o, float value) const;
    float GroundUnitsToPercent(orientation o, float value) const;
    // A value given in `from` expressed in `to`; equal units give it back unchanged.
    float UnitsToUnits(unit to, unit from, orientation o, float value) const;

    // The documents the conversions and the dialog ask; null puts the document list back.
    static void SetDocumentLookup(ITiledDocumentLookup const* lookup);
    static ITiledDocumentLookup const& DocumentLookup();

    // Back to the defaults of a fresh start.
    static void ResetSchemas();

    static STilingSchema s_tilingSchema;
    static SMarginSchema s_marginSchema;
    static CDestinationSchema s_destinationSchema;

    // The width or the height in pixels; 0 for another orientation.
    float SizeOf(orientation o) const;

private:
    // False when not georeferenced or for another orientation.
    bool PixelSizeOf(orientation o, double& size) const;

    int32_t m_documentID;
    int32_t m_width;
    int32_t m_height;
};

} // namespace ORV::Tile
