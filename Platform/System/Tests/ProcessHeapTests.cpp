#include "Platform/System/ProcessHeap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(ProcessHeapTest, TheHeapPageTunableIsAddedOnceAndAUsersOwnValueStays)
{
    struct Case
    {
        const char* tunables;
        std::optional<std::string> restartWith;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.tcache_count=0", "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
        // A name that only starts like the setting's is another setting.
        {"glibc.malloc.hugetlbx=2", "glibc.malloc.hugetlbx=2:glibc.malloc.hugetlb=1"},
        // Set already: by the restart itself, or by a user who chose a value of their own.
        {"glibc.malloc.hugetlb=1", std::nullopt},
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.hugetlb", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tunables != nullptr ? c.tunables : "(unset)");
        EXPECT_EQ(TunablesWithHeapOnLargePages(c.tunables), c.restartWith);
    }
}

TEST(ProcessHeapTest, OnlyAKernelThatGivesLargePagesIsWorthTheRestart)
{
    struct Case
    {
        const char* modes;
        bool gives;
    };
    const Case cases[] = {
        {"always [madvise] never\n", true},
        {"[always] madvise never\n", true},
        {"always madvise [never]\n", false},
        // No such file: a kernel built without them.
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.modes);
        EXPECT_EQ(KernelGivesLargePages(c.modes), c.gives);
    }
}
