/*
 * Creates one shared PROJ context on first use and routes its log messages to a replaceable
 * handler; g_mutex guards both.
 */
#include "Platform/Kozavir/CProjContext.h"

#include <mutex>

namespace Kozavir
{
namespace
{
std::mutex g_mutex;
PJ_CONTEXT* g_context = nullptr;
CProjContext::LogHandler g_handler;

void ForwardLog(void*, int level, char const* text)
{
    CProjContext::LogHandler handler;
    {
        // The handler is copied under the lock but called after its release; otherwise a handler
        // that uses Get or SetLogHandler would lock g_mutex twice.
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    if (handler && text)
        handler(level, text);
}
} // namespace

PJ_CONTEXT* CProjContext::Get()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_context)
    {
        g_context = proj_context_create();
        proj_log_func(g_context, nullptr, ForwardLog);
    }
    return g_context;
}

void CProjContext::SetLogHandler(LogHandler handler)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // ForwardLog looks the handler up for each message, so it may be set before or after the
    // context is made.
    g_handler = std::move(handler);
}

std::string CProjContext::GetLastErrorText()
{
    PJ_CONTEXT* const context = Get();
    int const error = proj_context_errno(context);
    if (error == 0)
        return std::string();
    char const* const text = proj_context_errno_string(context, error);
    return text ? std::string(text) : std::string("PROJ error ") + std::to_string(error);
}

void CProjContext::ClearError()
{
    proj_context_errno(Get());
    proj_errno_reset(nullptr);
}

} // namespace Kozavir
