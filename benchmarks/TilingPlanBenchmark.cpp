// The memory of a tiling run's plan against the number of tiles: a 16384 x 16384 document cut by
// number into 64 x 64 up to 8192 x 8192 tiles (the most the Tile dialog accepts), every tile's
// rectangle, name and path planned in the run's order. The counter plan_heap_bytes is the most heap
// in use above what was in use before the grid was made, sampled as the tiles are planned: it must
// stay flat however many tiles there are (a table of every tile took 3.27 GB at 8192 x 8192).

#include "Plugins/Tiling/CDestinationSchema.h"
#include "Plugins/Tiling/CTileDocument.h"
#include "Plugins/Tiling/CTiles.h"
#include "Plugins/Tiling/CTiling.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstddef>

namespace
{

constexpr int32_t kSide = 16384;
// Heap use is sampled once every so many tiles.
constexpr long long kSampleEvery = 4096;

std::size_t HeapInUse()
{
    struct mallinfo2 const info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void PlanOfEveryTile(benchmark::State& state)
{
    int const across = static_cast<int>(state.range(0));
    ORV::Tile::CDestinationSchema destination;
    destination.m_path = Common::CString("/tmp/tiles");
    destination.m_naming = ORV::Tile::CDestinationSchema::kSequentialNumbering;
    destination.m_referenceFormat = Common::Geo::eGeoreferenceFormatNone;
    Common::CString const title("map");
    std::size_t peak = 0;
    long long planned = 0;
    for (auto _ : state)
    {
        std::size_t const before = HeapInUse();
        ORV::Tile::CTiles tiles(ORV::Tile::CTilesData{kSide, kSide, across, across, kSide / across, kSide / across, 2, 2});
        tiles.CalculateTilesByTilesNumber();
        long long const count = static_cast<long long>(tiles.GetTileCount());
        long long lengths = 0;
        for (long long index = 0; index < count; ++index)
        {
            ORV::Tile::CTileDocument const tile = ORV::Tile::CTiling::PlanTile(
                title, destination, tiles, static_cast<int>(index / across), static_cast<int>(index % across), across);
            lengths += tile.m_tilePath.size() + tile.m_tileRect.right;
            if (index % kSampleEvery == 0)
                peak = std::max(peak, HeapInUse() - std::min(HeapInUse(), before));
        }
        benchmark::DoNotOptimize(lengths);
        planned = count;
    }
    state.counters["tiles"] = static_cast<double>(planned);
    state.counters["plan_heap_bytes"] = static_cast<double>(peak);
}

} // namespace

BENCHMARK(PlanOfEveryTile)->Arg(64)->Arg(1024)->Arg(4096)->Arg(8192)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
