/*
 * Collects callables from any thread under a mutex and runs them in batches on the draining
 * thread.
 */
#include "Platform/AppKit/MainQueue.h"

#include <mutex>
#include <vector>

namespace
{
// Lock: guards the queued work only; work runs outside it.
std::mutex gMainQueueMutex;
std::vector<std::function<void()>> gMainQueueWork;
} // namespace

void DispatchToMainQueue(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(gMainQueueMutex);
    gMainQueueWork.push_back(std::move(work));
}

void RunMainQueue()
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(gMainQueueMutex);
        // Taking the whole batch frees the lock, so an item can queue more work without deadlock.
        work.swap(gMainQueueWork);
    }
    for (std::function<void()>& item : work)
        item();
}
