#pragma once

namespace RezIvur
{

// GDAL's driver manager is shared by the whole process, and other code in it (the program
// itself, a library it uses) may hold drivers and open datasets of its own. Every use of GDAL
// here holds one of these. The first guard that needs drivers registers them; they stay
// registered for the life of the process: no guard ever destroys the driver manager, so no
// dataset or driver anybody else holds is pulled away. Guards nest freely and may live on any
// thread.
class BGDALDriverGuard
{
public:
    // A guard without drivers registers nothing; it only marks a use of GDAL's shared state
    // (OGR's coordinate systems among it).
    explicit BGDALDriverGuard(bool needsDrivers = true);
    ~BGDALDriverGuard();

    BGDALDriverGuard(BGDALDriverGuard const&) = delete;
    BGDALDriverGuard& operator=(BGDALDriverGuard const&) = delete;

    // Number of guards alive.
    static int GetCount();
    // Whether a guard has registered the drivers (they then stay registered).
    static bool AreDriversRegistered();
};

} // namespace RezIvur
