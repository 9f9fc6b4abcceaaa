#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace GeoTransform
{

// A fixed set of workers that run the items of one job at a time. The calling thread is worker 0
// and takes items too, so a pool of one runs everything on the caller.
class BThreadPool
{
public:
    using Task = std::function<void(std::size_t item, unsigned int worker)>;

    // 0: one worker per core.
    explicit BThreadPool(unsigned int threadCount);
    ~BThreadPool();
    BThreadPool(BThreadPool const&) = delete;
    BThreadPool& operator=(BThreadPool const&) = delete;

    unsigned int GetThreadCount() const { return m_threadCount; }
    static unsigned int ResolveThreadCount(unsigned int threadCount);

    // Runs task(item, worker) for every item in [0, count) and returns when all have run. After a
    // task throws no new item starts, and the first exception is thrown here.
    void Run(std::size_t count, Task const& task);

private:
    void WorkerLoop(unsigned int worker);
    void TakeItems(unsigned int worker);

    unsigned int m_threadCount;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Task const* m_task = nullptr;
    std::size_t m_count = 0;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_failed{false};
    unsigned long m_generation = 0;
    unsigned int m_busy = 0;
    bool m_stop = false;
    std::exception_ptr m_error;
};

} // namespace GeoTransform
