#include "Platform/AppKit/PlatformDevice.h"
#include "Runtime/Platform/iOS/ApplicationFolders.h"
#include "Runtime/Platform/iOS/DeviceInfo.h"
#include "Runtime/Platform/iOS/HostApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(DeviceInfo, GenerationAndDPIFromTheModel)
{
    struct Case
    {
        const char* model;
        int generation;
        float dpi;
    } cases[] = {
        {"iPhone5,3", 17, 326.0f},
        {"iPhone5,2", 13, 326.0f},
        {"iPhone2,1", 3, 163.0f},
        {"iPhone2,10", 10001, 326.0f}, // not the exact "iPhone2,1"
        {"iPhone7,20", 21, 326.0f}, // starts with "iPhone7,2"
        {"iPhone7,1", 22, 401.0f},
        {"iPad4,7", 23, 326.0f},
        {"iPad4,4", 20, 326.0f},
        {"iPad4,1", 19, 264.0f},
        {"iPad5,3", 24, 264.0f},
        {"iPad5,1", 28, 326.0f},
        {"iPad6,7", 27, 264.0f},
        {"iPad6,3", 30, 264.0f},
        {"iPad6,11", 10002, 264.0f},
        {"iPad2,5", 15, 163.0f},
        {"iPad2,4", 10, 132.0f},
        {"iPhone9,1", 10001, 326.0f},
        {"iPod4,1", 9, 326.0f},
        {"iPod7,1", 10003, 326.0f},
        {"AppleTV5,3", 0, 0.0f},
        {"", 0, 0.0f},
    };
    for (const Case& entry : cases)
    {
        const int generation = DeviceGenerationFromModel(entry.model);
        EXPECT_EQ(generation, entry.generation) << entry.model;
        EXPECT_EQ(ScreenDPIForGeneration(generation), entry.dpi) << entry.model;
    }
    EXPECT_EQ(DeviceGenerationFromModel(nullptr), 0);
}

TEST(SystemLanguage, ExactCodeThenTwoCharactersThenUnknown)
{
    struct Case
    {
        const char* code;
        int number;
    } cases[] = {
        {"en-GB", 10},
        {"zh-Hant-HK", 6},
        {"zh-HK", 41},
        {"zh-Hans", 40},
        {"pt-BR", 28},
        {"zh-TW", 6},
        {"iw", 17},
        {"e", 42},
        {"xx", 42},
        {"", 42},
        {nullptr, 42},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(SystemLanguageFromCode(entry.code), entry.number) << (entry.code ? entry.code : "null");
}

TEST(HostQueries, AnswerThroughTheHostInterface)
{
    const char* name = GetSystemName();
    const char* version = GetSystemVersion();
    EXPECT_EQ(std::string(HostApiGetOSDescription()),
        std::string(name != nullptr ? name : "") + " " + (version != nullptr ? version : ""));
    EXPECT_STRNE(HostApiGetCPUName(), "");
    EXPECT_EQ(HostApiGetSystemLanguage(), GetSystemLanguage());

    uint8_t digest[16] = {};
    EXPECT_EQ(HostApiMD5("abc", 3, digest), 1);
    const uint8_t expected[16]
        = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    EXPECT_EQ(std::memcmp(digest, expected, 16), 0);

    // Tracking is limited by default: the identifier of zeros; no launch storyboard here.
    const char* identifier = nullptr;
    bool tracking = true;
    HostApiGetAdvertisingInfo(&identifier, &tracking);
    EXPECT_STREQ(identifier, "00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(tracking);
    SetPlatformAdvertisingIdentifier("12345678-1234-1234-1234-123456789ABC");
    SetPlatformAdvertisingTrackingEnabled(true);
    HostApiGetAdvertisingInfo(&identifier, &tracking);
    EXPECT_STREQ(identifier, "12345678-1234-1234-1234-123456789ABC");
    EXPECT_TRUE(tracking);
    SetPlatformAdvertisingTrackingEnabled(false);
    EXPECT_EQ(HostApiGetLaunchStoryboardName(), nullptr);
}
} // namespace
