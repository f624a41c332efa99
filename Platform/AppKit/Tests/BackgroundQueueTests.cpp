#include "Platform/AppKit/BackgroundQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(BackgroundQueue, WorkRunsInOrderOffTheCallingThread)
{
    std::vector<int> order; // written by the worker only, read after the wait
    std::atomic<bool> offThread {true};
    const std::thread::id caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i)
    {
        DispatchToBackgroundQueue(
            [&order, &offThread, caller, i]
            {
                offThread = offThread && std::this_thread::get_id() != caller;
                order.push_back(i);
            });
    }
    WaitForBackgroundQueue();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_TRUE(offThread);
    WaitForBackgroundQueue(); // nothing queued: returns at once
}
