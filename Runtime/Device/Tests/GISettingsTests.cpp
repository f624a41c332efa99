/*
 * Checks the stored form of GISettings, the upgrade of version 1 data, and the rule for using a
 * realtime environment. ReadStored is the common path: it writes a record, then reads it into a
 * new GISettings by way of the writer's type tree. StoredGISettingsV1 stands for old data by
 * reporting the same type name with version 1 and the old field names. The predicate test needs no
 * stored data and works on settings filled in memory.
 */
#include "Runtime/Device/GISettings.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// What `stored` wrote, read through its own type tree into a fresh record.
template<class Stored> GISettings ReadStored(Stored& stored)
{
    GISettings settings;
    settings.m_EnvironmentLightingMode = 7; // overwritten by every stored form
    ReadThroughTree(settings, stored);
    return settings;
}

// The record as version 1 stored it: "m_DynamicEnv" where the mode is now, or (damaged) no flag.
struct StoredGISettingsV1
{
    bool storesFlag = true;
    bool dynamicEnvironment = true;
    float bounceScale = 2.5f;
    bool baked = true, realtime = false;
    static const char* GetTypeString() { return "GISettings"; }
    template<class T> void Transfer(T& transfer)
    {
        // The version goes into the type tree, which is how the reader can tell this record from a
        // version 2 one.
        transfer.SetVersion(1);
        transfer.Transfer(bounceScale, "m_BounceScale");
        if (storesFlag)
            transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
        transfer.Transfer(baked, "m_EnableBakedLightmaps");
        transfer.Transfer(realtime, "m_EnableRealtimeLightmaps");
        // Pads the one-byte flags to a multiple of four: 4 + 3 bytes become 8, as do 4 + 2 without
        // the flag.
        transfer.Align();
    }
};

TEST(GISettings, AWrittenRecordIs24BytesEndingInTwoZeroBytes)
{
    GISettings settings;
    settings.m_BounceScale = 3.0f;
    settings.m_EnvironmentLightingMode = 1;
    settings.m_EnableBakedLightmaps = false;
    const std::vector<uint8_t> bytes = WriteBytes(settings);
    // The mode ends at byte 20 and the two flags take bytes 20 and 21, so 22 bytes are padded to
    // 24.
    ASSERT_EQ(bytes.size(), 24u);
    float bounce;
    uint32_t mode;
    std::memcpy(&bounce, bytes.data(), 4);
    std::memcpy(&mode, bytes.data() + 16, 4);
    EXPECT_EQ(bounce, 3.0f);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(bytes[20], 0);
    // Realtime lightmaps were not set above, so this 1 is the default.
    EXPECT_EQ(bytes[21], 1);
    EXPECT_EQ(bytes[22], 0);
    EXPECT_EQ(bytes[23], 0);

    const TypeTree tree = BuildTree(settings);
    EXPECT_EQ(tree.Root().Node().m_Version, 2);
    EXPECT_STREQ(tree.Root().Type(), "GISettings");

    const GISettings read = ReadStored(settings);
    EXPECT_EQ(read.m_BounceScale, 3.0f);
    EXPECT_EQ(read.m_EnvironmentLightingMode, 1u);
    EXPECT_FALSE(read.m_EnableBakedLightmaps);
    EXPECT_TRUE(read.m_EnableRealtimeLightmaps);
}

TEST(GISettings, VersionOneMapsTheDynamicEnvironmentFlagToTheMode)
{
    struct Case
    {
        bool storesFlag, dynamicEnvironment;
        uint32_t mode;
    };
    // The old flag maps inversely: false gives mode 1, true gives mode 0. A missing flag gives 0
    // as well, and since ReadStored starts from mode 7, that 0 must have been written by the read.
    for (const Case& c : {Case {true, false, 1}, Case {true, true, 0}, Case {false, false, 0}})
    {
        StoredGISettingsV1 stored;
        stored.storesFlag = c.storesFlag;
        stored.dynamicEnvironment = c.dynamicEnvironment;
        const GISettings read = ReadStored(stored);
        EXPECT_EQ(read.m_EnvironmentLightingMode, c.mode) << "flag stored " << c.storesFlag;
        EXPECT_EQ(read.m_BounceScale, 2.5f);
        EXPECT_FALSE(read.m_EnableRealtimeLightmaps);
        EXPECT_FALSE(read.UsesRealtimeEnvironment());
    }
}

TEST(GISettings, TheRealtimeEnvironmentPredicate)
{
    EXPECT_TRUE(GISettings().UsesRealtimeEnvironment()) << "the defaults";
    struct Case
    {
        bool realtime, baked;
        uint32_t mode;
        bool expected;
    };
    // The rows fit one rule: realtime must be on, and then either baked is off or the mode is 0.
    // So mode 5 fails with baked on, while mode 9 passes with baked off.
    const Case cases[] = {
        {false, true, 0, false},
        {false, false, 0, false},
        {false, false, 1, false},
        {true, true, 0, true},
        {true, true, 1, false},
        {true, true, 5, false},
        {true, false, 0, true},
        {true, false, 1, true},
        {true, false, 9, true},
    };
    for (const Case& c : cases)
    {
        GISettings settings;
        settings.m_EnableRealtimeLightmaps = c.realtime;
        settings.m_EnableBakedLightmaps = c.baked;
        settings.m_EnvironmentLightingMode = c.mode;
        EXPECT_EQ(settings.UsesRealtimeEnvironment(), c.expected)
            << "realtime " << c.realtime << " baked " << c.baked << " mode " << c.mode;
    }
}
} // namespace
