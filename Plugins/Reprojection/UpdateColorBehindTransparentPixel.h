#pragma once

#include <cstdint>
#include <type_traits>

namespace ORV::Reprojection
{

// Gives the fully transparent pixel (x, y) of a width x height block the mean colour of its visible
// (transparency not 0) neighbours among the eight around it; with none visible it keeps its colour.
// Integer samples take the integer quotient of 64-bit sums; float samples their mean.
template <class T>
void UpdateColorBehindTransparentPixel(int width, int height, int x, int y, unsigned char const* transparency, T* c1,
                                       T* c2, T* c3)
{
    using Sum = std::conditional_t<std::is_floating_point_v<T>, double, std::uint64_t>;
    Sum sums[3] = {0, 0, 0};
    unsigned int count = 0;
    static constexpr int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (auto const& step : kNeighbours)
    {
        int const nx = x + step[0], ny = y + step[1];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            continue;
        long const at = static_cast<long>(ny) * width + nx;
        if (transparency[at] == 0)
            continue;
        sums[0] += static_cast<Sum>(c1[at]);
        sums[1] += static_cast<Sum>(c2[at]);
        sums[2] += static_cast<Sum>(c3[at]);
        ++count;
    }
    if (count == 0)
        return;
    long const at = static_cast<long>(y) * width + x;
    c1[at] = static_cast<T>(sums[0] / count);
    c2[at] = static_cast<T>(sums[1] / count);
    c3[at] = static_cast<T>(sums[2] / count);
}

} // namespace ORV::Reprojection
