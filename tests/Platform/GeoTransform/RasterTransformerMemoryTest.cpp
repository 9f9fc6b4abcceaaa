/*
 * Runs the transformer on a source far too large to hold in memory and measures the blocks it asks
 * for. ProceduralReader makes up rows on demand, BlockWriter keeps one destination block at a
 * time, and StopAfter ends the run after a few strips so that the test stays short. The test keeps
 * raw pointers to the reader and writer, which the layers own, and reads their counters after
 * Process.
 */
#include "RasterFixture.h"

#include <atomic>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace RasterFixture;

// A 100000 x 100000 source rotated by 30 degrees, whose pixels are computed when a block is
// loaded: each load and each destination block must stay under the transformer's cap.
namespace
{
// At one byte per pixel the whole source would take 10000000000 bytes.
constexpr int kSide = 100000;

class ProceduralReader : public RezIvur::BImageRead
{
public:
    ProceduralReader() : RezIvur::BImageRead(kSide, kSide) { m_pixelDescriptor = RezIvur::BPixelDescriptor(1, 4, 8, 1); }
    RezIvur::BPixelAccessor* CreatePixelAccessor() const override
    {
        return new RezIvur::BPixelAccessor(RezIvur::BPixelAccessor::kPlanar, 1, 8, true);
    }
    std::vector<unsigned char*> const& GetBuffers() const override { return m_buffers; }
    // Produces just the requested rows and records the largest request. Storage is replaced on
    // each call, so pointers from an earlier load no longer hold.
    bool Load(RezIvur::BIntRect const& block) override
    {
        EXPECT_EQ(NormalizeRect(block), block);
        m_largest = std::max(m_largest, block.GetPixelCount());
        ++m_loads;
        std::size_t const columns = static_cast<std::size_t>(block.GetWidth());
        m_storage.assign(columns * static_cast<std::size_t>(block.GetHeight()), 0);
        // The block's edges are inclusive, hence <= here. Rows are stored from the block's top,
        // not from the top of the source.
        for (int y = block.top; y <= block.bottom; ++y)
            std::memset(m_storage.data() + static_cast<std::size_t>(y - block.top) * columns, Value(y), columns);
        // Stride and buffer pointer are set after assign, which may have moved the storage.
        m_rowStride = columns;
        m_buffers.assign(1, m_storage.data());
        m_loadedArea = block;
        return true;
    }
    // Gives 1 to 250 and never 0, so row 249 is 250 and row 250 is 1 again. A zero in the output
    // therefore means that no source value was written.
    static int Value(int row) { return 1 + row % 250; }

    std::int64_t m_largest = 0;
    int m_loads = 0;

private:
    std::vector<unsigned char> m_storage;
    std::vector<unsigned char*> m_buffers;
};

class BlockWriter : public RezIvur::BImageWrite
{
public:
    BlockWriter() { m_pixelDescriptor = RezIvur::BPixelDescriptor(1, 4, 8, 1); }
    RezIvur::BPixelAccessor* CreatePixelAccessor() const override { return nullptr; }
    bool BeginWrite(int width, int height, unsigned int, unsigned int, unsigned int, unsigned int, unsigned char const*,
                    unsigned int, unsigned int const*) override
    {
        m_width = width;
        m_height = height;
        return true;
    }
    bool BeginBlock(RezIvur::BIntRect const& block) override
    {
        m_largest = std::max(m_largest, block.GetPixelCount());
        // Cleared for every block, so EndBlock counts only what was written into this one.
        m_storage.assign(static_cast<std::size_t>(block.GetPixelCount()), 0);
        m_rowStride = static_cast<std::size_t>(block.GetWidth());
        m_buffers.assign(1, m_storage.data());
        m_loadedArea = block;
        return true;
    }
    bool EndBlock() override
    {
        // Every written pixel carries a row's value of the source.
        for (unsigned char value : m_storage)
            m_written += value != 0;
        return true;
    }
    std::vector<unsigned char*> const& GetBuffers() override { return m_buffers; }
    void SetBackground(unsigned int, unsigned int) override { ++m_background; }

    std::int64_t m_largest = 0;
    std::int64_t m_written = 0;
    // Atomic, so the count stays right if several workers mark background at once.
    std::atomic<std::int64_t> m_background{0};

private:
    std::vector<unsigned char> m_storage;
    std::vector<unsigned char*> m_buffers;
};

class StopAfter : public RezIvur::BProgressReporter
{
public:
    explicit StopAfter(unsigned long steps) : m_steps(steps) {}
    // Returning false asks for the stop. With two steps, the report of 1 continues and the report
    // of 2 ends the run.
    bool Report(unsigned long done, unsigned long) const override { return done < m_steps; }

private:
    unsigned long m_steps;
};
} // namespace

TEST(RasterTransformerMemory, EveryLoadAndBlockOfAHugeRotatedSourceStaysUnderTheCap)
{
    // The cap is computed from the pixels in a strip, so a low and a high strip test it at two
    // scales.
    for (std::uint32_t strip : {50u, 500u})
    {
        double const c = std::cos(M_PI / 6.0), s = std::sin(M_PI / 6.0);
        BSharedPtr<RezIvur::BRasterLayer> source(new RezIvur::BRasterLayer);
        auto* const reader = new ProceduralReader;
        source->SetImage(BSharedPtr<RezIvur::BImage>(reader));
        // The columns (c, s) and (s, -c) have length 1, so the rotated pixels are still 1 m wide
        // and a resolution of 1 neither enlarges nor reduces.
        source->SetGeoReference(Georeference(Epsg("32632"), c, s, 0.0, s, -c, 0.0));

        GeoTransform::BRasterTransformer transformer{RezIvur::BCoordTransformSettings()};
        transformer.SetData(source);
        transformer.SetTargetCoordSys(Epsg("32632"));
        transformer.m_destinationLayer = BSharedPtr<RezIvur::BRasterLayer>(new RezIvur::BRasterLayer);
        auto* const writer = new BlockWriter;
        transformer.m_destinationLayer->SetImage(BSharedPtr<RezIvur::BImage>(writer));
        transformer.m_resolutionX = transformer.m_resolutionY = 1.0;
        transformer.m_stripSize = strip;
        // A band across the middle of the source, the whole width of its rotated outline.
        double const centreX = c * (kSide / 2.0) + s * (kSide / 2.0);
        // This is the image of the source's middle pixel position (50000, 50000), about 68301,
        // -18301.
        double const centreY = s * (kSide / 2.0) - c * (kSide / 2.0);
        // The clip is 160000 wide, more than the outline's full width of about 136603, so the
        // source limits the destination sideways and the clip limits its height to 3000.
        transformer.m_outputArea.SetClip(RezIvur::BRect(centreX - 80000.0, centreX + 80000.0, centreY - 1500.0,
                                                        centreY + 1500.0));
        StopAfter stop(2);
        transformer.m_progressReporter = &stop;
        transformer.Initialize();
        // The middle line of the rotated square is 100000 / cos 30 long.
        EXPECT_GT(transformer.GetDestinationWidth(), 115000) << strip;
        EXPECT_NEAR(transformer.GetDestinationHeight(), 3000, 1) << strip;

        EXPECT_FALSE(transformer.Process()) << strip; // stopped after two strips
        // With strips of 50 rows and a width of about 115500 this is nearly 5.8 million pixels.
        std::int64_t const stripPixels = static_cast<std::int64_t>(strip) * transformer.GetDestinationWidth();
        std::int64_t const cap = GeoTransform::BRasterTransformer::GetSourceBoxCap(stripPixels);
        EXPECT_LE(reader->m_largest, cap) << strip;
        EXPECT_LE(writer->m_largest, stripPixels) << strip;
        // The band's whole box would be far over the cap: the strips were split into parts.
        EXPECT_GT(reader->m_loads, 2 * 4) << strip;
        // A lower bound as well: splitting into needlessly tiny loads would meet the cap but fail
        // here.
        EXPECT_GT(reader->m_largest, cap / 8) << strip;
        // Two strips were worked, and more than one strip's worth of their pixels must carry
        // source values.
        EXPECT_GT(writer->m_written, stripPixels) << strip;
    }
}
