/*
 * Checks that the store's text form gives back the entries put in, and that damaged text fails to
 * parse yet leaves the earlier entries.
 */
#include "Platform/AppKit/CloudKeyValueStore.h"

#include <gtest/gtest.h>

TEST(CloudStoreFile, EntriesRoundTripAndADamagedTextKeepsWhatCameBefore)
{
    const std::map<std::string, std::string> values {{"a", std::string("x\n\0y", 4)}, {"b", ""}};
    std::map<std::string, std::string> read;
    ASSERT_TRUE(CloudKeyValueStore::ParseStoreFile(CloudKeyValueStore::FormatStoreFile(values), read));
    EXPECT_EQ(read, values);
    // Length past the end, length beyond 64 bits, negative length, no line feed after the value,
    // empty key.
    for (const char* damaged : {"a\t5\nab\n", "a\t99999999999999999999\n", "a\t-1\n\n", "a\t2\nabc", "\t0\n\n"})
    {
        std::map<std::string, std::string> partial;
        EXPECT_FALSE(CloudKeyValueStore::ParseStoreFile(std::string("k\t1\nv\n") + damaged, partial)) << damaged;
        EXPECT_EQ(partial, (std::map<std::string, std::string> {{"k", "v"}})) << damaged;
    }
}
