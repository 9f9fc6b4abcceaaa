#pragma once

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <memory>
#include <vector>

// Georeferences the document-model tests store and read.
namespace GeoreferenceSamples
{

inline RezIvur::BGeoReference Affine(double a, double b, double c, double d, double e, double f)
{
    RezIvur::BGeoReference record;
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(a, b, c, d, e, f));
    record.SetMathTransform(*transform);
    return record;
}

// Five points, not the corners: a GCP georeference of a 100 x 50 image.
inline RezIvur::BGeoReference FivePoints()
{
    std::vector<RezIvur::BPointPair> pairs;
    for (int i = 0; i < 5; ++i)
        pairs.emplace_back(10 + i * 7, 5 + i * i, 1000.0 + 2.0 * (10 + i * 7), 5000.0 - 2.0 * (5 + i * i),
                           0.0, RezIvur::BString(""), true);
    RezIvur::BGeoReference record;
    record.SetPointPairVector(pairs, RezIvur::EMathTransformType(0), 100, 50);
    return record;
}

} // namespace GeoreferenceSamples
