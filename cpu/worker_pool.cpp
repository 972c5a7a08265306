/*
 * Spreads a batch of numbered tasks over waiting worker threads and the calling thread. runTasks
 * publishes the batch under the mutex and wakes the workers; all then draw task numbers from one
 * atomic counter, and the caller returns once every worker has checked out. stopWorkerPool wakes
 * and joins them.
 */
#include "cpu/worker_pool.h"

#include "platform/threads.h"

#include <cstdio>
#include <system_error>

static void takeTasks(WorkerPool& pool)
{
    // Each number goes to one thread; with 3 tasks, a thread that draws 3 or more stops.
    for (int i = pool.nextTask.fetch_add(1); i < pool.nbrTasks; i = pool.nextTask.fetch_add(1))
        pool.task(pool.context, i);
}

static void work(WorkerPool* pool)
{
    // Told apart from GL's threads in top -H, a debugger or /proc.
    platformNameThread("tamberlo-cpu");
    unsigned long long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(pool->mutex);
            // Comparing batch numbers lets a worker not yet waiting at the notify still find the
            // batch, and ignores spurious wakeups.
            pool->wake.wait(lock, [&] { return pool->isStopping || pool->batch != seen; });
            if (pool->isStopping)
                return;
            seen = pool->batch;
        }
        takeTasks(*pool);
        std::lock_guard<std::mutex> lock(pool->mutex);
        // Workers that drew no task count down too, so none still reads the batch's fields when
        // the next batch overwrites them.
        if (--pool->running == 0)
            pool->finished.notify_one();
    }
}

// More threads than these would only take turns.
int usableProcessors()
{
    return platformUsableProcessors();
}

bool startWorkerPool(WorkerPool& pool, int threads)
{
    if (threads <= 0)
        threads = usableProcessors();
    // The caller of runTasks draws tasks too: 4 threads means 3 workers, 1 means none.
    const int workers = threads > 1 ? threads - 1 : 0;
    pool.threads.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        try {
            pool.threads.emplace_back(work, &pool);
        } catch (const std::system_error& e) {
            std::fprintf(stderr, "tamberlo: cannot start a drawing thread: %s\n", e.what());
            // Workers already started stay in the pool, waiting, until stopWorkerPool joins them.
            return false;
        }
    }
    return true;
}

void stopWorkerPool(WorkerPool& pool)
{
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.isStopping = true;
    }
    pool.wake.notify_all();
    for (std::thread& t : pool.threads)
        t.join();
    pool.threads.clear();
}

void runTasks(WorkerPool& pool, int count, WorkerPool::Task task, void* context)
{
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.task = task;
        pool.context = context;
        pool.nbrTasks = count;
        pool.nextTask.store(0);
        pool.running = static_cast<int>(pool.threads.size());
        ++pool.batch;
    }
    pool.wake.notify_all();
    takeTasks(pool);
    std::unique_lock<std::mutex> lock(pool.mutex);
    pool.finished.wait(lock, [&] { return pool.running == 0; });
}
