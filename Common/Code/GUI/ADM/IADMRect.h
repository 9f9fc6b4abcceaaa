#pragma once

#include "Platform/ADM/ADMTypes.h"

#include <cstdint>

namespace Common::GUI::ADM
{

// A rectangle of the dialog manager: top, left, bottom, right, 16 bits each.
struct IADMRect
{
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    IADMRect() = default;
    IADMRect(int16_t t, int16_t l, int16_t b, int16_t r) : top(t), left(l), bottom(b), right(r) {}
    IADMRect(ADMRect const& rect) : top(rect.top), left(rect.left), bottom(rect.bottom), right(rect.right) {}
    operator ADMRect() const { return ADMRect{top, left, bottom, right}; }

    bool operator==(IADMRect const& other) const = default;
};

} // namespace Common::GUI::ADM
