#include "Runtime/CoreServices/Callbacks/CallbackArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
std::atomic<bool> gHandlerRemoved {false};
std::atomic<int> gCallsAfterRemoval {0};
std::atomic<int> gKeptCalls {0};

void RemovableHandler(int)
{
    // Stands for a handler whose owner is destroyed once it has been unregistered.
    if (gHandlerRemoved.load())
        gCallsAfterRemoval.fetch_add(1);
}

void KeptHandler(int)
{
    gKeptCalls.fetch_add(1);
}
} // namespace

// A log handler added and removed on one thread while another thread logs: the firing thread
// never sees a half-changed list, and a removed handler is not called once Unregister returned.
TEST(CallbackArrayThreading, ChangesWhileAnotherThreadFiresNeverCallARemovedHandler)
{
    CallbackArray<void(int)> list;
    list.Register(&KeptHandler);
    gCallsAfterRemoval = 0;
    gKeptCalls = 0;

    std::atomic<bool> stop {false};
    std::atomic<int> firings {0};
    std::thread firing([&] {
        while (!stop.load())
        {
            list.Invoke(0);
            firings.fetch_add(1);
        }
    });

    for (int i = 0; i < 5000; ++i)
    {
        gHandlerRemoved = false;
        list.Register(&RemovableHandler);
        std::this_thread::yield();
        list.Unregister(&RemovableHandler);
        gHandlerRemoved = true;
    }
    stop = true;
    firing.join();

    EXPECT_EQ(gCallsAfterRemoval.load(), 0);
    // The handler registered throughout ran exactly once per firing.
    EXPECT_EQ(gKeptCalls.load(), firings.load());
    EXPECT_EQ(list.GetCount(), 1u);
}

// A handler may change the list that fires it without waiting for itself.
TEST(CallbackArrayThreading, AHandlerMayUnregisterItselfWhileFiring)
{
    static CallbackArray<void(int)> list;
    static int calls;
    calls = 0;
    struct SelfRemoving
    {
        static void Handle(int)
        {
            ++calls;
            list.Unregister(&Handle);
        }
    };
    list.Register(&SelfRemoving::Handle);
    list.Invoke(0);
    list.Invoke(0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(list.IsEmpty());
}
