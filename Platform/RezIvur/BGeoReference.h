#pragma once

#include "Platform/RezIvur/BMathTransform.h"
#include "Platform/RezIvur/BPointPair.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <vector>

namespace RezIvur
{

class BCoordSys;

// A georeference: control points, a coordinate system and a pixel-to-world transform, each of
// which may be missing. Copies share the coordinate system and copy the transform.
class BGeoReference
{
public:
    BGeoReference();
    BGeoReference(BGeoReference const& other);
    BGeoReference& operator=(BGeoReference const& other);
    ~BGeoReference();

    std::vector<BPointPair> const& GetPointPairVector() const { return m_pairs; }
    BSharedPtr<BCoordSys> const& GetCoordSys() const { return m_coordSys; }
    BSharedPtr<BMathTransform> const& GetMathTransform() const { return m_transform; }

    bool HasCoordSys() const { return static_cast<bool>(m_coordSys); }
    bool HasMathTransform() const { return static_cast<bool>(m_transform); }
    bool HasPointPairs() const { return !m_pairs.empty(); }

    void SetCoordSys(BSharedPtr<BCoordSys> const& coordSys);
    void ClearCoordSys();

    // Stores a copy of the transform and drops the point pairs.
    void SetMathTransform(BMathTransform const& transform);
    void SetMathTransform(BSharedPtr<BMathTransform> const& transform);
    void ClearMathTransform();

    // Fits the model to the enabled pairs and stores pairs and transform; kNoTransform stores the
    // pairs alone and drops the transform. A failed fit throws and changes nothing.
    void SetPointPairVector(std::vector<BPointPair> const& pairs, EMathTransformType type,
                            unsigned int width = 0, unsigned int height = 0);
    // Stores both as given, without a new fit.
    void SetPointPairVectorAndMathTransform(std::vector<BPointPair> const& pairs, BMathTransform const& transform);
    void SetPointPairVectorAndMathTransform(std::vector<BPointPair> const& pairs,
                                            BSharedPtr<BMathTransform> const& transform);

    void Clear();

    // Equal coordinate systems (exact equality, or both missing), equal transforms (or both
    // missing) and the same point pairs in any order.
    bool operator==(BGeoReference const& other) const;
    bool operator!=(BGeoReference const& other) const { return !(*this == other); }

private:
    std::vector<BPointPair> m_pairs;
    BSharedPtr<BCoordSys> m_coordSys;
    BSharedPtr<BMathTransform> m_transform;
};

} // namespace RezIvur
