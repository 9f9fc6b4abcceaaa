/*
 * Converts lengths between pixels, ground units and percent for one document, with pixels as the
 * middle step between the other two. Image size comes from the object, while georeference and
 * pixel size are asked afresh from the current document lookup at each call. The remembered
 * schemas and the lookup are static, so all objects share them.
 */
#include "Plugins/Tiling/CTilingDialogData.h"

#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Plugins/Tiling/CTiledDocumentListLookup.h"

#include <cmath>

namespace ORV::Tile
{

namespace
{

CTiledDocumentListLookup const s_documentListLookup;
ITiledDocumentLookup const* s_lookup = nullptr;

} // namespace

CTilingDialogData::STilingSchema CTilingDialogData::s_tilingSchema;
CTilingDialogData::SMarginSchema CTilingDialogData::s_marginSchema;
CDestinationSchema CTilingDialogData::s_destinationSchema;

CTilingDialogData::CTilingDialogData(int documentID, int width, int height)
    : m_documentID(documentID), m_width(width), m_height(height)
{
    // Only an empty path is filled, so a folder remembered from an earlier document stays for the
    // next one.
    if (s_destinationSchema.m_path.isEmpty() && DocumentLookup().IsDocumentOpen(documentID))
        s_destinationSchema.m_path =
            Common::Utilities::CFilePathUtils::GetFolder(DocumentLookup().GetFilePath(documentID));
}

void CTilingDialogData::SetDocumentLookup(ITiledDocumentLookup const* lookup)
{
    // Only the pointer is kept, so the lookup must outlive its use here or be replaced with null
    // first.
    s_lookup = lookup;
}

ITiledDocumentLookup const& CTilingDialogData::DocumentLookup()
{
    return s_lookup != nullptr ? *s_lookup : s_documentListLookup;
}

void CTilingDialogData::ResetSchemas()
{
    // The schemas are static, so existing objects see the defaults at once. A lookup set through
    // SetDocumentLookup stays.
    s_tilingSchema = STilingSchema();
    s_marginSchema = SMarginSchema();
    s_destinationSchema = CDestinationSchema();
}

bool CTilingDialogData::IsGeoreferenced() const
{
    ITiledDocumentLookup const& lookup = DocumentLookup();
    if (!lookup.IsDocumentOpen(m_documentID))
        return false;
    Core::Geo::CGeoreferenceInfo const* georeference = lookup.FindGeoreference(m_documentID);
    return georeference != nullptr && georeference->IsValid();
}

bool CTilingDialogData::HasGroundUnits() const
{
    // IsGeoreferenced must come first: it rules out the null pointer that is dereferenced after
    // it.
    return IsGeoreferenced() && DocumentLookup().FindGeoreference(m_documentID)->HasCoordinateSystem();
}

float CTilingDialogData::SizeOf(orientation o) const
{
    switch (o)
    {
    case eHorizontal:
        return static_cast<float>(m_width);
    case eVertical:
        return static_cast<float>(m_height);
    default:
        return 0.0f;
    }
}

bool CTilingDialogData::PixelSizeOf(orientation o, double& size) const
{
    // On failure size is left untouched, so callers must test the result before using it.
    if ((o != eHorizontal && o != eVertical) || !IsGeoreferenced())
        return false;
    double x = 0.0;
    double y = 0.0;
    if (!DocumentLookup().GetPixelSize(m_documentID, x, y))
        return false;
    size = o == eHorizontal ? x : y;
    return true;
}

float CTilingDialogData::PercentToPixels(orientation o, float value) const
{
    if (o != eHorizontal && o != eVertical)
        return 0.0f;
    // Rounds to whole pixels, halves away from zero: 10 percent of 1005 is 100.5 and gives 101.
    return std::roundf(SizeOf(o) * value / 100.0f);
}

float CTilingDialogData::PixelsToPercent(orientation o, float value) const
{
    if (o != eHorizontal && o != eVertical)
        return 0.0f;
    // Isn't rounded, so the 101 pixels above come back as about 10.05 percent, not 10.
    return value / SizeOf(o) * 100.0f;
}

float CTilingDialogData::GroundUnitsToPixels(orientation o, float value) const
{
    double pixelSize = 0.0;
    // Stricter than the way back, which needs no coordinate system. The 0 for a failure looks the
    // same as a converted 0.
    if (!HasGroundUnits() || !PixelSizeOf(o, pixelSize) || pixelSize == 0.0)
        return 0.0f;
    return std::roundf(static_cast<float>(static_cast<double>(value) / pixelSize));
}

float CTilingDialogData::PixelsToGroundUnits(orientation o, float value) const
{
    double pixelSize = 0.0;
    if (!PixelSizeOf(o, pixelSize))
        return 0.0f;
    return static_cast<float>(static_cast<double>(value) * pixelSize);
}

float CTilingDialogData::PercentToGroundUnits(orientation o, float value) const
{
    // Passes through whole pixels: 10 percent of 1005 pixels of size 0.5 gives 101 pixels, so 50.5
    // and not 50.25.
    return PixelsToGroundUnits(o, PercentToPixels(o, value));
}

float CTilingDialogData::GroundUnitsToPercent(orientation o, float value) const
{
    // Tested before the division, because SizeOf gives 0 for another orientation.
    if (o != eHorizontal && o != eVertical)
        return 0.0f;
    return GroundUnitsToPixels(o, value) / SizeOf(o) * 100.0f;
}

// The target unit comes before the source unit: (ePixels, ePercent, eHorizontal, 10) turns 10
// percent into pixels.
float CTilingDialogData::UnitsToUnits(unit to, unit from, orientation o, float value) const
{
    // Equal units return before any lookup, so this works without a georeference and adds no
    // rounding.
    if (to == from)
        return value;
    switch (to)
    {
    case ePixels:
        if (from == eGroundUnits)
            return GroundUnitsToPixels(o, value);
        if (from == ePercent)
            return PercentToPixels(o, value);
        return 0.0f;
    case eGroundUnits:
        if (from == ePixels)
            return PixelsToGroundUnits(o, value);
        if (from == ePercent)
            return PercentToGroundUnits(o, value);
        return 0.0f;
    case ePercent:
        if (from == ePixels)
            return PixelsToPercent(o, value);
        if (from == eGroundUnits)
            return GroundUnitsToPercent(o, value);
        return 0.0f;
    default:
        return 0.0f;
    }
}

} // namespace ORV::Tile
