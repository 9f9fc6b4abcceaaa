// Reading and writing a 4096 x 4096 RGB layer through the editor's channel ports, the way filters
// read and write document pixels.

#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CReadChannelDesc.h"
#include "Host/Documents/CChannelChains.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Pixels/CPlaneStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using Common::Photoshop::CReadChannelDesc;

// Three planes of this side take 48 MiB at 8 bits and 96 MiB at 16.
constexpr int32_t kSide = 4096;

// One editor with an RGB layer of the size and the chain of its three channels.
struct Layer
{
    Layer(int32_t depth) : store(std::make_shared<Host::CPlaneStore>(kSide, kSide, 3, depth))
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        // The values vary by position and plane: plane 1 at x = 10, y = 2 gets 30 + 10 + 1 = 41.
        for (int32_t plane = 0; plane < 3; ++plane)
            store->Fill(plane, [plane](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 3 + y * 5 + plane); });
        first = chains.AddChain(store, {{1, 0, "Red"}, {2, 1, "Green"}, {3, 2, "Blue"}});
        // The result is dropped; the call is paired with Destroy in the destructor.
        Common::CHostVersion::GetMajorVersion();
    }
    // Undoes the constructor's steps in reverse. The members outlive this body, so the engine
    // still exists when its suites are released.
    ~Layer()
    {
        Common::CHostVersion::Destroy();
        Common::Photoshop::CPSSuites::Release();
    }

    // Must stay declared before chains, whose initializer uses the engine's ports.
    Host::CHostEditor engine;
    std::shared_ptr<Host::CPlaneStore> store;
    Host::CChannelChains chains{engine.ChannelPorts()};
    ReadChannelDesc* first = nullptr;
};

// The edges name the last pixel, hence 4095 for a side of 4096.
VRect const kWhole{0, 0, kSide - 1, kSide - 1};

void ReadLayer(benchmark::State& state)
{
    int32_t const depth = static_cast<int32_t>(state.range(0));
    Layer layer(depth);
    CReadChannelDesc desc(layer.first);
    for (auto _ : state)
    {
        // Equal source and target rectangles mean no scaling.
        desc.ReadScaledPixels(kWhole, kWhole, depth, false, false);
        benchmark::DoNotOptimize(desc.GetPixelsBuffer());
        // Each read is paired with an unlock before the next pass reads again.
        desc.UnlockPixelsBuffer();
    }
    // One pass counts 3 * 4096 * 4096 * 1 = 50,331,648 bytes at 8 bits, and double that at 16.
    state.SetBytesProcessed(state.iterations() * int64_t{3} * kSide * kSide * (depth / 8));
}

void WriteLayer(benchmark::State& state)
{
    int32_t const depth = static_cast<int32_t>(state.range(0));
    Layer layer(depth);
    std::size_t const planeBytes = static_cast<std::size_t>(kSide) * kSide * static_cast<std::size_t>(depth / 8);
    std::vector<unsigned char> pixels(3 * planeBytes, 0x5A);
    // The planes lie back to back in one buffer; at 16 bits they start at 0, 32 and 64 MiB.
    unsigned char* planes[3] = {pixels.data(), pixels.data() + planeBytes, pixels.data() + 2 * planeBytes};
    for (auto _ : state)
    {
        CReadChannelDesc::WritePixels(layer.first, planes, kWhole);
        // Makes the compiler treat memory as observed, so pending writes are not optimized away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{3} * kSide * kSide * (depth / 8));
}

// A read at half size, as a preview takes it.
void ReadLayerHalved(benchmark::State& state)
{
    Layer layer(8);
    CReadChannelDesc desc(layer.first);
    // Edges of 2047 give 2048 pixels a side, a quarter of the layer's pixels.
    VRect const half{0, 0, kSide / 2 - 1, kSide / 2 - 1};
    for (auto _ : state)
    {
        desc.ReadScaledPixels(kWhole, half, 8, false, false);
        benchmark::DoNotOptimize(desc.GetPixelsBuffer());
        desc.UnlockPixelsBuffer();
    }
}

} // namespace

// The argument is the bit depth, read back through state.range(0).
BENCHMARK(ReadLayer)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteLayer)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLayerHalved)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
