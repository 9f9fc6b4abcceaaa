/*
 * Runs the items of a job on long-lived threads plus the calling one. Run publishes the job under
 * the mutex, raises the generation to wake the workers, takes items itself, then waits until
 * nobody is busy. The single set of job fields means Run must not be entered again, from a task or
 * another thread, before it returns.
 */
#include "Platform/GeoTransform/BThreadPool.h"

namespace GeoTransform
{

unsigned int BThreadPool::ResolveThreadCount(unsigned int threadCount)
{
    if (threadCount != 0)
        return threadCount;
    // The standard lets this return 0 when the count is unknown.
    unsigned int const cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

BThreadPool::BThreadPool(unsigned int threadCount) : m_threadCount(ResolveThreadCount(threadCount))
{
    // Starts at 1 because the thread calling Run is worker 0.
    for (unsigned int worker = 1; worker < m_threadCount; ++worker)
        m_threads.emplace_back([this, worker] { WorkerLoop(worker); });
}

BThreadPool::~BThreadPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so a worker about to sleep cannot miss it.
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void BThreadPool::Run(std::size_t count, Task const& task)
{
    if (count == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_task = &task;
        m_count = count;
        m_next.store(0, std::memory_order_relaxed);
        m_failed.store(false, std::memory_order_relaxed);
        m_error = nullptr;
        ++m_generation;
    }
    m_wake.notify_all();
    TakeItems(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Every item has been taken; wait until no worker is inside one.
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_task = nullptr;
    std::exception_ptr const error = m_error;
    m_error = nullptr;
    lock.unlock();
    if (error)
        std::rethrow_exception(error);
}

void BThreadPool::TakeItems(unsigned int worker)
{
    Task const* task = nullptr;
    std::size_t count = 0;
    {
        // While a worker is busy the job it took stays the current one: Run waits for it.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted in the same locked step that reads the job, so Run cannot see zero while this
        // thread holds the task pointer.
        ++m_busy;
        task = m_task;
        count = m_count;
    }
    // Items are taken without the lock: they may be many and short.
    while (task != nullptr)
    {
        std::size_t const item = m_next.fetch_add(1, std::memory_order_relaxed);
        if (item >= count)
            break;
        // After a failure the remaining indices are used up without running.
        if (m_failed.load(std::memory_order_relaxed))
            continue;
        try
        {
            (*task)(item, worker);
        }
        catch (...)
        {
            std::lock_guard<std::mutex> errorLock(m_mutex);
            if (!m_error)
                m_error = std::current_exception();
            m_failed.store(true, std::memory_order_relaxed);
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_busy == 0)
        m_done.notify_all();
}

void BThreadPool::WorkerLoop(unsigned int worker)
{
    unsigned long seen = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop)
                return;
            // A worker that wakes after the job has ended finds a null task and goes back to
            // waiting.
            seen = m_generation;
        }
        TakeItems(worker);
    }
}

} // namespace GeoTransform
