// The editor's pixel work on the road a reprojection takes, over a 4096 x 4096 RGB document: the
// background made a layer, a layer grown by a filled strip and shrunk by a cleared one (through a
// rectangular selection), and the flatten a save does of a layer with a transparent border.

#include "Host/Documents/CDocumentContent.h"
#include "Host/Documents/CLayerEvents.h"
#include "Host/Documents/CLayerPixels.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{

constexpr int32_t kSide = 4096;
// The strips are this many rows of the layer's bottom.
constexpr int32_t kStrip = 512;

// An RGB document of the depth with a pattern in every plane.
Host::CDocumentContent Document(int32_t depth)
{
    Host::CDocumentContent content = Host::CDocumentContent::Blank(kSide, kSide, 72.0, Host::kModeRGB, depth, false);
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        uint8_t* bytes = content.pixels.Plane(plane);
        std::size_t const count = static_cast<std::size_t>(kSide) * kSide * content.pixels.BytesPerSample();
        for (std::size_t at = 0; at < count; ++at)
            bytes[at] = static_cast<uint8_t>((at * 7 + static_cast<std::size_t>(plane) * 31) & 0x7F);
    }
    return content;
}

// The document's background as its one layer, with a transparent frame of 64 pixels.
Host::CDocumentContent WithLayer(int32_t depth)
{
    Host::CDocumentContent content = Document(depth);
    Host::CHostLayer layer = Host::CLayerPixels::LayerOfBackground(content);
    int32_t const alpha = layer.pixels.PlaneCount() - 1;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            if (x < 64 || y < 64 || x >= kSide - 64 || y >= kSide - 64)
                layer.pixels.Set(alpha, x, y, 0.0);
    content.layers.BackgroundToLayer(std::move(layer));
    return content;
}

void LayerOfBackground(benchmark::State& state)
{
    Host::CDocumentContent const content = Document(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        Host::CHostLayer const layer = Host::CLayerPixels::LayerOfBackground(content);
        benchmark::DoNotOptimize(layer.pixels.Plane(0));
    }
}

void FillStrip(benchmark::State& state)
{
    Host::CDocumentContent content = WithLayer(static_cast<int32_t>(state.range(0)));
    content.SelectRect(Host::CPixelRect{0, kSide - kStrip, kSide, kSide});
    std::vector<double> const white = Host::CLayerPixels::GrayColour(content, 1.0);
    for (auto _ : state)
    {
        Host::CHostLayer layer = *content.layers.At(1);
        Host::CLayerPixels::FillLayer(content, layer, white, 1.0);
        benchmark::DoNotOptimize(layer.pixels.Plane(0));
    }
}

void ClearStrip(benchmark::State& state)
{
    Host::CDocumentContent content = WithLayer(static_cast<int32_t>(state.range(0)));
    content.SelectRect(Host::CPixelRect{0, kSide - kStrip, kSide, kSide});
    for (auto _ : state)
    {
        Host::CHostLayer layer = *content.layers.At(1);
        Host::CLayerPixels::ClearLayer(content, layer);
        benchmark::DoNotOptimize(layer.pixels.Plane(3));
    }
}

void Flatten(benchmark::State& state)
{
    Host::CDocumentContent const content = WithLayer(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        Host::CPixelPlanes pixels = Host::CLayerEvents::Composite(content);
        benchmark::DoNotOptimize(pixels.Plane(0));
    }
}

} // namespace

BENCHMARK(LayerOfBackground)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FillStrip)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClearStrip)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Flatten)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
