#pragma once

// Documents the mosaicking tests put together: each is a window onto one world grid of 2-unit
// pixels whose pixel (0, 0) lies at world (1000, 5000), so that every pixel's value tells where it
// belongs. A document is opened in the editor with a world file beside it and listed by the
// product, which finds its georeference.

#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <string>

namespace MosaicTest
{

constexpr double kOriginX = 1000.0;
constexpr double kOriginY = 5000.0;
constexpr double kPixel = 2.0;

// The value of the grid's pixel (x, y): distinct for neighbours in both directions, 8-bit exact.
inline double GridValue(int x, int y)
{
    return ((x + 1000) * 7 + (y + 1000) * 13) % 251 / 255.0;
}

struct SGridDocument
{
    int32_t id = 0;
    ORV::Core::CDocument* product = nullptr;
};

// A width x height document whose pixel (0, 0) is the grid's pixel (left, top), painted with the
// grid's values at the nearest whole grid pixel; without a world file when `georeferenced` is false.
inline SGridDocument OpenGridDocument(Host::CHostEditor& engine, std::string const& folder,
                                      std::string const& name, int width, int height, double left, double top,
                                      bool georeferenced = true,
                                      PIFourCC mode = Host::CHostDocument::kModeRGB, int depth = 8)
{
    std::string const image = folder + "/" + name + ".jpg";
    std::ofstream(image) << "x";
    if (georeferenced)
        std::ofstream(folder + "/" + name + ".jgw") << std::setprecision(17) << kPixel << "\n0\n0\n"
                                                    << -kPixel << "\n"
                                                    << kOriginX + kPixel * left + kPixel / 2 << "\n"
                                                    << kOriginY - kPixel * top - kPixel / 2 << "\n";
    Host::CDocumentContent content = Host::CDocumentContent::Blank(width, height, 72, mode, depth);
    if (mode == Host::CHostDocument::kModeRGB)
    {
        int const gridLeft = static_cast<int>(std::lround(left));
        int const gridTop = static_cast<int>(std::lround(top));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int plane = 0; plane < 3; ++plane)
                    content.pixels.Set(plane, x, y, GridValue(gridLeft + x, gridTop + y));
    }
    Host::CHostDocument record;
    record.title = name + ".jpg";
    record.path = image;
    record.format = "JPEG";
    SGridDocument made;
    made.id = Host::CDocumentEvents::OpenDocument(engine, record, std::move(content), "Open");
    ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
    made.product = list->FindDocument(made.id);
    if (made.product == nullptr)
        made.product = list->AddDocument(made.id);
    list->SetCurrentDocument(made.product);
    if (georeferenced)
    {
        EXPECT_TRUE(made.product->LocateGeoreferencing()) << name;
    }
    return made;
}

} // namespace MosaicTest
