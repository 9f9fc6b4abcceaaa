#pragma once

// The document the tiling tests cut: made by the editor, painted with distinct pixels in one
// History state, and saved as a TIFF when a path is given.

#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/Photoshop/PICodes.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>

namespace TilingTest
{

inline PIResult Play(Host::CHostEditor& engine, PIFourCC event, Host::CDescriptor const& descriptor)
{
    return engine.Play(event, &descriptor, kPIDialogSilent);
}

// Returns the new document's ID; the document is the editor's active one.
inline int32_t MakePaintedDocument(Host::CHostEditor& engine, int width, int height,
                                   std::string const& title = std::string(), QString const& tiffPath = QString())
{
    using Host::CDescriptor;
    using Host::CValue;
    CDescriptor document;
    document.Put('Wdth', CValue::UnitFloat('#Pxl', width));
    document.Put('Hght', CValue::UnitFloat('#Pxl', height));
    document.Put('Rslt', CValue::UnitFloat('#Rsl', 72));
    document.Put('Md  ', CValue::Class('RGBM'));
    if (!title.empty())
        document.Put('Nm  ', CValue::Text(title));
    CDescriptor made;
    made.Put('Nw  ', CValue::Object('Dcmn', document));
    EXPECT_EQ(Play(engine, 'Mk  ', made), 0);
    Host::CHostDocument& source = *engine.Documents().Find(engine.Documents().Active()->id);
    Host::CDocumentContent content = *source.content;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int32_t plane = 0; plane < 3; ++plane)
                content.pixels.Set(plane, x, y, ((x * 7 + y * 13 + plane * 50) % 256) / 255.0);
    auto const painted = std::make_shared<Host::CDocumentContent const>(content);
    Host::CDocumentEvents::SetContent(source, painted);
    source.history.Add("Paint", painted);
    if (!tiffPath.isEmpty())
    {
        CDescriptor save;
        save.Put('As  ', CValue::Object('TIFF', CDescriptor{}));
        save.Put('In  ', CValue::Alias(tiffPath.toStdString()));
        EXPECT_EQ(Play(engine, 'save', save), 0);
    }
    return source.id;
}

} // namespace TilingTest
