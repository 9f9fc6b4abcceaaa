#pragma once

#include "Platform/GeoTransform/BPixelMapping.h"
#include "Platform/GeoTransform/BThreadPool.h"
#include "Platform/RezIvur/BIntRect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace GeoTransform
{

// Source positions of the destination's pixels. Exact positions are computed only at the nodes
// of a coarse grid (every kCellSize pixels) and inside a cell at its corners, the middles of its
// sides and its centre; positions between are interpolated from those nine, quadratically in both
// directions. A cell whose check points (the rest of the lattice of its quarters) lie further than
// kMaxError source pixels from the interpolation, or that has a point that cannot be converted,
// is split in four, down to single pixels computed exactly. What is computed depends only on the destination position, never on
// the strips or the threads.
class BCoordinateGrid
{
public:
    static constexpr int kCellSize = 32;
    static constexpr double kMaxError = 0.005;

    using Mappings = std::vector<std::unique_ptr<BPixelMapping>>;

    BCoordinateGrid(int width, int height);

    // Makes the cells of rows [top, bottom] ready, keeping those already made for them and
    // dropping the rest. Worker w of the pool converts through mappings[w].
    void Prepare(int top, int bottom, Mappings const& mappings, BThreadPool& pool);
    // The bounding box of the source positions the rectangle's pixels can take; false when none
    // can be converted.
    bool GetFootprint(RezIvur::BIntRect const& rect, double& minX, double& maxX, double& minY, double& maxY) const;
    // Whether every prepared cell row over rows [top, bottom] takes its exact positions a column and
    // a row at a time.
    bool IsSeparable(int top, int bottom) const;
    // Source positions of row y over columns [left, right]; NaN where unknown.
    void FillRow(int y, int left, int right, double* sourceX, double* sourceY) const;
    std::size_t GetMemoryBytes() const;

private:
    struct Node
    {
        double x = 0.0;
        double y = 0.0;
        bool ok = false;
    };
    // The positions at the nine points (x0 + i size / 2, y0 + j size / 2) of a square, i and j
    // from 0 to 2, at index 3 j + i; at pixel centres.
    struct Square
    {
        double x[9] = {};
        double y[9] = {};
    };
    // A square of the cell (its left-top pixel in the cell, and its size): a single pixel keeps its
    // exact position, a larger square the index of its points in the cell's squares. Near an edge
    // of validity most leaves are single pixels, so they are kept small.
    struct Leaf
    {
        std::uint8_t x = 0;
        std::uint8_t y = 0;
        std::uint8_t size = 0;
        std::uint32_t square = 0;
        double exactX = 0.0;
        double exactY = 0.0;
    };
    struct Cell
    {
        std::vector<Leaf> leaves;
        std::vector<Square> squares;
        // The leaves that cross each row of the cell, left to right: rowLeaves[rowStart[r] .. rowStart[r + 1]).
        std::vector<std::uint16_t> rowLeaves;
        std::array<std::uint16_t, kCellSize + 1> rowStart{};
        bool any = false;
        double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    };

    // The exact positions of one cell's lattice (its pixels and its far edges) as they are
    // computed, so that the corners, edges and centres that the splits of a cell share are
    // converted once.
    class CellPoints
    {
    public:
        CellPoints(BPixelMapping const& mapping, int x0, int y0);
        Node At(int x, int y);
        // A point already computed elsewhere.
        void Seed(int x, int y, Node const& node);

    private:
        static constexpr int kSide = kCellSize + 1;
        enum State : std::uint8_t { kUnknown, kConverted, kFailed };

        std::size_t Index(int x, int y) const { return static_cast<std::size_t>((y - m_y0) * kSide + (x - m_x0)); }

        BPixelMapping const& m_mapping;
        int m_x0;
        int m_y0;
        std::array<State, kSide * kSide> m_state{};
        // Read only where converted or failed, so left uninitialised.
        double m_x[kSide * kSide];
        double m_y[kSide * kSide];
    };

    // Exact positions of a cell row whose source columns depend on the destination column alone and
    // source rows on the destination row alone (Web Mercator from latitude and longitude, say): one
    // conversion a column and one a row take the place of its cells' refinement.
    struct SeparableRow
    {
        std::vector<double> columnX;
        std::array<double, kCellSize> rowY{};
    };
    static constexpr double kSeparableTolerance = 1e-6;

    static Node Exact(BPixelMapping const& mapping, int x, int y);
    // Drops the cell rows outside [firstKept, lastKept].
    void DropCellRows(int firstKept, int lastKept, BThreadPool& pool);
    // Makes the exact positions of the cell rows that prove separable.
    void PrepareSeparableRows(std::vector<int> const& cellRows, Mappings const& mappings, BThreadPool& pool);
    // Whether the nodes of the cell row are all converted and lie as a separable mapping puts them.
    bool NodesLookSeparable(int cellY) const;
    // The row's exact positions, checked along its middle row and middle column; false when the
    // mapping is not separable there after all or a position cannot be converted.
    bool BuildSeparableRow(BPixelMapping const& mapping, int cellY, int firstColumn, int lastColumn, SeparableRow& row) const;
    void BoundSeparableCells(int cellY, SeparableRow const& row, std::vector<Cell>& cells) const;
    void BuildCell(BPixelMapping const& mapping, int cellX, int cellY, Cell& cell) const;
    void Refine(CellPoints& points, int x0, int y0, int size, Cell& cell) const;
    // The quadratic through a square's nine points, at (u, v) in [0, 1] of its sides.
    static void Interpolate(Square const& square, double u, double v, double& x, double& y);
    // Widens the cell's bounding box to take in the given one.
    static void Include(Cell& cell, double lowX, double highX, double lowY, double highY);
    static void IndexRows(Cell& cell);

    int m_width;
    int m_height;
    int m_nodeColumns;
    std::map<int, std::vector<Node>> m_nodeRows;
    std::map<int, std::vector<Cell>> m_cellRows;
    std::map<int, SeparableRow> m_separableRows;
};

} // namespace GeoTransform
