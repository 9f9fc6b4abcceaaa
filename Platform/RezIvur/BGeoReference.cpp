/*
 * Keeps control points, coordinate system and transform consistent as they are set, copied and
 * compared. Setting a transform alone drops the pairs, while setting pairs either fits a new
 * transform, removes the old one or takes a transform given with them. Each transform passed in is
 * cloned through CopyOf or a direct copy, whereas the coordinate system is held by shared pointer.
 * Equality checks the cheap presence flags first and leaves the pairs, which may need sorting, to
 * the end.
 */
#include "Platform/RezIvur/BGeoReference.h"

#include "Platform/RezIvur/BCoordSys.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace RezIvur
{
namespace
{
// Gives each georeference a transform of its own, so a change made through one is not seen in
// another; a null pointer stays null.
BSharedPtr<BMathTransform> CopyOf(BSharedPtr<BMathTransform> const& transform)
{
    if (!transform)
        return BSharedPtr<BMathTransform>();
    return BSharedPtr<BMathTransform>(new BMathTransform(*transform));
}

// NaN has no place in the order PairBefore defines, and std::sort needs a consistent order, so
// such pairs must be found before sorting.
bool HasNaN(BPointPair const& pair)
{
    return std::isnan(pair.GetPixelColumn()) || std::isnan(pair.GetPixelRow()) || std::isnan(pair.GetX()) ||
           std::isnan(pair.GetY()) || std::isnan(pair.GetZ());
}

// A strict order among pairs without NaN, under which two pairs are equivalent exactly when they
// are equal.
bool PairBefore(BPointPair const& a, BPointPair const& b)
{
    // Within one expression: the tuples refer to the values the getters give.
    return std::forward_as_tuple(a.GetPixelColumn(), a.GetPixelRow(), a.GetX(), a.GetY(), a.GetZ(),
                                 static_cast<std::wstring const&>(a.GetLabel()), a.IsEnabled()) <
           std::forward_as_tuple(b.GetPixelColumn(), b.GetPixelRow(), b.GetX(), b.GetY(), b.GetZ(),
                                 static_cast<std::wstring const&>(b.GetLabel()), b.IsEnabled());
}

// Equal as multisets; in the same order (the usual case) in one pass, otherwise by sorting copies.
bool SamePairsInAnyOrder(std::vector<BPointPair> const& a, std::vector<BPointPair> const& b)
{
    // Equal sizes are also a precondition of the std::mismatch call below, which reads as many
    // elements from b as a holds.
    if (a.size() != b.size())
        return false;
    auto const mismatch = std::mismatch(a.begin(), a.end(), b.begin());
    if (mismatch.first == a.end())
        return true;
    // A pair holding NaN equals no pair.
    if (std::any_of(mismatch.first, a.end(), HasNaN) || std::any_of(mismatch.second, b.end(), HasNaN))
        return false;
    // Only the tails from the first difference on are copied and sorted: for {P, Q, R} against {P,
    // R, Q}, P is already matched and two pairs remain on each side. Duplicates must occur equally
    // often in both.
    std::vector<BPointPair> first(mismatch.first, a.end());
    std::vector<BPointPair> second(mismatch.second, b.end());
    std::sort(first.begin(), first.end(), PairBefore);
    std::sort(second.begin(), second.end(), PairBefore);
    return first == second;
}
} // namespace

BGeoReference::BGeoReference() = default;

BGeoReference::BGeoReference(BGeoReference const& other)
    : m_pairs(other.m_pairs), m_coordSys(other.m_coordSys), m_transform(CopyOf(other.m_transform))
{
}

BGeoReference& BGeoReference::operator=(BGeoReference const& other)
{
    if (this != &other)
    {
        m_pairs = other.m_pairs;
        m_coordSys = other.m_coordSys;
        m_transform = CopyOf(other.m_transform);
    }
    return *this;
}

// Defined here, where BCoordSys is a complete type; the header only forward-declares it.
BGeoReference::~BGeoReference() = default;

void BGeoReference::SetCoordSys(BSharedPtr<BCoordSys> const& coordSys)
{
    m_coordSys = coordSys;
}

void BGeoReference::ClearCoordSys()
{
    m_coordSys.reset();
}

void BGeoReference::SetMathTransform(BMathTransform const& transform)
{
    m_transform = BSharedPtr<BMathTransform>(new BMathTransform(transform));
    m_pairs.clear();
}

void BGeoReference::SetMathTransform(BSharedPtr<BMathTransform> const& transform)
{
    // A null pointer removes the transform, and the pairs are dropped all the same.
    // ClearMathTransform, in contrast, keeps them.
    m_transform = CopyOf(transform);
    m_pairs.clear();
}

void BGeoReference::ClearMathTransform()
{
    m_transform.reset();
}

void BGeoReference::SetPointPairVector(std::vector<BPointPair> const& pairs, EMathTransformType type,
                                       unsigned int width, unsigned int height)
{
    if (type == kNoTransform)
    {
        m_pairs = pairs;
        m_transform.reset();
        return;
    }
    // The fit comes before any member is touched, so an exception from it leaves the old pairs and
    // transform in place.
    BSharedPtr<BMathTransform> fitted(new BMathTransform(type, pairs, width, height, true));
    m_pairs = pairs;
    m_transform = fitted;
}

void BGeoReference::SetPointPairVectorAndMathTransform(std::vector<BPointPair> const& pairs,
                                                       BMathTransform const& transform)
{
    // Nothing here checks that the transform agrees with the pairs; that is up to the caller.
    m_pairs = pairs;
    m_transform = BSharedPtr<BMathTransform>(new BMathTransform(transform));
}

void BGeoReference::SetPointPairVectorAndMathTransform(std::vector<BPointPair> const& pairs,
                                                       BSharedPtr<BMathTransform> const& transform)
{
    m_pairs = pairs;
    m_transform = CopyOf(transform);
}

void BGeoReference::Clear()
{
    m_pairs.clear();
    m_coordSys.reset();
    m_transform.reset();
}

bool BGeoReference::operator==(BGeoReference const& other) const
{
    // More than a shortcut: an object whose pairs hold NaN equals itself here, though a copy of it
    // would compare unequal.
    if (this == &other)
        return true;
    if (HasCoordSys() != other.HasCoordSys())
        return false;
    // Copies share the coordinate system, so the pointer test often spares the full comparison.
    // Both pointers are set when they are dereferenced, as the check above has ruled out one being
    // missing.
    if (HasCoordSys() && m_coordSys.get() != other.m_coordSys.get() && !(*m_coordSys == *other.m_coordSys))
        return false;
    if (HasMathTransform() != other.HasMathTransform())
        return false;
    if (HasMathTransform() && !(*m_transform == *other.m_transform))
        return false;
    return SamePairsInAnyOrder(m_pairs, other.m_pairs);
}

} // namespace RezIvur
