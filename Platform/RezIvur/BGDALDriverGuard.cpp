#include "Platform/RezIvur/BGDALDriverGuard.h"

#include <gdal.h>

#include <mutex>

namespace RezIvur
{
namespace
{
std::mutex g_mutex;
int g_count = 0;
bool g_destroyWithLast = true;
} // namespace

BGDALDriverGuard::BGDALDriverGuard()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_count++ == 0)
        GDALAllRegister();
}

BGDALDriverGuard::~BGDALDriverGuard()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (--g_count == 0 && g_destroyWithLast)
        GDALDestroyDriverManager();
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
