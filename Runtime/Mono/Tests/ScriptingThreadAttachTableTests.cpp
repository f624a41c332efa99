/*
 * Checks a fixed-size table that attaches native threads to the script runtime. Each thread takes
 * a slot with Attach and gives it back with Detach, and repeated attaches by one thread are
 * counted. The tests use threads of their own, since slots belong to the calling thread.
 */
#include "Runtime/Mono/ScriptingThreadAttachTable.h"

#include "Runtime/Mono/ScriptingAPI.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

TEST(ScriptingThreadAttachTable, AFifthThreadIsRefusedWhileFourHoldSlots)
{
    ScriptingThreadAttachTable table;
    std::mutex mutex;
    std::condition_variable changed;
    int attached = 0;
    bool release = false;
    std::vector<std::thread> holders;
    for (int i = 0; i < ScriptingThreadAttachTable::kSlotCount; ++i)
    {
        holders.emplace_back(
            [&]
            {
                // Attaching happens outside the mutex, so the holders may enter the table at the
                // same time.
                const bool ok = table.Attach(ScriptingGetDomain()) != nullptr;
                std::unique_lock lock(mutex);
                attached += ok ? 1 : 0;
                changed.notify_all();
                // Each holder keeps its slot until released, so the table is full when the fifth
                // thread tries.
                changed.wait(lock, [&] { return release; });
                lock.unlock();
                table.Detach();
            });
    }
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return attached == ScriptingThreadAttachTable::kSlotCount; });
    }
    // Both start with the opposite of the expected result, so the checks pass only if the thread
    // really assigned them.
    ScriptingThreadPtr fifth = reinterpret_cast<ScriptingThreadPtr>(1);
    bool fifthDetached = true;
    std::thread(
        [&]
        {
            fifth = table.Attach(ScriptingGetDomain());
            fifthDetached = table.Detach();
        })
        .join();
    EXPECT_EQ(fifth, nullptr);
    EXPECT_FALSE(fifthDetached) << "it never held a slot";
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    for (std::thread& holder : holders)
        holder.join();

    // The slots are free again.
    std::thread([&] { fifth = table.Attach(ScriptingGetDomain()); table.Detach(); }).join();
    EXPECT_NE(fifth, nullptr);
}

TEST(ScriptingThreadAttachTable, AttachesNestAndNeedAsManyDetaches)
{
    ScriptingThreadAttachTable table;
    std::thread(
        [&]
        {
            ScriptingThreadPtr first = table.Attach(ScriptingGetDomain());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(table.Attach(ScriptingGetDomain()), first);
            EXPECT_EQ(ScriptingThreadCurrent(), first);
            EXPECT_TRUE(table.Detach());
            EXPECT_EQ(ScriptingThreadCurrent(), first) << "still attached after one of two detaches";
            EXPECT_TRUE(table.Detach());
            EXPECT_EQ(ScriptingThreadCurrent(), nullptr);
            // The count is back at zero after two detaches, so a third finds no slot and reports
            // false.
            EXPECT_FALSE(table.Detach());
        })
        .join();
}
