#pragma once

#include "Platform/ADM/ADMTypes.h"

#include <cstdint>

namespace Common::GUI::ADM
{

// A point of the dialog manager: vertical, then horizontal, 16 bits each.
struct IADMPoint
{
    int16_t v = 0;
    int16_t h = 0;

    IADMPoint() = default;
    IADMPoint(int16_t vertical, int16_t horizontal) : v(vertical), h(horizontal) {}
    IADMPoint(ADMPoint const& point) : v(point.v), h(point.h) {}
    operator ADMPoint() const { return ADMPoint{v, h}; }

    bool operator==(IADMPoint const& other) const = default;
};

} // namespace Common::GUI::ADM
