#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads made once, which with the calling thread run the
// tasks of one batch, each task taken by whoever is free. Nothing is
// allocated per batch.
struct WorkerPool {
    using Task = void (*)(void* context, int index);

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake, finished;
    unsigned long long batch = 0;   // counts the batches started
    int running = 0;                // workers still in the current batch
    bool isStopping = false;
    Task task = nullptr;
    void* context = nullptr;
    int nbrTasks = 0;
    std::atomic<int> nextTask{0};
};

// The processors this process may run on: fewer than the machine has when
// an affinity mask or a container limits it.
int usableProcessors();

// threads drawing in all, the caller's included: threads - 1 workers. 0
// takes one a usable processor. False, with the reason on stderr, when a
// thread cannot be made; the pool then holds the ones that were.
bool startWorkerPool(WorkerPool& pool, int threads);
void stopWorkerPool(WorkerPool& pool);

// Tasks 0 to count - 1, on the workers and the calling thread; returns when
// all are done.
void runTasks(WorkerPool& pool, int count, WorkerPool::Task task, void* context);
