/*
 * Checks the processor count against the standard library's figure, which may be 0 when unknown.
 */
#include "Platform/System/ProcessorCount.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ProcessorCount, IsAtLeastOneAndAtMostTheMachinesProcessors)
{
    const int count = GetProcessorCount();
    EXPECT_GE(count, 1);
    const unsigned hardware = std::thread::hardware_concurrency();
    if (hardware != 0)
    {
        EXPECT_LE(count, static_cast<int>(hardware));
    }
}
