/*
 * Finds the source position of each destination pixel while converting only some of them exactly.
 * Prepare works on a band of rows: it converts the nodes at the corners of the cells, then stores
 * a cell row either as one x per column and one y per row, where the mapping allows it, or as
 * cells that Refine splits into squares with a quadratic and single exact pixels. FillRow and
 * GetFootprint read what Prepare stored, so the rows they ask for must lie in the last band
 * prepared. Rows that stay within the next band are kept, and what a band lacks is computed on the
 * thread pool, each item writing elements of its own.
 */
#include "Platform/GeoTransform/BCoordinateGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GeoTransform
{
namespace
{
// How much work one pool item takes. A node costs a single conversion and a cell may cost many,
// hence the different sizes. Each separable item also converts the middle column of its cell row
// again, a cost that wide items repeat less often.
constexpr std::size_t kNodesPerItem = 256;
constexpr std::size_t kCellsPerItem = 4;
constexpr int kSeparableColumnsPerItem = 2048;

// The weights of the values at 0, 1/2 and 1 in the quadratic through them, at t.
void QuadraticWeights(double t, double weights[3])
{
    // The weights add up to 1 but need not be positive: at 0.25 they are 0.375, 0.75 and -0.125.
    // An interpolated value can therefore lie outside the three it comes from.
    weights[0] = (2.0 * t - 1.0) * (t - 1.0);
    weights[1] = 4.0 * t * (1.0 - t);
    weights[2] = t * (2.0 * t - 1.0);
}

// The control points of the quadratic through p[0], p[1] and p[2] at 0, 1/2 and 1 (as a Bernstein
// polynomial, which lies within their range).
void QuadraticControls(double const p[3], double controls[3])
{
    controls[0] = p[0];
    // At 1/2 the polynomial is a quarter of the first control, half of the middle one and a
    // quarter of the last; solving for the middle gives this. Points 0, 1, 0 have controls 0, 2,
    // 0, so the range may be wider than the curve but does not cut it off.
    controls[1] = 2.0 * p[1] - 0.5 * (p[0] + p[2]);
    controls[2] = p[2];
}

// A range that holds every value of the quadratic through nine points of a square (at index
// 3 j + i for i and j of 0, 1/2 and 1): that of its control points, along the rows and then
// along the columns of those.
void QuadraticRange(double const values[9], double& low, double& high)
{
    double rows[9];
    for (int j = 0; j < 3; ++j)
        QuadraticControls(values + 3 * j, rows + 3 * j);
    // The first entry is itself one of the final control points, so starting from it does not
    // widen the range.
    low = high = rows[0];
    for (int i = 0; i < 3; ++i)
    {
        double const column[3] = {rows[i], rows[3 + i], rows[6 + i]};
        double controls[3];
        QuadraticControls(column, controls);
        for (double control : controls)
        {
            low = std::min(low, control);
            high = std::max(high, control);
        }
    }
}
} // namespace

// The width is rounded up to whole cells, plus one node for the right edge of the last cell. With
// cells of 32 pixels, a width of 100 would make 4 cells and 5 nodes.
BCoordinateGrid::BCoordinateGrid(int width, int height)
    : m_width(width), m_height(height), m_nodeColumns((width + kCellSize - 1) / kCellSize + 1)
{
}

// Converts the centre of the pixel, hence the halves. The pixel may lie right of or below the
// destination, as the far corners of the outermost cells do.
BCoordinateGrid::Node BCoordinateGrid::Exact(BPixelMapping const& mapping, int x, int y)
{
    Node node;
    node.ok = mapping.DestinationToSource(x + 0.5, y + 0.5, node.x, node.y);
    return node;
}

// Remembers the converted points of one cell. Neighbouring squares share their edges, and a split
// square's check points become the quarters' own points, so without this the same pixel would be
// converted repeatedly.
BCoordinateGrid::CellPoints::CellPoints(BPixelMapping const& mapping, int x0, int y0)
    : m_mapping(mapping), m_x0(x0), m_y0(y0)
{
}

BCoordinateGrid::Node BCoordinateGrid::CellPoints::At(int x, int y)
{
    std::size_t const index = Index(x, y);
    // A failed conversion is remembered as well and not tried again.
    if (m_state[index] == kUnknown)
        Seed(x, y, Exact(m_mapping, x, y));
    Node node;
    node.x = m_x[index];
    node.y = m_y[index];
    node.ok = m_state[index] == kConverted;
    return node;
}

void BCoordinateGrid::CellPoints::Seed(int x, int y, Node const& node)
{
    std::size_t const index = Index(x, y);
    m_x[index] = node.x;
    m_y[index] = node.y;
    m_state[index] = node.ok ? kConverted : kFailed;
}

// u and v run from 0 to 1 across the square, from its first pixel to the one just past its last.
// The points are stored row by row, with v choosing the row.
void BCoordinateGrid::Interpolate(Square const& square, double u, double v, double& x, double& y)
{
    double wu[3], wv[3];
    QuadraticWeights(u, wu);
    QuadraticWeights(v, wv);
    x = 0.0;
    y = 0.0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
        {
            double const weight = wv[j] * wu[i];
            x += weight * square.x[3 * j + i];
            y += weight * square.y[3 * j + i];
        }
}

// Until any is set the four bounds mean nothing, so the first range replaces them. The flag has to
// be set last, because each line above tests it.
void BCoordinateGrid::Include(Cell& cell, double lowX, double highX, double lowY, double highY)
{
    cell.minX = cell.any ? std::min(cell.minX, lowX) : lowX;
    cell.maxX = cell.any ? std::max(cell.maxX, highX) : highX;
    cell.minY = cell.any ? std::min(cell.minY, lowY) : lowY;
    cell.maxY = cell.any ? std::max(cell.maxY, highY) : highY;
    cell.any = true;
}

// Covers the square with leaves, either one quadratic for all of it or those of its four quarters,
// down to single pixels. Pixels whose conversion fails get no leaf, which is how FillRow knows
// them. The size must be a power of two, or the halves would not cover the square.
void BCoordinateGrid::Refine(CellPoints& points, int x0, int y0, int size, Cell& cell) const
{
    // Quarters wholly outside the destination need no leaves. A square that only crosses the edge
    // is treated as a whole, with points beyond it.
    if (x0 >= m_width || y0 >= m_height)
        return;
    // At a size of 2 a quarter would be 0 pixels and the checks would fall on the corner, so these
    // pixels are stored exactly.
    if (size <= 2)
    {
        for (int y = y0; y < y0 + size && y < m_height; ++y)
            for (int x = x0; x < x0 + size && x < m_width; ++x)
            {
                Node const node = points.At(x, y);
                if (!node.ok)
                    continue;
                Leaf leaf;
                leaf.x = static_cast<std::uint8_t>(x % kCellSize);
                leaf.y = static_cast<std::uint8_t>(y % kCellSize);
                leaf.size = 1;
                leaf.exactX = node.x;
                leaf.exactY = node.y;
                cell.leaves.push_back(leaf);
            }
        return;
    }
    // The nine points are half a square apart and reach one pixel past it: at size 16 they lie at
    // 0, 8 and 16. For a size of 4, they and the sixteen checks together are all 25 pixels of the
    // lattice, so nothing in that square goes unchecked.
    int const half = size / 2, quarter = size / 4;
    Square square;
    bool fits = true;
    for (int j = 0; fits && j < 3; ++j)
        for (int i = 0; fits && i < 3; ++i)
        {
            Node const node = points.At(x0 + i * half, y0 + j * half);
            fits = node.ok;
            square.x[3 * j + i] = node.x;
            square.y[3 * j + i] = node.y;
        }
    // The rest of the lattice of the quarters (which the quarters take as their points if the
    // square is split), the quarters' centres first; checked in this order until one misses.
    constexpr int kChecks[16][2] = {{1, 1}, {3, 1}, {1, 3}, {3, 3}, {1, 0}, {3, 0}, {0, 1}, {2, 1},
                                    {4, 1}, {1, 2}, {3, 2}, {0, 3}, {2, 3}, {4, 3}, {1, 4}, {3, 4}};
    // The checks keep a fifth of the tolerance back for the pixels between them, where the
    // quadratic can stray a little further than at the checks.
    double constexpr kCheckError = 0.8 * kMaxError;
    // Comparing squares spares a root for each check.
    double constexpr kCheckErrorSquared = kCheckError * kCheckError;
    for (int check = 0; fits && check < 16; ++check)
    {
        // The checks count in quarters of the square: at size 16, {3, 1} is the pixel 12 across
        // and 4 down, at u 0.75 and v 0.25.
        int const i = kChecks[check][0], j = kChecks[check][1];
        Node const exact = points.At(x0 + i * quarter, y0 + j * quarter);
        double x = 0.0, y = 0.0;
        Interpolate(square, i / 4.0, j / 4.0, x, y);
        double const dx = exact.x - x, dy = exact.y - y;
        // The error is the distance between the two positions, not the error of each axis. A check
        // point that cannot be converted splits the square too, so that the failing pixels are
        // narrowed down.
        fits = exact.ok && dx * dx + dy * dy <= kCheckErrorSquared;
    }
    if (fits)
    {
        Leaf leaf;
        leaf.x = static_cast<std::uint8_t>(x0 % kCellSize);
        leaf.y = static_cast<std::uint8_t>(y0 % kCellSize);
        // The size of an unsplit cell is kCellSize itself, which therefore has to fit in 8 bits.
        leaf.size = static_cast<std::uint8_t>(size);
        // The index is taken before the square is added, so it is the one the square is about to
        // get.
        leaf.square = static_cast<std::uint32_t>(cell.squares.size());
        cell.squares.push_back(square);
        cell.leaves.push_back(leaf);
        return;
    }
    // IndexRows depends on this order of the quarters to find each row's leaves from left to
    // right.
    Refine(points, x0, y0, half, cell);
    Refine(points, x0 + half, y0, half, cell);
    Refine(points, x0, y0 + half, half, cell);
    Refine(points, x0 + half, y0 + half, half, cell);
}

// Lists the leaves that touch each row, in one array with a start per row. Counts go one place
// further on, so that summing them gives the starts. If leaf 0 covers rows 0 and 1 and leaf 1
// covers row 0, the starts are 0, 2, 3 and the list is 0, 1, 0.
void BCoordinateGrid::IndexRows(Cell& cell)
{
    std::array<std::uint16_t, kCellSize + 1> counts{};
    for (Leaf const& leaf : cell.leaves)
        for (int row = leaf.y; row < leaf.y + leaf.size && row < kCellSize; ++row)
            ++counts[static_cast<std::size_t>(row) + 1];
    cell.rowStart[0] = 0;
    // A row has at most kCellSize entries, one for each pixel, so the total stays within the
    // square of kCellSize and has to fit in 16 bits.
    for (int row = 0; row < kCellSize; ++row)
        cell.rowStart[row + 1] = static_cast<std::uint16_t>(cell.rowStart[row] + counts[row + 1]);
    cell.rowLeaves.assign(cell.rowStart[kCellSize], 0);
    // The refinement makes the leaves quarter by quarter, upper left, upper right, lower left,
    // lower right, and single pixels row by row, so those of one row come left to right.
    std::array<std::uint16_t, kCellSize + 1> next = cell.rowStart;
    for (std::size_t index = 0; index < cell.leaves.size(); ++index)
    {
        Leaf const& leaf = cell.leaves[index];
        for (int row = leaf.y; row < leaf.y + leaf.size && row < kCellSize; ++row)
            cell.rowLeaves[next[row]++] = static_cast<std::uint16_t>(index);
    }
}

// Needs the node rows above and below the cell, which Prepare converts first. Refine must be
// finished before the rows are indexed and the bounds are taken, since both go through the final
// leaves.
void BCoordinateGrid::BuildCell(BPixelMapping const& mapping, int cellX, int cellY, Cell& cell) const
{
    std::vector<Node> const& upper = m_nodeRows.at(cellY);
    std::vector<Node> const& lower = m_nodeRows.at(cellY + 1);
    Node const corners[4] = {upper[cellX], upper[cellX + 1], lower[cellX], lower[cellX + 1]};
    cell.leaves.clear();
    cell.squares.clear();
    int const x0 = cellX * kCellSize, y0 = cellY * kCellSize;
    CellPoints points(mapping, x0, y0);
    // The corners are the node rows' own.
    points.Seed(x0, y0, corners[0]);
    points.Seed(x0 + kCellSize, y0, corners[1]);
    points.Seed(x0, y0 + kCellSize, corners[2]);
    points.Seed(x0 + kCellSize, y0 + kCellSize, corners[3]);
    Refine(points, x0, y0, kCellSize, cell);
    IndexRows(cell);
    cell.any = false;
    for (Leaf const& leaf : cell.leaves)
    {
        // A single pixel adds its exact position, while a square adds the range of its control
        // points, so the cell's bounds may be somewhat too wide for it.
        if (leaf.size == 1)
        {
            Include(cell, leaf.exactX, leaf.exactX, leaf.exactY, leaf.exactY);
            continue;
        }
        // The positions a square's interpolation can take.
        double lowX = 0.0, highX = 0.0, lowY = 0.0, highY = 0.0;
        QuadraticRange(cell.squares[leaf.square].x, lowX, highX);
        QuadraticRange(cell.squares[leaf.square].y, lowY, highY);
        Include(cell, lowX, highX, lowY, highY);
    }
}

// Both top and bottom are included. This changes the maps that the reading methods use, so it must
// not run at the same time as they do.
void BCoordinateGrid::Prepare(int top, int bottom, Mappings const& mappings, BThreadPool& pool)
{
    int const firstCellRow = top / kCellSize;
    int const lastCellRow = bottom / kCellSize;
    DropCellRows(firstCellRow, lastCellRow, pool);
    std::erase_if(m_separableRows, [&](auto const& row) { return row.first < firstCellRow || row.first > lastCellRow; });
    // Cells need the nodes below them as well, so one more node row than cell rows is kept.
    std::erase_if(m_nodeRows,
                  [&](auto const& row) { return row.first < firstCellRow || row.first > lastCellRow + 1; });

    std::vector<int> newCellRows;
    for (int row = firstCellRow; row <= lastCellRow; ++row)
        if (!m_cellRows.contains(row))
            newCellRows.push_back(row);
    if (newCellRows.empty())
        return;

    std::vector<int> newNodeRows;
    // Cell rows next to each other share a node row: rows 3 and 4 need nodes 3, 4 and 5. Those
    // already there, from the last band or from the row before, are skipped.
    for (int row : newCellRows)
        for (int nodeRow : {row, row + 1})
            if (!m_nodeRows.contains(nodeRow) &&
                std::find(newNodeRows.begin(), newNodeRows.end(), nodeRow) == newNodeRows.end())
                newNodeRows.push_back(nodeRow);
    // The map entries are made and sized before the workers start. During the run they only look
    // rows up and write elements of their own; inserting there would disturb the others.
    for (int nodeRow : newNodeRows)
        m_nodeRows[nodeRow].resize(static_cast<std::size_t>(m_nodeColumns));
    std::size_t const nodeChunks = (static_cast<std::size_t>(m_nodeColumns) + kNodesPerItem - 1) / kNodesPerItem;
    // An item is a node row and a chunk of its columns. With 600 nodes there are 3 chunks, and
    // item 4 is the second row's columns 256 to 511. Each worker uses its own mapping, and the
    // code below reads the nodes, so the run has to be complete when it returns.
    pool.Run(newNodeRows.size() * nodeChunks, [&](std::size_t item, unsigned int worker) {
        int const nodeRow = newNodeRows[item / nodeChunks];
        std::vector<Node>& nodes = m_nodeRows.find(nodeRow)->second;
        std::size_t const first = (item % nodeChunks) * kNodesPerItem;
        std::size_t const last = std::min(first + kNodesPerItem, nodes.size());
        for (std::size_t column = first; column < last; ++column)
            nodes[column] = Exact(*mappings[worker], static_cast<int>(column) * kCellSize, nodeRow * kCellSize);
    });

    std::size_t const cellColumns = static_cast<std::size_t>(m_nodeColumns - 1);
    for (int row : newCellRows)
        m_cellRows[row].resize(cellColumns);
    // Tried first because it is far cheaper. Rows that pass already have their cells' bounds and
    // are taken off the list, so that no leaves are built for them.
    PrepareSeparableRows(newCellRows, mappings, pool);
    std::erase_if(newCellRows, [&](int row) { return m_separableRows.contains(row); });
    std::size_t const cellChunks = (cellColumns + kCellsPerItem - 1) / kCellsPerItem;
    pool.Run(newCellRows.size() * cellChunks, [&](std::size_t item, unsigned int worker) {
        int const row = newCellRows[item / cellChunks];
        std::vector<Cell>& cells = m_cellRows.find(row)->second;
        std::size_t const first = (item % cellChunks) * kCellsPerItem;
        std::size_t const last = std::min(first + kCellsPerItem, cells.size());
        for (std::size_t column = first; column < last; ++column)
            BuildCell(*mappings[worker], static_cast<int>(column), row, cells[column]);
    });
}

// Moves the unwanted rows out of the map on the calling thread, where erasing gives the next row,
// and leaves only the freeing to the pool. Swapping with an empty vector releases the memory,
// which clearing would not.
void BCoordinateGrid::DropCellRows(int firstKept, int lastKept, BThreadPool& pool)
{
    std::vector<std::vector<Cell>> dropped;
    for (auto row = m_cellRows.begin(); row != m_cellRows.end();)
    {
        if (row->first >= firstKept && row->first <= lastKept)
        {
            ++row;
            continue;
        }
        dropped.push_back(std::move(row->second));
        row = m_cellRows.erase(row);
    }
    // The workers made the cells' leaves: they free them too, each into the memory arena it came
    // from, instead of the calling thread alone.
    pool.Run(dropped.size(), [&](std::size_t item, unsigned int) { std::vector<Cell>().swap(dropped[item]); });
}

// True only when each cell row touched by the two rows or lying between them is separable; a row
// that was not prepared counts as not separable.
bool BCoordinateGrid::IsSeparable(int top, int bottom) const
{
    for (int row = top / kCellSize; row <= bottom / kCellSize; ++row)
        if (!m_separableRows.contains(row))
            return false;
    return true;
}

// Works in two stages: the nodes, already converted, rule rows out at no cost, and the remaining
// candidates are confirmed by exact conversions. Results stay in local rows until all chunks of a
// row have passed.
void BCoordinateGrid::PrepareSeparableRows(std::vector<int> const& cellRows, Mappings const& mappings, BThreadPool& pool)
{
    std::vector<int> candidates;
    for (int row : cellRows)
        if (NodesLookSeparable(row))
            candidates.push_back(row);
    if (candidates.empty())
        return;
    std::size_t const chunks = (static_cast<std::size_t>(m_width) + kSeparableColumnsPerItem - 1) / kSeparableColumnsPerItem;
    std::vector<SeparableRow> rows(candidates.size());
    for (SeparableRow& row : rows)
        row.columnX.resize(static_cast<std::size_t>(m_width));
    // One char for each item, not bool: a vector of bool packs several flags together, and workers
    // setting neighbouring ones would interfere.
    std::vector<char> built(candidates.size() * chunks, 0);
    pool.Run(candidates.size() * chunks, [&](std::size_t item, unsigned int worker) {
        std::size_t const index = item / chunks;
        int const first = static_cast<int>((item % chunks) * kSeparableColumnsPerItem);
        int const last = std::min(m_width, first + kSeparableColumnsPerItem) - 1;
        built[item] = BuildSeparableRow(*mappings[worker], candidates[index], first, last, rows[index]) ? 1 : 0;
    });
    for (std::size_t index = 0; index < candidates.size(); ++index)
    {
        auto const first = built.begin() + static_cast<std::ptrdiff_t>(index * chunks);
        // A single failed chunk discards the whole row, which Prepare then builds as ordinary
        // cells.
        if (!std::all_of(first, first + static_cast<std::ptrdiff_t>(chunks), [](char ok) { return ok != 0; }))
            continue;
        // The bounds are taken before the row is moved into the map, since the move empties its
        // columns.
        BoundSeparableCells(candidates[index], rows[index], m_cellRows.at(candidates[index]));
        m_separableRows[candidates[index]] = std::move(rows[index]);
    }
}

// Separable means that x depends on the column alone and y on the row alone. So x must agree
// between the two node rows, and y along each of them. This says nothing of the pixels between the
// nodes; BuildSeparableRow tests more.
bool BCoordinateGrid::NodesLookSeparable(int cellY) const
{
    std::vector<Node> const& upper = m_nodeRows.at(cellY);
    std::vector<Node> const& lower = m_nodeRows.at(cellY + 1);
    for (std::size_t column = 0; column < upper.size(); ++column)
        if (!upper[column].ok || !lower[column].ok || std::abs(upper[column].x - lower[column].x) > kSeparableTolerance ||
            std::abs(upper[column].y - upper[0].y) > kSeparableTolerance ||
            std::abs(lower[column].y - lower[0].y) > kSeparableTolerance)
            return false;
    return true;
}

// Converts a cross: its share of the middle row gives the x of each column, and the middle column
// gives the y of each row. Along each arm the other coordinate must stay within the tolerance of
// the centre. On failure the row may be partly written, and the caller discards it.
bool BCoordinateGrid::BuildSeparableRow(BPixelMapping const& mapping, int cellY, int firstColumn, int lastColumn,
                                        SeparableRow& row) const
{
    int const top = cellY * kCellSize;
    // The last cell row may be cut off by the bottom of the destination.
    int const bottom = std::min(m_height, top + kCellSize) - 1;
    int const middleRow = (top + bottom) / 2;
    // The middle of the whole width, not of this item's columns, so that all items compare with
    // the same point.
    int const middleColumn = (m_width - 1) / 2;
    Node const reference = Exact(mapping, middleColumn, middleRow);
    if (!reference.ok)
        return false;
    for (int x = firstColumn; x <= lastColumn; ++x)
    {
        Node const node = Exact(mapping, x, middleRow);
        if (!node.ok || std::abs(node.y - reference.y) > kSeparableTolerance)
            return false;
        row.columnX[static_cast<std::size_t>(x)] = node.x;
    }
    // Entries below the destination's last row stay zero; BoundSeparableCells leaves them out.
    std::array<double, kCellSize> rowY{};
    for (int y = top; y <= bottom; ++y)
    {
        Node const node = Exact(mapping, middleColumn, y);
        if (!node.ok || std::abs(node.x - reference.x) > kSeparableTolerance)
            return false;
        rowY[static_cast<std::size_t>(y - top)] = node.y;
    }
    // Every item of the row converts the same rows; the first one keeps them.
    if (firstColumn == 0)
        row.rowY = rowY;
    return true;
}

// Gives a separable row's cells the same bounds that BuildCell would store, so that GetFootprint
// need not tell the two kinds apart. All cells of the row share the range of y.
void BCoordinateGrid::BoundSeparableCells(int cellY, SeparableRow const& row, std::vector<Cell>& cells) const
{
    int const top = cellY * kCellSize;
    int const rows = std::min(m_height, top + kCellSize) - top;
    auto const [lowY, highY] = std::minmax_element(row.rowY.begin(), row.rowY.begin() + rows);
    for (std::size_t column = 0; column < cells.size(); ++column)
    {
        Cell& cell = cells[column];
        // The cell starts afresh without leaves; FillRow takes a separable row from its columns
        // and never looks for any.
        cell = Cell{};
        auto const first = row.columnX.begin() + static_cast<std::ptrdiff_t>(column) * kCellSize;
        auto const last = row.columnX.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(column + 1) * kCellSize, m_width);
        // An empty range would give iterators to its end, which must not be read.
        if (first >= last)
            continue;
        auto const [lowX, highX] = std::minmax_element(first, last);
        cell.any = true;
        cell.minX = *lowX;
        cell.maxX = *highX;
        cell.minY = *lowY;
        cell.maxY = *highY;
    }
}

// Joins the bounds of all cells the rectangle touches, edges included, so the result may reach
// beyond what its own pixels need. Answers false, with the four values untouched, when none of
// those cells has a position. The columns are not checked and must lie within the destination.
bool BCoordinateGrid::GetFootprint(RezIvur::BIntRect const& rect, double& minX, double& maxX, double& minY,
                                   double& maxY) const
{
    bool any = false;
    for (int row = rect.top / kCellSize; row <= rect.bottom / kCellSize; ++row)
    {
        std::vector<Cell> const& cells = m_cellRows.at(row);
        for (int column = rect.left / kCellSize; column <= rect.right / kCellSize; ++column)
        {
            Cell const& cell = cells[static_cast<std::size_t>(column)];
            if (!cell.any)
                continue;
            if (!any)
            {
                minX = cell.minX;
                maxX = cell.maxX;
                minY = cell.minY;
                maxY = cell.maxY;
                any = true;
                continue;
            }
            minX = std::min(minX, cell.minX);
            maxX = std::max(maxX, cell.maxX);
            minY = std::min(minY, cell.minY);
            maxY = std::max(maxY, cell.maxY);
        }
    }
    return any;
}

// Writes the columns from left to right, both included, with the left one at index 0, so each
// array needs right - left + 1 places. Pixels without a position become NaN in both.
void BCoordinateGrid::FillRow(int y, int left, int right, double* sourceX, double* sourceY) const
{
    double const unknown = std::numeric_limits<double>::quiet_NaN();
    // Columns before `next` are written; the gaps between the leaves are unknown.
    int next = left;
    // Fills from next up to but not including end. It does not move next, which the caller does
    // after writing a leaf.
    auto const fillUnknown = [&](int end) {
        if (end > next)
        {
            std::fill(sourceX + (next - left), sourceX + (end - left), unknown);
            std::fill(sourceY + (next - left), sourceY + (end - left), unknown);
        }
    };
    if (auto const separable = m_separableRows.find(y / kCellSize); separable != m_separableRows.end())
    {
        std::copy(separable->second.columnX.begin() + left, separable->second.columnX.begin() + right + 1, sourceX);
        std::fill(sourceY, sourceY + (right - left + 1), separable->second.rowY[static_cast<std::size_t>(y % kCellSize)]);
        return;
    }
    std::vector<Cell> const& cells = m_cellRows.at(y / kCellSize);
    std::size_t const row = static_cast<std::size_t>(y % kCellSize);
    for (int column = left / kCellSize; column <= right / kCellSize; ++column)
    {
        Cell const& cell = cells[static_cast<std::size_t>(column)];
        for (std::uint16_t k = cell.rowStart[row]; k < cell.rowStart[row + 1]; ++k)
        {
            Leaf const& leaf = cell.leaves[cell.rowLeaves[k]];
            int const leafX = column * kCellSize + leaf.x;
            // Only the part of the leaf inside the requested columns is written; a leaf wholly
            // outside them is skipped and leaves next where it was.
            int const first = std::max(left, leafX);
            int const last = std::min(right, leafX + leaf.size - 1);
            if (first > last)
                continue;
            fillUnknown(first);
            next = last + 1;
            if (leaf.size == 1)
            {
                sourceX[first - left] = leaf.exactX;
                sourceY[first - left] = leaf.exactY;
                continue;
            }
            Square const& square = cell.squares[leaf.square];
            double const size = leaf.size;
            double weights[3];
            // First goes down the square to this row. A leaf of size 16 starting at row 8 has row
            // 12 at 0.25, which mixes its three rows of points with 0.375, 0.75 and -0.125.
            QuadraticWeights(static_cast<double>(static_cast<int>(row) - leaf.y) / size, weights);
            // The row's three points, and the quadratic through them as a + u (b + u c).
            double pointX[3], pointY[3];
            for (int i = 0; i < 3; ++i)
            {
                pointX[i] = weights[0] * square.x[i] + weights[1] * square.x[3 + i] + weights[2] * square.x[6 + i];
                pointY[i] = weights[0] * square.y[i] + weights[1] * square.y[3 + i] + weights[2] * square.y[6 + i];
            }
            // The same quadratic as the weights give, in powers of u so that a pixel takes two
            // multiplications and two additions for each axis. Points 0, 3, 4 give a = 0, b = 8, c
            // = -4, which is 3 at 1/2 and 4 at 1.
            double const aX = pointX[0], bX = 4.0 * pointX[1] - 3.0 * pointX[0] - pointX[2],
                         cX = 2.0 * (pointX[0] + pointX[2]) - 4.0 * pointX[1];
            double const aY = pointY[0], bY = 4.0 * pointY[1] - 3.0 * pointY[0] - pointY[2],
                         cY = 2.0 * (pointY[0] + pointY[2]) - 4.0 * pointY[1];
            double* const rowX = sourceX + (first - left);
            double* const rowY = sourceY + (first - left);
            int const count = last - first + 1;
            // Not zero when the requested columns begin inside the leaf: with left at 20 and the
            // leaf at 16, the first pixel is 4 into it.
            int const offset = first - leafX;
            double const step = 1.0 / size;
            for (int i = 0; i < count; ++i)
            {
                // Computed from the pixel's place in the leaf instead of by adding steps, so
                // errors do not build up and a pixel gets the same position wherever the request
                // begins.
                double const u = (offset + i) * step;
                rowX[i] = aX + u * (bX + u * cX);
                rowY[i] = aY + u * (bY + u * cY);
            }
        }
    }
    // The gap after the last leaf, or the whole request when the row has no leaves.
    fillUnknown(right + 1);
}

// Counts what the vectors have reserved, not just what they use. The overhead of the maps
// themselves is left out, so this is an estimate from below.
std::size_t BCoordinateGrid::GetMemoryBytes() const
{
    std::size_t bytes = 0;
    for (auto const& row : m_nodeRows)
        bytes += row.second.capacity() * sizeof(Node);
    for (auto const& row : m_separableRows)
        bytes += sizeof(SeparableRow) + row.second.columnX.capacity() * sizeof(double);
    for (auto const& row : m_cellRows)
        for (Cell const& cell : row.second)
            bytes += sizeof(Cell) + cell.leaves.capacity() * sizeof(Leaf) + cell.squares.capacity() * sizeof(Square) +
                     cell.rowLeaves.capacity() * sizeof(std::uint16_t);
    return bytes;
}

} // namespace GeoTransform
