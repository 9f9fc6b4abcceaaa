/*
 * Adds to a document's property descriptor what is read from its pixels, channels, layers and
 * selection, delegating the channel count and the layer properties to the classes that handle
 * them.
 */
#include "Host/Documents/CDocumentObjects.h"

#include "Host/Documents/CLayerObjects.h"
#include "Host/Documents/CSelectionEvents.h"
#include "Platform/Photoshop/PICodes.h"

namespace Host
{

void CDocumentObjects::DescribeContent(CDocumentContent const& content, CDescriptor& properties)
{
    properties.Put('NmbO', CValue::Integer(CSelectionEvents::ChannelCount(content)));
    CLayerObjects::DescribeDocument(content, properties);
    CPixelRect const bounds = content.SelectionBounds();
    if (bounds.IsEmpty())
    {
        // The descriptor belongs to the caller and may already hold a selection, so an empty one
        // is removed rather than just not written.
        properties.Erase('fsel');
        return;
    }
    CDescriptor rectangle;
    rectangle.Put('Left', CValue::UnitFloat(kPIUnitPixels, bounds.left));
    rectangle.Put('Top ', CValue::UnitFloat(kPIUnitPixels, bounds.top));
    rectangle.Put('Rght', CValue::UnitFloat(kPIUnitPixels, bounds.right));
    rectangle.Put('Btom', CValue::UnitFloat(kPIUnitPixels, bounds.bottom));
    properties.Put('fsel', CValue::Object('Rctn', rectangle));
}

} // namespace Host
