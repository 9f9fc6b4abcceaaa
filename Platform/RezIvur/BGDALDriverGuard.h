#pragma once

namespace RezIvur
{

// GDAL's driver manager is shared by the whole process: every use of GDAL holds one of these.
// The drivers are registered when the first guard that needs them comes; when the last guard
// goes, the driver manager is destroyed, so no dataset or driver outlives the work that needed
// it. Guards nest freely and may live on any thread.
class BGDALDriverGuard
{
public:
    // A guard without drivers only keeps GDAL's shared state (OGR's coordinate systems among it)
    // from being torn down while it lives; it costs no registration.
    explicit BGDALDriverGuard(bool needsDrivers = true);
    ~BGDALDriverGuard();

    BGDALDriverGuard(BGDALDriverGuard const&) = delete;
    BGDALDriverGuard& operator=(BGDALDriverGuard const&) = delete;

    // Number of guards alive.
    static int GetCount();
    // Whether the drivers are registered now.
    static bool AreDriversRegistered();
    // When false, the last guard keeps the driver manager (for callers that reopen often).
    static void SetDestroyWithLastGuard(bool destroy);
};

} // namespace RezIvur
