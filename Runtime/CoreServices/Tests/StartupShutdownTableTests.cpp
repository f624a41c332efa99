/*
 * Checks the table that runs start-up callbacks by ascending order number and cleanups in reverse.
 * The callbacks append their context text to a shared trace, "+" for an initializer and "-" for a
 * cleanup, so one string comparison verifies both which ones ran and in what sequence.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A private table per test; the engine's own table is the same class.
struct StartupShutdownTableTest : testing::Test
{
    // Static because the callbacks are plain functions that receive nothing but their context;
    // SetUp resets both for each test.
    static std::string s_Trace;
    static StartupShutdownTable* s_Table;

    static void Init(void* context) { s_Trace += "+" + std::string(static_cast<const char*>(context)); }
    static void Clean(void* context) { s_Trace += "-" + std::string(static_cast<const char*>(context)); }
    // Registers from inside a running initializer, which makes the table grow while it is being
    // walked.
    static void InitRegisteringMore(void* context)
    {
        Init(context);
        s_Table->Register(&Init, &Clean, -5, const_cast<char*>("late"));
    }

    void SetUp() override
    {
        s_Trace.clear();
        s_Table = &m_Table;
    }

    StartupShutdownTable m_Table;
};
std::string StartupShutdownTableTest::s_Trace;
StartupShutdownTable* StartupShutdownTableTest::s_Table;

// The context parameter is a non-const pointer, but the callbacks here only read the text.
char* Name(const char* text)
{
    return const_cast<char*>(text);
}
} // namespace

TEST_F(StartupShutdownTableTest, InitializersRunByOrderAndCleanupsInReverse)
{
    m_Table.Register(&Init, &Clean, 1, Name("one"));
    m_Table.Register(&Init, &Clean, -1, Name("minus"));
    m_Table.Register(&Init, &Clean, 0, Name("zero"));
    m_Table.RunStartup();
    EXPECT_EQ(s_Trace, "+minus+zero+one");
    s_Trace.clear();
    m_Table.RunShutdown();
    EXPECT_EQ(s_Trace, "-one-zero-minus");
}

TEST_F(StartupShutdownTableTest, EachInitializerRunsOnceAndLateEntriesRunOnTheNextPass)
{
    m_Table.Register(&Init, &Clean, 0, Name("a"));
    m_Table.RunStartup();
    m_Table.Register(&Init, &Clean, -1, Name("b"));
    // The second pass skips "a", so "b" runs after it in spite of its smaller order.
    m_Table.RunStartup();
    EXPECT_EQ(s_Trace, "+a+b");
}

TEST_F(StartupShutdownTableTest, EntriesAppendedDuringTheWalkRunInAppendOrderWithoutResorting)
{
    m_Table.Register(&InitRegisteringMore, &Clean, 0, Name("first"));
    m_Table.Register(&Init, &Clean, 1, Name("second"));
    m_Table.RunStartup();
    // "late" has the smallest order but was appended after the sort.
    EXPECT_EQ(s_Trace, "+first+second+late");
}

TEST_F(StartupShutdownTableTest, EveryCleanupRunsEvenWithoutItsInitializer)
{
    m_Table.Register(nullptr, &Clean, 0, Name("cleanupOnly"));
    m_Table.Register(&Init, nullptr, 0, Name("initOnly"));
    m_Table.Register(&Init, &Clean, 2, Name("neverStarted"));
    m_Table.RunShutdown();
    // Null callbacks are passed over, and a cleanup does not depend on its initializer having run.
    EXPECT_EQ(s_Trace, "-neverStarted-cleanupOnly");
}

TEST(StartupShutdownTableDeathTest, RegistrationPastTheLimitTerminates)
{
    EXPECT_DEATH(
        {
            static StartupShutdownTable table;
            for (int i = 0; i <= StartupShutdownTable::kMaxEntries; ++i)
                table.Register(nullptr, nullptr, 0, nullptr);
        },
        "Start-up table full");
}
