#include "Platform/RezIvur/BGeoReference.h"

#include "Platform/RezIvur/BCoordSys.h"

#include <algorithm>

namespace RezIvur
{
namespace
{
BSharedPtr<BMathTransform> CopyOf(BSharedPtr<BMathTransform> const& transform)
{
    if (!transform)
        return BSharedPtr<BMathTransform>();
    return BSharedPtr<BMathTransform>(new BMathTransform(*transform));
}

bool SamePairsInAnyOrder(std::vector<BPointPair> const& a, std::vector<BPointPair> const& b)
{
    if (a.size() != b.size())
        return false;
    std::vector<bool> used(b.size(), false);
    for (auto const& pair : a)
    {
        bool found = false;
        for (std::size_t i = 0; i < b.size() && !found; ++i)
        {
            if (!used[i] && b[i] == pair)
            {
                used[i] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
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
    BSharedPtr<BMathTransform> fitted(new BMathTransform(type, pairs, width, height, true));
    m_pairs = pairs;
    m_transform = fitted;
}

void BGeoReference::SetPointPairVectorAndMathTransform(std::vector<BPointPair> const& pairs,
                                                       BMathTransform const& transform)
{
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
    if (HasCoordSys() != other.HasCoordSys())
        return false;
    if (HasCoordSys() && m_coordSys.get() != other.m_coordSys.get() && !(*m_coordSys == *other.m_coordSys))
        return false;
    if (HasMathTransform() != other.HasMathTransform())
        return false;
    if (HasMathTransform() && !(*m_transform == *other.m_transform))
        return false;
    return SamePairsInAnyOrder(m_pairs, other.m_pairs);
}

} // namespace RezIvur
