/*
 * Checks the buffer of common names and the name handle that builds on it. A text found in the
 * buffer is represented by its address there and costs no allocation; other text gets one labeled
 * heap block whose share count rises with copies and falls with destruction or Release. Many
 * checks therefore compare addresses, share counts and allocation counts instead of text. The
 * fixture runs the start-up callbacks before its tests, which look names up through the table.
 */
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/CommonStringTable.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace
{
struct SharedNameStringTest : testing::Test
{
    void SetUp() override { RunStartupCallbacks(); }
};

// Callers compare two readings instead of expecting an absolute number, because other code may
// hold blocks under the same label.
int AllocationsFor(MemoryLabel label)
{
    return GetMemoryManager().GetAllocator(label)->GetNumberOfAllocations();
}

// The offset may also fall inside a name: "m_Name" starts at 427, so 430 yields "ame".
const char* Common(size_t offset)
{
    return kCommonStringBuffer.data() + offset;
}
} // namespace

TEST(CommonStringTable, NamesSitAtTheirFileFormatOffsets)
{
    // Offsets count terminators too: "AABB" fills 0 to 3 and its terminator 4, so the next name
    // starts at 5.
    struct Case
    {
        size_t offset;
        const char* name;
    } cases[] = {{0, "AABB"}, {5, "AnimationClip"}, {183, "Generic Mono"}, {427, "m_Name"}, {548, "PPtr<Component>"},
        {947, "unsigned long long"}, {1015, "m_ScriptingClassIdentifier"}, {1042, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(Common(c.offset), c.name);
    EXPECT_EQ(CommonString::kPPtrMaterial, Common(581));
    EXPECT_EQ(CommonString::kEmpty, Common(1042));
    // The empty string at 1042 is the last entry, so one byte further yields null instead of a
    // pointer past the names.
    EXPECT_EQ(CommonStringAt(1043), nullptr);
}

TEST_F(SharedNameStringTest, LookupFindsEveryNameAndNothingElse)
{
    const CommonStringHashTable* table = GetCommonStringTable();
    ASSERT_NE(table, nullptr);
    // Each step skips one name and its terminator, and the walk stops before the empty string.
    for (const char* p = Common(0); p < Common(kCommonStringEmptyOffset); p += strlen(p) + 1)
    {
        const std::string copy(p); // a different address with the same text
        EXPECT_EQ(FindCommonString(table, copy.c_str()), p) << p;
    }
    EXPECT_EQ(FindCommonString(table, "m_name"), nullptr);
    EXPECT_EQ(FindCommonString(table, "Player"), nullptr);
    EXPECT_EQ(FindCommonString(table, nullptr), nullptr);
    EXPECT_EQ(FindCommonString(table, Common(430)), Common(430)); // inside the buffer: as it is
    // Each step multiplies by 16 and adds the next byte: 65, 1105, 17746, 284002, which leaves 9
    // modulo 19.
    EXPECT_EQ(CommonStringHashTable::Hash("AABB") % 19, (((('A' * 16 + 'A') * 16 + 'B') * 16 + 'B') % 19u));
}

TEST_F(SharedNameStringTest, CommonNamesShareTheBuffer)
{
    SharedNameString name;
    EXPECT_EQ(name.c_str(), Common(1042));
    const std::string text = "m_Name";
    const int allocations = AllocationsFor(kMemBaseObject);
    name.assign(text.c_str(), kMemBaseObject);
    EXPECT_EQ(name.c_str(), Common(427));
    EXPECT_EQ(AllocationsFor(kMemBaseObject), allocations);
    EXPECT_TRUE(name.IsCommon());
    // A pointer that already lies in the buffer is kept even in the middle of a name.
    name.assign(Common(430), kMemBaseObject);
    EXPECT_EQ(name.c_str(), Common(430));
    name.assign("", kMemBaseObject);
    EXPECT_EQ(name.c_str(), Common(1042));
}

TEST_F(SharedNameStringTest, OtherNamesAreOneCountedHeapCopy)
{
    const int allocations = AllocationsFor(kMemBaseObject);
    SharedNameString a("Player", kMemBaseObject);
    ASSERT_TRUE(a.IsHeapCopy());
    // One block carries the count, the label and the text, so a new name costs exactly one
    // allocation.
    EXPECT_EQ(AllocationsFor(kMemBaseObject), allocations + 1);
    EXPECT_STREQ(a.c_str(), "Player");
    EXPECT_EQ(SharedNameString::GetReferenceCount(a.c_str()), 1u);
    EXPECT_EQ(SharedNameString::GetLabel(a.c_str()), kMemBaseObject);
    {
        SharedNameString b(a);
        EXPECT_EQ(b.c_str(), a.c_str());
        EXPECT_EQ(SharedNameString::GetReferenceCount(a.c_str()), 2u);
        SharedNameString c;
        c = b;
        EXPECT_EQ(SharedNameString::GetReferenceCount(a.c_str()), 3u);
        c = c; // self-assignment keeps the share
        EXPECT_EQ(SharedNameString::GetReferenceCount(a.c_str()), 3u);
    }
    // b and c gave back their shares at the end of the scope, which leaves only a.
    EXPECT_EQ(SharedNameString::GetReferenceCount(a.c_str()), 1u);
    a.Release();
    EXPECT_STREQ(a.c_str(), ""); // the copy is freed; the leak checker would notice otherwise
}

TEST_F(SharedNameStringTest, TheCountSaturatesInsteadOfCarryingIntoTheLabel)
{
    SharedNameString original("Crowd", kMemBaseObject);
    const char* text = original.c_str();
    {
        // 70000 holders exceed what the count can express, so it must stop at its maximum and
        // leave the label stored beside it intact.
        std::vector<SharedNameString> holders(70000, original);
        EXPECT_EQ(SharedNameString::GetReferenceCount(text), SharedNameString::kMaxReferenceCount);
        EXPECT_EQ(SharedNameString::GetLabel(text), kMemBaseObject);
    }
    // A saturated copy no longer knows its holders and stays; this test frees it by hand.
    EXPECT_EQ(SharedNameString::GetReferenceCount(text), SharedNameString::kMaxReferenceCount);
    // The handle has to let go first, so that its destructor does not touch the block freed on the
    // next line.
    original.Release();
    // The block begins four bytes before its text.
    FreeLabeled(const_cast<char*>(text) - 4, kMemBaseObject);
}

TEST_F(SharedNameStringTest, HandlesCopiedAndReleasedOnManyThreads)
{
    SharedNameString shared("Shared name", kMemBaseObject);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&shared]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    SharedNameString copy(shared);
                    SharedNameString other;
                    other = copy;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    // The 8000 rounds take two shares each and return both; a lost update would leave another
    // number here.
    EXPECT_EQ(SharedNameString::GetReferenceCount(shared.c_str()), 1u);
}
