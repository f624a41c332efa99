#pragma once

#include "Platform/AppKit/MainQueue.h"

#include <chrono>
#include <thread>

// Drains the main queue until the condition holds, as the player loop would frame by frame;
// false after ten seconds, so a test that waits for a completion never hangs.
template<class Condition> bool DrainMainQueueUntil(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunMainQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
