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
bool g_destroyWithLast = true;
} // namespace

BGDALDriverGuard::BGDALDriverGuard(bool needsDrivers)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_count;
    if (needsDrivers && !g_registered)
    {
        GDALAllRegister();
        g_registered = true;
    }
}

BGDALDriverGuard::~BGDALDriverGuard()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (--g_count == 0 && g_destroyWithLast && g_registered)
    {
        GDALDestroyDriverManager();
        g_registered = false;
    }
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

void BGDALDriverGuard::SetDestroyWithLastGuard(bool destroy)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_destroyWithLast = destroy;
}

} // namespace RezIvur
