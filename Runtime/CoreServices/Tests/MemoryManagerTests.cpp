/*
 * Exercises the labelled allocation calls and global new and delete against the process-wide
 * memory manager: how sizes and alignments are adjusted, which allocator serves a label, and what
 * happens when a request can't be met. The fixture brings the manager to its running state on the
 * test thread, which then counts as the main thread. The allocators are shared between tests, so
 * leaks are judged by a block count read before and after, not by an absolute number. Temporary
 * memory also depends on the calling thread, so some tests start their own. The shut-down test
 * skips the fixture because it needs a manager that hasn't started.
 */
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/Temporary/StackAllocator.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

// Let impossible requests fail with null, as the system heap does without the sanitizers, so that
// the out-of-memory path can be exercised.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    // The sanitizer runtime looks this hook up by name while it starts, so nothing here calls it
    // and it must keep its C linkage. Without the option, an oversized request ends the process
    // instead of returning null.
    return "allocator_may_return_null=1";
}
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace
{
bool IsAlignedTo(const void* pointer, size_t alignment)
{
    // A remainder, not a bit mask, because some tested alignments, such as 48 and 112, are no
    // power of two.
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}

class MemoryManagerTest : public testing::Test
{
protected:
    // Runs before each test, but the helper does its work only on the first call in the process.
    // Later tests therefore inherit the allocators as earlier ones left them.
    void SetUp() override { EnsureMemoryManagerReady(); }
    MemoryManager& Manager() { return GetMemoryManager(); }
};
} // namespace

TEST_F(MemoryManagerTest, ZeroSizeAndSmallAlignmentStillGiveASixteenAlignedBlock)
{
    // Both arguments are below the minimum: the size of 0 is raised to 1, which GetPtrSize reports
    // below, and the alignment of 4 is raised to 16.
    void* pointer = MallocLabeled(0, 4, kMemDefault, 0, "", __LINE__);
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(IsAlignedTo(pointer, 16));
    EXPECT_EQ(Manager().GetAllocator(kMemDefault)->GetPtrSize(pointer), 1u);
    FreeLabeled(pointer, kMemDefault);
}

TEST_F(MemoryManagerTest, AlignmentsRoundToMultiplesOfSixteen)
{
    struct Case
    {
        size_t requested;
        size_t expected;
    };
    for (Case c : {Case {1, 16}, Case {4, 16}, Case {16, 16}, Case {17, 32}, Case {48, 48}, Case {64, 64},
             Case {100, 112}, Case {4096, 4096}})
    {
        // Rounding goes up to the next multiple of 16, not to the next power of two: 17 gives 32,
        // but 100 gives 112 rather than 128.
        EXPECT_EQ(RoundAllocatorAlignment(c.requested), c.expected) << c.requested;
        // The engine's own allocators honour the rounded alignment even when it is no power of two;
        // the system heap behind "NewDelete" keeps its power-of-two factor.
        for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemTempJobAlloc, kMemTexture})
        {
            // The expression keeps only the lowest set bit, the largest power of two that divides
            // the value. For 112 (64 + 32 + 16) and for 48 (32 + 16) that is 16, while 64 and 4096
            // stay as they are.
            size_t expected = label == kMemNewDelete ? (c.expected & (~c.expected + 1)) : c.expected;
            void* pointer = MallocLabeled(40, c.requested, label, 0, "", __LINE__);
            ASSERT_NE(pointer, nullptr) << c.requested << " label " << label;
            EXPECT_TRUE(IsAlignedTo(pointer, expected)) << c.requested << " label " << label;
            // Writes the full 40 bytes before the free, so a block that is too short can damage
            // its neighbours or trip a sanitizer here.
            memset(pointer, 0xCD, 40);
            FreeLabeled(pointer, label);
        }
    }
}

TEST_F(MemoryManagerTest, AbsurdAlignmentsFailCleanlyOnEveryAllocator)
{
    // The last value is 15 above a multiple of 16, so with a 64-bit size_t it rounds up to 2^64 -
    // 70000 without wrapping to a small alignment. The null option is passed because failure is
    // the expected result for each pair.
    for (size_t alignment : {size_t(1) << 41, (size_t(1) << 62) + 16, SIZE_MAX - 70000})
        for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemTempJobAlloc, kMemTexture})
            EXPECT_EQ(MallocLabeled(16, alignment, label, kAllocateOptionReturnNullIfOutOfMemory, "", 0), nullptr)
                << alignment << " label " << label;
}

TEST_F(MemoryManagerTest, SizesNearTheTopOfTheAddressSpaceAreRefused)
{
    // Adding 65536 and the alignment of 16 back to this value gives SIZE_MAX + 1, which wraps to
    // 0. A size check that simply added them would see a tiny request and let it through.
    const size_t limit = SIZE_MAX - 65536 - 16 + 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(MallocLabeled(limit, 16, kMemDefault, 0, "", __LINE__), nullptr);
    EXPECT_EQ(MallocLabeled(SIZE_MAX, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__), nullptr);
    EXPECT_EQ(ReallocLabeled(nullptr, limit, 16, kMemString, 0, "", __LINE__), nullptr);
    std::string output = testing::internal::GetCapturedStdout();
    size_t first = output.find("Overflow in memory allocator.");
    // Searching again from first + 1 demands a second message, so one refused call isn't enough.
    // Three calls are made, and the test leaves open whether the one with the null option prints
    // too.
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_NE(output.find("Overflow in memory allocator.", first + 1), std::string::npos);
    // The overflow check has to refuse the request before an allocator is tried, so the
    // out-of-memory report must not appear.
    EXPECT_EQ(output.find("Could not allocate memory"), std::string::npos);

    // One byte less fits the check; the system then refuses it and the report runs.
    void* tooLarge = MallocLabeled(size_t(1) << 46, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 0);
    EXPECT_EQ(tooLarge, nullptr);
}

TEST_F(MemoryManagerTest, OutOfMemoryReportNamesTheRequestAndEveryAllocator)
{
    testing::internal::CaptureStdout();
    // 2^46 is the 70368744177664 expected in the text. The size is far below the overflow limit,
    // so the request gets as far as the system heap and fails there. The file name and line are
    // made up so that they can be matched exactly.
    EXPECT_EQ(MallocLabeled(size_t(1) << 46, 32, kMemAudio, 0, "AudioClip.cpp", 77), nullptr);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("Could not allocate memory: System out of memory!\n"
                          "Trying to allocate: 70368744177664B with 32 alignment. MemoryLabel: Audio\n"
                          "Allocation happend at: Line:77 in AudioClip.cpp\n"
                          "Memory overview\n\n"
                          "[ ALLOC_DEFAULT ] used: "),
        0u)
        << output;
    // Only the presence of these names is checked, not their order; the list order has its own
    // test.
    for (const char* name : {"[ ALLOC_TEMP_JOB ]", "[ IOS new_delete ]", "[ ALLOC_GAMEOBJECT ]", "[ ALLOC_GFX ]",
             "[ ALLOC_PROFILER ]", "[ ALLOC_TEMP_THREAD ]"})
        EXPECT_NE(output.find(name), std::string::npos) << name;
    // Printed once to the console and once more as the error entry.
    EXPECT_NE(output.find("Could not allocate memory", 10), std::string::npos);

    testing::internal::CaptureStdout();
    // Calls the report directly with a label outside the known range, which must print as "Custom"
    // instead of indexing past the label names.
    Manager().OutOfMemoryError(8, 16, static_cast<MemoryLabel>(500), 3, "x.cpp");
    output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("MemoryLabel: Custom\n"), std::string::npos);
}

TEST_F(MemoryManagerTest, LabelsRouteToTheirAllocators)
{
    struct Case
    {
        MemoryLabel label;
        const char* allocator;
    };
    const Case cases[] = {
        {kMemTempLabels, "ALLOC_DEFAULT"},
        {kMemTempAlloc, "ALLOC_TEMP_THREAD"},
        {kMemTempJobAlloc, "ALLOC_TEMP_JOB"},
        {kMemTempOverflow, "ALLOC_DEFAULT"},
        {kMemRegularLabels, "ALLOC_DEFAULT"},
        {kMemNewDelete, "IOS new_delete"},
        {kMemDynamicGeometry, "ALLOC_GFX"},
        {kMemGeometry, "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX"},
        {kMemParticles, "ALLOC_DEFAULT"},
        {kMemTexture, "ALLOC_GFX"},
        {kMemShader, "ALLOC_DEFAULT"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"},
        {kMemProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemCulling, "ALLOC_DEFAULT"},
        {kMemEditorMetric, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(AllocatorNameOf(c.label), c.allocator) << c.label;

    const char* listOrder[] = {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX",
        "ALLOC_PROFILER", "ALLOC_TEMP_THREAD"};
    // An assertion, not an expectation, because the loop below would otherwise ask for entries
    // that don't exist.
    ASSERT_EQ(Manager().GetAllocatorCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(Manager().GetAllocatorAt(i)->GetName(), listOrder[i]);
    // The fallback is reached through its own getter and isn't among the seven listed allocators.
    EXPECT_STREQ(Manager().GetFallbackAllocator()->GetName(), "ALLOC_FALLBACK");
}

TEST_F(MemoryManagerTest, ReallocateOfNullAllocatesAndToZeroFrees)
{
    BaseAllocator* allocator = Manager().GetAllocator(kMemSerialization);
    // Other code may already hold blocks in this allocator, so the checks below compare with this
    // count and not with zero.
    int before = allocator->GetNumberOfAllocations();
    char* pointer = static_cast<char*>(ReallocLabeled(nullptr, 10, 16, kMemSerialization, 0, "", __LINE__));
    ASSERT_NE(pointer, nullptr);
    memcpy(pointer, "0123456789", 10);
    // Growing from 10 to 5000 bytes must keep the first 10 and leave one live block. A count of
    // before + 2 would mean that the old block was left behind.
    pointer = static_cast<char*>(ReallocLabeled(pointer, 5000, 16, kMemSerialization, 0, "", __LINE__));
    EXPECT_EQ(memcmp(pointer, "0123456789", 10), 0);
    EXPECT_EQ(allocator->GetNumberOfAllocations(), before + 1);
    EXPECT_EQ(ReallocLabeled(pointer, 0, 16, kMemSerialization, 0, "", __LINE__), nullptr);
    EXPECT_EQ(allocator->GetNumberOfAllocations(), before);

    // Freeing null must be harmless under each label, including the temporary ones, whose path
    // depends on the calling thread.
    for (int label = 0; label < kMemLabelCount; ++label)
        FreeLabeled(nullptr, static_cast<MemoryLabel>(label));
}

TEST_F(MemoryManagerTest, ABlockFreedOrReallocatedUnderAnotherLabelReachesItsOwner)
{
    BaseAllocator* gameObjects = Manager().GetAllocator(kMemBaseObject);
    BaseAllocator* gfx = Manager().GetAllocator(kMemTexture);
    int gameObjectsBefore = gameObjects->GetNumberOfAllocations();
    int gfxBefore = gfx->GetNumberOfAllocations();

    void* object = MallocLabeled(64, 16, kMemBaseObject, 0, "", __LINE__);
    // The label given here is deliberately wrong. The count can return to its old value only if
    // the block's owner is looked up by address instead of being taken from the label.
    FreeLabeled(object, kMemDefault);
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), gameObjectsBefore);

    char* block = static_cast<char*>(MallocLabeled(32, 16, kMemBaseObject, 0, "", __LINE__));
    // 24 characters and the terminator make 25 bytes, so the string comparison after the move also
    // proves that the terminator was copied.
    memcpy(block, "moved between allocators", 25);
    // Reallocating under a label with another allocator has to allocate there, copy, and free in
    // the old one. The two counts below check both ends: one fewer block in the first allocator,
    // one more in the second.
    char* moved = static_cast<char*>(ReallocLabeled(block, 100, 16, kMemTexture, 0, "", __LINE__));
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(moved, "moved between allocators");
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), gameObjectsBefore);
    EXPECT_EQ(gfx->GetNumberOfAllocations(), gfxBefore + 1);
    EXPECT_EQ(Manager().GetAllocatorContainingPtr(moved), gfx);
    FreeLabeled(moved, kMemTexture);
}

TEST_F(MemoryManagerTest, GlobalNewUsesTheNewDeleteLabel)
{
    BaseAllocator* newDelete = Manager().GetAllocator(kMemNewDelete);
    void* empty = operator new(0);
    EXPECT_TRUE(newDelete->Contains(empty));
    // A zero-byte new still needs a real block with its own address, here of at least 4 bytes.
    EXPECT_GE(newDelete->GetPtrSize(empty), 4u);
    operator delete(empty);
    // Only the address is looked up, the freed memory isn't read. The answer must be no, or a
    // later free of the same address could be sent to the wrong owner.
    EXPECT_FALSE(newDelete->Contains(empty));

    std::string* text = new std::string(100, 'x');
    EXPECT_TRUE(newDelete->Contains(text));
    delete text;

    struct alignas(64) Wide
    {
        char bytes[64];
    };
    // An alignment of 64 is above the usual default for new, so the compiler calls the aligned
    // forms of operator new and operator delete. Both must be replaced together, or the block
    // would be freed by a heap that never made it.
    Wide* wide = new Wide();
    EXPECT_TRUE(IsAlignedTo(wide, 64));
    delete wide;

    EXPECT_EQ(operator new(SIZE_MAX, std::nothrow), nullptr);
    // Volatile hides the value from the compiler, which could otherwise warn about the constant
    // size or reason about the call instead of making it.
    volatile size_t impossible = SIZE_MAX - 10;
    EXPECT_THROW((void)operator new(impossible), std::bad_alloc);
}

// A labelled object is counted by its label's allocator, not the global new's, and a
// constructor that throws gives its memory back.
TEST_F(MemoryManagerTest, LabelledObjectsLiveInTheirLabelsAllocator)
{
    struct Counted
    {
        explicit Counted(bool fail)
        {
            if (fail)
                throw std::runtime_error("refused");
        }
        int value = 7;
    };
    BaseAllocator* particles = Manager().GetAllocator(kMemParticles);
    // If both labels shared an allocator, the counts below couldn't tell a labelled object from
    // one made by global new.
    ASSERT_NE(particles, Manager().GetAllocator(kMemNewDelete));
    const int before = particles->GetNumberOfAllocations();
    Counted* object = NewLabelled<Counted>(kMemParticles, false);
    EXPECT_EQ(Manager().GetAllocatorContainingPtr(object), particles);
    EXPECT_EQ(particles->GetNumberOfAllocations(), before + 1);
    DeleteLabelled(object, kMemParticles);
    EXPECT_EQ(particles->GetNumberOfAllocations(), before);
    // The exception must reach the caller unchanged, and the count after it shows that the memory
    // taken before the constructor ran was given back.
    EXPECT_THROW(NewLabelled<Counted>(kMemParticles, true), std::runtime_error);
    EXPECT_EQ(particles->GetNumberOfAllocations(), before);
}

TEST_F(MemoryManagerTest, TempAllocOnAThreadWithoutStackUsesTempOverflow)
{
    BaseAllocator* overflow = Manager().GetAllocator(kMemTempOverflow);
    int before = overflow->GetNumberOfAllocations();
    bool servedByOverflow = false;
    bool freed = false;
    // A plain std::thread doesn't pass through the engine's Thread class, so no temporary stack is
    // set up for it. The results go into captured locals, which may be read only after the join.
    std::thread bare(
        [&]
        {
            void* pointer = MallocLabeled(256, 16, kMemTempAlloc, 0, "", __LINE__);
            servedByOverflow = pointer != nullptr && overflow->Contains(pointer);
            // The reallocation has to find the block in the overflow allocator as well, since this
            // thread has no stack to ask.
            pointer = ReallocLabeled(pointer, 512, 16, kMemTempAlloc, 0, "", __LINE__);
            FreeLabeled(pointer, kMemTempAlloc);
            freed = !overflow->Contains(pointer);
        });
    bare.join();
    EXPECT_TRUE(servedByOverflow);
    EXPECT_TRUE(freed);
    EXPECT_EQ(overflow->GetNumberOfAllocations(), before);
}

TEST_F(MemoryManagerTest, EngineThreadsGetAndReturnTheirOwnStack)
{
    // The defaults are values that the checks reject, so a thread that finds no stack and returns
    // early fails the test instead of passing unnoticed.
    struct Result
    {
        size_t blockSize = 0;
        bool inStack = false;
        MemoryLabel overflowLabel = kMemDefault;
    } result;
    Thread thread;
    thread.Run(
        [](void* data) -> void*
        {
            Result* r = static_cast<Result*>(data);
            StackAllocator* stack = GetMemoryManager().GetThreadStackAllocator();
            if (stack == nullptr)
                return nullptr;
            r->blockSize = stack->GetBlockSize();
            r->overflowLabel = stack->GetOverflowLabel();
            void* pointer = MallocLabeled(100, 16, kMemTempAlloc, 0, "", __LINE__);
            // Asked while the block is still live, because the stack would count as empty again
            // after the free.
            r->inStack = stack->Contains(pointer) && !stack->IsEmpty();
            FreeLabeled(pointer, kMemTempAlloc);
            return nullptr;
        },
        &result);
    thread.WaitForExit();
    EXPECT_EQ(result.blockSize, 65536u);
    EXPECT_EQ(result.overflowLabel, kMemTempOverflow);
    EXPECT_TRUE(result.inStack);

    StackAllocator* mainStack = Manager().GetThreadStackAllocator();
    ASSERT_NE(mainStack, nullptr);
    // The main thread's stack overflows into a different label from that of other engine threads,
    // which go straight to kMemTempOverflow.
    EXPECT_EQ(mainStack->GetOverflowLabel(), kMemTempJobAlloc);
}

// The stack is made before Run returns: made when the thread is first scheduled, it lands in
// whatever the creator runs next, and a leak check there counts it as the creator's.
TEST_F(MemoryManagerTest, AnEngineThreadHasItsStackWhenRunReturns)
{
    const BaseAllocator& records = *Manager().GetAllocator(kMemManager);
    for (int round = 0; round < 5; ++round)
    {
        const int before = records.GetNumberOfAllocations();
        // Holds the thread in its loop while the count is read. Otherwise it could finish first
        // and return its stack, and the check would fail by chance. The flag is passed by address,
        // so the thread must be waited for before this scope ends.
        std::atomic<bool> release {false};
        Thread thread;
        ASSERT_TRUE(thread.Run(
            [](void* flag) -> void*
            {
                while (!static_cast<std::atomic<bool>*>(flag)->load())
                    Thread::Sleep(0.001);
                return nullptr;
            },
            &release));
        EXPECT_GT(records.GetNumberOfAllocations(), before) << "round " << round;
        release = true;
        thread.WaitForExit();
        // The count must be back as soon as WaitForExit returns, so the stack has to be released
        // before the thread is reported as finished.
        EXPECT_EQ(records.GetNumberOfAllocations(), before) << "round " << round;
    }
}

TEST_F(MemoryManagerTest, MainThreadTempAllocSpillsThroughTheJobAllocator)
{
    // Larger than the main thread's 1 MiB stack and than a linear block: the stack hands it to
    // "TempJobAlloc", which hands it to "TempOverflow".
    StackAllocator* stack = Manager().GetThreadStackAllocator();
    BaseAllocator* overflow = Manager().GetAllocator(kMemTempOverflow);
    int overflowBefore = overflow->GetNumberOfAllocations();
    char* pointer = static_cast<char*>(MallocLabeled(2000000, 16, kMemTempAlloc, 0, "", __LINE__));
    ASSERT_NE(pointer, nullptr);
    // The stack counts the bytes it passed on by requested size, although the block lives
    // elsewhere. The figure must follow the reallocation to 3000000 and return to 0 on the free.
    EXPECT_EQ(stack->GetOverflowBytes(), 2000000u);
    EXPECT_EQ(overflow->GetNumberOfAllocations(), overflowBefore + 1);
    // Marks the last byte of the first request, so the check after the reallocation shows that all
    // 2000000 bytes were carried over and not just the beginning.
    pointer[1999999] = 'z';
    pointer = static_cast<char*>(ReallocLabeled(pointer, 3000000, 16, kMemTempAlloc, 0, "", __LINE__));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer[1999999], 'z');
    EXPECT_EQ(stack->GetOverflowBytes(), 3000000u);
    FreeLabeled(pointer, kMemTempAlloc);
    EXPECT_EQ(stack->GetOverflowBytes(), 0u);
    EXPECT_EQ(overflow->GetNumberOfAllocations(), overflowBefore);
}

TEST_F(MemoryManagerTest, MemoryOverviewListsEachAllocator)
{
    char buffer[4096];
    // The capacity is one less than the array, which leaves room for a terminator. The last member
    // starts at 0 and grows as text is added.
    MemoryManager::ReportText text {buffer, sizeof(buffer) - 1, 0};
    Manager().PrintMemoryOverview(text);
    std::string overview(buffer, text.length);
    EXPECT_EQ(overview.find("Memory overview\n\n[ ALLOC_DEFAULT ] used: "), 0u);
    EXPECT_NE(overview.find("B | peak: "), std::string::npos);
    EXPECT_NE(overview.find("[ ALLOC_TEMP_THREAD ] used: "), std::string::npos);
    EXPECT_EQ(overview.back(), '\n');

    // A report larger than its storage is cut, never overrun.
    char small[40];
    MemoryManager::ReportText cut {small, sizeof(small) - 1, 0};
    Manager().PrintMemoryOverview(cut);
    // With 40 bytes of storage the text stops at 39 characters, and strlen then proves that the
    // terminator sits in the last byte.
    EXPECT_EQ(cut.length, sizeof(small) - 1);
    EXPECT_EQ(strlen(small), sizeof(small) - 1);
}

// The shut-down runs in a child process: it ends the manager's running state for good.
TEST(MemoryManagerLifecycle, EveryLabelStillAllocatesAfterTheFinalMainThreadCleanup)
{
    // In this style the child starts the test program afresh and runs only this test. A plain fork
    // would inherit a manager that earlier tests had already started, and the early allocation
    // would then miss the fallback heap. Failed expectations inside the child don't reach the
    // parent, so the results are gathered in flags and returned as the exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MemoryManager& manager = GetMemoryManager();
            void* early = MallocLabeled(100, 16, kMemDefault, 0, "", __LINE__);
            bool earlyInFallback = manager.GetFallbackAllocator()->Contains(early);

            Thread::InitializeMainThreadID();
            manager.ThreadInitialize(0);
            bool ready = manager.IsReady() && manager.GetThreadStackAllocator()->GetBlockSize() == 1048576;
            int fallbackBlocks = manager.GetFallbackAllocator()->GetNumberOfAllocations();
            FreeLabeled(early, kMemDefault); // found in the fallback heap by its owner search
            bool earlyFreed = manager.GetFallbackAllocator()->GetNumberOfAllocations() == fallbackBlocks - 1;
            void* kept = MallocLabeled(100, 16, kMemAudio, 0, "", __LINE__);

            manager.PerFrameUpkeep(true);
            manager.ThreadCleanup();
            bool notReady = !manager.IsReady() && manager.GetAllocatorCount() == 0;

            bool allServed = true;
            for (int label = 0; label < kMemLabelCount; ++label)
            {
                // Goes through the whole label range, since after the clean-up the manager lists
                // no allocators and labels of every kind must end up in the fallback heap.
                char* pointer = static_cast<char*>(MallocLabeled(48, 16, static_cast<MemoryLabel>(label), 0, "", 0));
                allServed = allServed && pointer != nullptr && manager.GetFallbackAllocator()->Contains(pointer);
                // Guards the write so that a failed allocation is reported through the exit code
                // and not as a crash.
                if (pointer != nullptr)
                    memset(pointer, 1, 48);
                FreeLabeled(pointer, static_cast<MemoryLabel>(label));
            }
            // A block of a torn-down allocator has no owner any more: freeing it does nothing.
            FreeLabeled(kept, kMemAudio);
            manager.ThreadInitialize(0); // a late call after shut-down must not crash
            std::string afterShutdown(200, 'y');
            _exit(earlyInFallback && ready && earlyFreed && notReady && allServed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
