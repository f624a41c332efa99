#pragma once

#include <functional>

// The application's main queue: work any thread hands to the main thread, run in the order it
// was queued when the main thread drains the queue (the player loop does, once per frame).
// Thread-safe.
void DispatchToMainQueue(std::function<void()> work);
// Runs the work queued before the call; work queued meanwhile waits for the next drain.
// Main thread.
void RunMainQueue();
