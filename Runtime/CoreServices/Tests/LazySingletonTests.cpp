/*
 * Checks how a LazySingleton names itself, registers with the start-up and shut-down table, and
 * creates or destroys its object. Two namespace-scope holders differ in creation mode. The tests
 * look up a holder's table entry by its address and call the entry's functions directly instead of
 * running the whole table. The construction and destruction counters are static, hence shared by
 * both holders.
 */
#include "Runtime/CoreServices/Utilities/LazySingleton.h"

#include <gtest/gtest.h>

namespace
{
struct Counted
{
    static int s_Constructed;
    static int s_Destroyed;
    Counted() { ++s_Constructed; }
    ~Counted() { ++s_Destroyed; }
    int value = 42;
};
int Counted::s_Constructed;
int Counted::s_Destroyed;

LazySingleton<Counted> gAtStartup(kMemUtility, 16, "AtStartup", nullptr, kLazySingletonCreateAtStartup, 0);
LazySingleton<Counted> gLongName(
    kMemUtility, 16, "0123456789012345678901234567890123456789", "Second", kLazySingletonCreateOnFirstUse, 0);

const StartupShutdownTable::Entry* FindEntry(void* holder)
{
    const StartupShutdownTable& table = GetStartupShutdownTable();
    for (int i = 0; i < table.GetCount(); ++i)
    {
        if (table.GetEntry(i).context == holder)
            return &table.GetEntry(i);
    }
    return nullptr;
}
} // namespace

TEST(LazySingleton, NamesAreTruncatedTo31CharactersAndNullIsEmpty)
{
    EXPECT_STREQ(gLongName.GetName(), "0123456789012345678901234567890");
    EXPECT_EQ(strlen(gLongName.GetName()), 31u);
    EXPECT_STREQ(gLongName.GetSecondName(), "Second");
    EXPECT_STREQ(gAtStartup.GetSecondName(), "");
}

TEST(LazySingleton, RegistersCreateOnlyForStartupCreation)
{
    const StartupShutdownTable::Entry* startup = FindEntry(&gAtStartup);
    const StartupShutdownTable::Entry* firstUse = FindEntry(&gLongName);
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(firstUse, nullptr);
    EXPECT_NE(startup->initialize, nullptr);
    EXPECT_EQ(firstUse->initialize, nullptr);
    // A first-use holder still needs its cleanup entry, because the object may exist by shut-down.
    EXPECT_NE(firstUse->cleanup, nullptr);
}

TEST(LazySingleton, EarlyAccessIsNotCreatedTwiceAndDestroyClears)
{
    LazySingleton<Counted>::Destroy(&gAtStartup); // whatever other tests left behind
    // Reset after Destroy, which may itself have counted a destruction.
    Counted::s_Constructed = Counted::s_Destroyed = 0;
    EXPECT_EQ(gAtStartup->value, 42); // early access creates it
    const StartupShutdownTable::Entry* entry = FindEntry(&gAtStartup);
    ASSERT_NE(entry, nullptr);
    // The object exists already, so start-up creation must leave it alone and the counter stays at
    // 1.
    entry->initialize(entry->context);
    EXPECT_EQ(Counted::s_Constructed, 1);

    entry->cleanup(entry->context);
    EXPECT_EQ(Counted::s_Destroyed, 1);
    EXPECT_FALSE(gAtStartup.Exists());
    entry->cleanup(entry->context); // a second destroy does nothing
    EXPECT_EQ(Counted::s_Destroyed, 1);
}
