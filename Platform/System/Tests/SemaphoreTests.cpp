/*
 * Tests the counting semaphore directly, for its count and its reset, and then the engine's
 * wrapper as a hand-over between two threads. Waiting happens on helper threads where a fault
 * could otherwise block the test.
 */
#include "Platform/System/DispatchSemaphore.h"
#include "Platform/System/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

TEST(DispatchSemaphore, CountsSignalsAndResetsToZero)
{
    DispatchSemaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    // Two signals were sent before any wait, so both waits return at once; a semaphore that
    // remembered just one would block on the second.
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
    // Gives the waiter time to run through on a signal that outlived the reset.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke.load()) << "Reset left a signal behind";
    // Also lets the waiter finish; without it the join would block.
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

// Both sides run on threads of their own so that a lost wake-up fails the test instead of
// hanging it: the state is shared, so threads left waiting after a failure stay harmless.
TEST(Semaphore, WakesTheOtherThread)
{
    struct Exchange
    {
        Semaphore ping, pong;
        std::atomic<int> roundTrips {0};
        std::promise<void> done;
    };
    const auto exchange = std::make_shared<Exchange>();
    std::future<void> finished = exchange->done.get_future();
    std::thread other(
        [exchange]
        {
            for (int i = 0; i < 100; ++i)
            {
                // Each side waits for the other's signal before its next step, so neither gets a
                // round ahead.
                exchange->ping.WaitForSignal();
                exchange->pong.Signal();
            }
        });
    std::thread self(
        [exchange]
        {
            for (int i = 0; i < 100; ++i)
            {
                exchange->ping.Signal();
                exchange->pong.WaitForSignal();
                ++exchange->roundTrips;
            }
            exchange->done.set_value();
        });
    // The promise is set after the last round trip, so a ready future means both loops are through
    // their waits and the joins end soon.
    const bool completed = finished.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(completed) << "stuck after " << exchange->roundTrips << " of 100 round trips";
    if (completed)
    {
        other.join();
        self.join();
    }
    else
    {
        // Destroying a thread that is still joinable ends the process, so stuck threads are
        // detached and keep the shared state alive through their own pointers.
        other.detach();
        self.detach();
    }
    EXPECT_EQ(exchange->roundTrips, 100);
}
