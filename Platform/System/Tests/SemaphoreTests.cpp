#include "Platform/System/DispatchSemaphore.h"
#include "Platform/System/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(DispatchSemaphore, CountsSignalsAndResetsToZero)
{
    DispatchSemaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.Wait();
    semaphore.Wait();

    semaphore.Signal();
    semaphore.Signal();
    semaphore.Reset();
    std::atomic<bool> woke {false};
    std::thread waiter(
        [&]
        {
            semaphore.Wait();
            woke = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke.load()) << "Reset left a signal behind";
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

TEST(Semaphore, WakesTheOtherThread)
{
    Semaphore ping, pong;
    std::thread other(
        [&]
        {
            for (int i = 0; i < 100; ++i)
            {
                ping.WaitForSignal();
                pong.Signal();
            }
        });
    for (int i = 0; i < 100; ++i)
    {
        ping.Signal();
        pong.WaitForSignal();
    }
    other.join();
}
