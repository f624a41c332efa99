#pragma once

#include <functional>

// The system's background-priority global queue: work runs in order on one worker thread, started
// when work comes and ended once the queue is empty; drained before the process ends. Thread-safe.
void DispatchToBackgroundQueue(std::function<void()> work);
// Blocks until the work queued before the call has run, and the worker has ended when no more
// is queued (tests).
void WaitForBackgroundQueue();
