#pragma once

namespace RezIvur
{

// GDAL's driver manager is shared by the whole process: every use of GDAL holds one of these.
// The first guard alive registers the drivers; when the last one goes, the driver manager is
// destroyed, so no dataset or driver outlives the work that needed it. Guards nest freely and
// may live on any thread.
class BGDALDriverGuard
{
public:
    BGDALDriverGuard();
    ~BGDALDriverGuard();

    BGDALDriverGuard(BGDALDriverGuard const&) = delete;
    BGDALDriverGuard& operator=(BGDALDriverGuard const&) = delete;

    // Number of guards alive.
    static int GetCount();
    // When false, the last guard keeps the driver manager (for callers that reopen often).
    static void SetDestroyWithLastGuard(bool destroy);
};

} // namespace RezIvur
