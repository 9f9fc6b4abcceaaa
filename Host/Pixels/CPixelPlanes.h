#pragma once

#include "Host/Pixels/CPixelRect.h"
#include "Host/Pixels/CSharedPlane.h"


#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Host
{

// Pixels of a document kept in memory as planes (one per channel), all of one size and depth.
// Samples are stored in their own width: depth 1 and 8 take one byte (a 1-bit sample is 0 or 1),
// 16 two bytes (0..32768, the editor's range; files hold 0..65535), 32 a float (0..1). Geometric operations copy samples as bytes, so they
// are exact at every depth.
//
// Copies share their planes: a plane is copied only when it is written while another set holds it,
// so History states keep only the planes they changed. Every non-const access to a plane's bytes
// counts as a write.
class CPixelPlanes
{
public:
    CPixelPlanes() = default;
    // Planes of the size and depth, every sample 0.
    CPixelPlanes(int32_t width, int32_t height, int32_t planes, int32_t depth);

    static bool IsSupportedDepth(int32_t depth);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t PlaneCount() const { return static_cast<int32_t>(m_planes.size()); }
    int32_t Depth() const { return m_depth; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0 || m_planes.empty(); }
    std::size_t BytesPerSample() const;

    uint8_t* Plane(int32_t plane) { return WritablePlane(plane); }
    // The first row of a plane for reading, and the bytes from one row to the next: a plane cut
    // from a larger one by a crop keeps the rows of that one.
    uint8_t const* FirstRow(int32_t plane) const { return m_planes[static_cast<std::size_t>(plane)]->FirstRow(); }
    std::size_t RowStride(int32_t plane) const { return m_planes[static_cast<std::size_t>(plane)]->RowStride(); }
    uint8_t const* Plane(int32_t plane) const { return m_planes[static_cast<std::size_t>(plane)]->Data(); }
    // Whether both hold the very same bytes of the plane (neither has been copied for a write).
    bool SharesPlane(int32_t plane, CPixelPlanes const& other, int32_t otherPlane) const
    {
        return m_planes[static_cast<std::size_t>(plane)] == other.m_planes[static_cast<std::size_t>(otherPlane)];
    }

    // Whether the plane's bytes have been made (a plane known by its description has none until
    // someone asks for them).
    bool HoldsBytes(int32_t plane) const { return m_planes[static_cast<std::size_t>(plane)]->HoldsBytes(); }

    // A sample as a fraction of its full scale (0..1).
    double Get(int32_t plane, int32_t x, int32_t y) const;
    void Set(int32_t plane, int32_t x, int32_t y, double value);
    void Fill(int32_t plane, double value);
    // The plane takes the samples of `from`'s plane, as setting each sample to the other's value
    // would; where that changes no sample (the usual case) the two share the plane.
    void CopyPlaneFrom(int32_t plane, CPixelPlanes const& from, int32_t fromPlane);
    // The rows of a plane for reading, without making a description's bytes. The planes must
    // outlive it and stay unchanged meanwhile; threads may read it together.
    CSharedPlane::Rows RowsOf(int32_t plane) const { return CSharedPlane::Rows(*m_planes[static_cast<std::size_t>(plane)]); }
    // The rows of a plane known by its description alone, which keep the plane alive; null for a
    // plane whose bytes are made.
    std::shared_ptr<CSharedPlane::Rows const> DescribedRows(int32_t plane) const;
    // Whether the plane is known by its description as `inside` within a rectangle and `outside`
    // everywhere else (a uniform plane of either value counts, with an empty or a whole rectangle);
    // the rectangle then.
    std::optional<CPixelRect> RectangleOf(int32_t plane, double inside, double outside) const;
    // The plane takes `inside` within the area and `outside` everywhere else.
    void FillArea(int32_t plane, CPixelRect const& area, double inside, double outside);
    // Every byte b of the plane becomes 255 - b (an 8-bit mask is inverted).
    void InvertBytes(int32_t plane);
    // The bounds of the samples of the plane that are not 0, right and bottom exclusive; empty when
    // every sample is 0.
    CPixelRect NonZeroBounds(int32_t plane) const;

    void AddPlane(double value);
    void RemovePlane(int32_t plane);
    // A copy of one plane as planes of its own.
    CPixelPlanes ExtractPlane(int32_t plane) const;
    void AppendPlanes(CPixelPlanes const& other);

    // The area `area` of these planes (it may reach outside them: samples outside take the plane's
    // fill value from `fills`, one per plane). An area inside the planes shares their bytes.
    CPixelPlanes Cropped(CPixelRect const& area, std::vector<double> const& fills) const;
    // Nearest-neighbour resampling to the new size.
    CPixelPlanes Resampled(int32_t width, int32_t height) const;
    // Rotated clockwise by the angle in degrees; quarter turns are exact, other angles sample the
    // nearest source pixel into the enclosing rectangle, with `fills` outside.
    CPixelPlanes Rotated(double degrees, std::vector<double> const& fills) const;
    // Mirrored left to right (horizontal) or top to bottom.
    CPixelPlanes Flipped(bool horizontal) const;
    // The same samples at another depth.
    CPixelPlanes WithDepth(int32_t depth) const;
    // 16-bit samples between the editor's range (0..32768) and a file's (0..65535), rounded; other
    // depths are left as they are (the copy then shares the planes).
    CPixelPlanes ToFileRange() const;
    void FromFileRange();

    // Equal when the size, depth and every sample are.
    bool operator==(CPixelPlanes const& other) const;

private:
    uint8_t const* SampleAt(int32_t plane, int32_t x, int32_t y) const;
    uint8_t* SampleAt(int32_t plane, int32_t x, int32_t y);
    std::vector<uint8_t> FillSample(double value) const;
    // The stored bytes of a value (as many as the depth takes), their count returned.
    std::size_t EncodeSample(double value, uint8_t (&bytes)[4]) const;
    // Whether writing back the values of the plane's samples would change none of them.
    bool HoldsCanonicalSamples(int32_t plane) const;
    CPixelPlanes SameKind(int32_t width, int32_t height) const;
    // The bytes of a plane that only this set holds (a shared plane is copied first).
    uint8_t* WritablePlane(int32_t plane);
    // The plane as a description after a crop, a resampling, a flip or a quarter turn; null when it
    // is not one or the result is not one.
    std::shared_ptr<CSharedPlane> CroppedDescription(int32_t plane, CPixelRect const& area, std::vector<uint8_t> const& fill) const;
    std::shared_ptr<CSharedPlane> ResampledDescription(int32_t plane, std::vector<int32_t> const& sourceX, std::vector<int32_t> const& sourceY) const;
    std::shared_ptr<CSharedPlane> TurnedDescription(int32_t plane, double turns, bool flip, bool horizontal) const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 8;
    std::vector<std::shared_ptr<CSharedPlane>> m_planes;
};

} // namespace Host
