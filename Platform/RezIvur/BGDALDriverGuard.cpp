#include "Platform/RezIvur/BGDALDriverGuard.h"

#include <gdal.h>

#include <mutex>

namespace RezIvur
{
namespace
{
std::mutex g_mutex;
int g_count = 0;
bool g_registered = false;
} // namespace

BGDALDriverGuard::BGDALDriverGuard(bool needsDrivers)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_count;
    if (needsDrivers && !g_registered)
    {
        // Registers only the drivers nobody has registered yet: a program that registered GDAL
        // itself keeps its own.
        GDALAllRegister();
        g_registered = true;
    }
}

BGDALDriverGuard::~BGDALDriverGuard()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    --g_count;
}

bool BGDALDriverGuard::AreDriversRegistered()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_registered;
}

int BGDALDriverGuard::GetCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_count;
}

} // namespace RezIvur
