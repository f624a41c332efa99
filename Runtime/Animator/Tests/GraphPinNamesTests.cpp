/*
 * Compares the pin name table with kExpectedGraphPins, row by row and through GetGraphPinID, then
 * has four threads call InitGraphPinNames and expects one shared pointer from them all. That
 * pointer must also match a later call.
 */
#include "Runtime/AnimationCore/Evaluation/GraphPinNames.h"
#include "Runtime/Animator/Tests/GraphPinIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace
{
TEST(GraphPinNames, EveryIdIsTheCrc32OfItsNameAsZlibComputesIt)
{
    const GraphPinName* table = InitGraphPinNames();
    for (uint32_t i = 0; i < kGraphPinNameCount; ++i)
    {
        EXPECT_STREQ(table[i].name, kExpectedGraphPins[i].name) << i;
        EXPECT_EQ(table[i].id, kExpectedGraphPins[i].id) << i;
        EXPECT_EQ(GetGraphPinID(i), kExpectedGraphPins[i].id) << i;
    }
    // The indices callers name pins by.
    EXPECT_EQ(GetGraphPinID(kGraphPinGravityWeight), 0x7d7fbe84u);
    EXPECT_STREQ(table[kGraphPinPositionX].name, "PositionX");
    EXPECT_STREQ(table[kGraphPinQuaternionX].name, "QuaternionX");
    EXPECT_STREQ(table[kGraphPinScaleX].name, "ScaleX");
}

TEST(GraphPinNames, ConcurrentFirstCallsShareOneTable)
{
    // Sized before the threads start and not resized after, so each thread writes only its own
    // element without a lock; the joins must finish before the elements are read.
    std::vector<const GraphPinName*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = InitGraphPinNames(); });
    for (std::thread& thread : threads)
        thread.join();
    const GraphPinName* first = InitGraphPinNames();
    for (const GraphPinName* table : seen)
        EXPECT_EQ(table, first);
    EXPECT_EQ(first[43].id, GetGraphPinID(43));
}
} // namespace
