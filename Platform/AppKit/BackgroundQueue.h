#pragma once

#include <functional>

// The system's background-priority global queue: work runs in order on one worker thread,
// started on first use and drained before the process ends. Thread-safe.
void DispatchToBackgroundQueue(std::function<void()> work);
// Blocks until the work queued before the call has run (tests).
void WaitForBackgroundQueue();
