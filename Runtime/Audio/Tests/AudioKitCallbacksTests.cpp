/*
 * Drives the functions the audio kit calls back into: memory labelling and allocation, file
 * access, and the system notification about devices. They are called directly, with the arguments
 * the kit would pass, and judged by their result codes and output parameters. The file tests share
 * a ten-byte file that is created before a test and removed after it; a handle from the open call
 * is passed to read and seek and ends with close. The device test makes chosen kit calls fail and
 * watches the log.
 */
#include "Runtime/Audio/AudioKitCallbacks.h"

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// The low 16 bits must equal a known type exactly. Type 3 combines 1 and 2, both stream types, and
// still gets the general label, while 0x00010004 is cut to 4 and gets the sample label.
TEST(AudioKitCallbacksTest, MemoryTypesSelectTheirLabelByTheLow16Bits)
{
    const struct
    {
        uint32_t type;
        MemoryLabel label;
    } cases[] = {
        {1, kMemFMODStream},
        {2, kMemFMODStream},
        {4, kMemFMODSample},
        {8, kMemFMODExtraDSP},
        {3, kMemFMOD},
        {5, kMemFMOD},
        {6, kMemFMOD},
        {7, kMemFMOD},
        {0x10, kMemFMOD},
        {0x00010004, kMemFMODSample},
        {0x00200008, kMemFMODExtraDSP},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.label, AudioKitMemoryLabel(row.type)) << std::hex << row.type;
}

TEST(AudioKitCallbacksTest, AllocationsAreAlignedAndGrowWithTheirContents)
{
    char* block = static_cast<char*>(AudioKitAlloc(24, AudioKit::kMemorySampleData));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
    for (int i = 0; i < 24; ++i)
        block[i] = char(i);
    // The result replaces the old pointer, which may no longer be used after the call. Both the
    // 16-byte alignment and the first 24 bytes have to survive the growth.
    block = static_cast<char*>(AudioKitRealloc(block, 4096, AudioKit::kMemorySampleData));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(char(i), block[i]);
    AudioKitFree(block, AudioKit::kMemorySampleData);
}

class AudioKitFileCallbacksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time from overwriting or
        // removing each other's file.
        m_Path = testing::TempDir() + "audio-file-" + std::to_string(getpid()) + ".bin";
        FILE* file = std::fopen(m_Path.c_str(), "wb");
        // The byte at offset n is the digit n, so the text that was read also tells where the read
        // began.
        std::fwrite("0123456789", 1, 10, file);
        std::fclose(file);
    }
    void TearDown() override { std::remove(m_Path.c_str()); }
    std::string m_Path;
};

TEST_F(AudioKitFileCallbacksTest, MissingFileAnswersNotFoundWithoutAHandle)
{
    unsigned int size = 77;
    // A marker value that is never dereferenced; it shows whether a failed open wrote to the
    // handle.
    void* handle = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(
        AudioKit::kResultFileNotFound, AudioKitFileOpen((m_Path + ".missing").c_str(), 0, &size, &handle, nullptr));
    EXPECT_EQ(reinterpret_cast<void*>(0x1), handle) << "no accessor handed out";
    // The accessor made for the attempt is gone: the leak checker of the sanitizer build says so.
}

TEST_F(AudioKitFileCallbacksTest, ReadPastTheEndAnswersWhatExistsAndEndOfFile)
{
    unsigned int size = 0;
    void* handle = nullptr;
    ASSERT_EQ(AudioKit::kResultOK, AudioKitFileOpen(m_Path.c_str(), 0, &size, &handle, nullptr));
    EXPECT_EQ(10u, size);
    char buffer[16] = {};
    unsigned int read = 0;
    EXPECT_EQ(AudioKit::kResultOK, AudioKitFileRead(handle, buffer, 4, &read, nullptr));
    EXPECT_EQ(4u, read);
    EXPECT_EQ(AudioKit::kResultOK, AudioKitFileSeek(handle, 6, nullptr));
    // From offset 6 only 10 - 6 = 4 bytes remain of the 16 requested. They are still delivered and
    // counted, so a caller has to use the read count even when the result is end of file.
    EXPECT_EQ(AudioKit::kResultFileEOF, AudioKitFileRead(handle, buffer, 16, &read, nullptr));
    EXPECT_EQ(4u, read);
    EXPECT_EQ(std::string("6789"), std::string(buffer, 4));
    EXPECT_EQ(AudioKit::kResultOK, AudioKitFileClose(handle, nullptr));
}

TEST_F(AudioKitFileCallbacksTest, NullHandlesAreRefused)
{
    char buffer[4];
    unsigned int read = 0;
    EXPECT_EQ(AudioKit::kResultFileBad, AudioKitFileClose(nullptr, nullptr));
    EXPECT_EQ(AudioKit::kResultInvalidData, AudioKitFileRead(nullptr, buffer, 4, &read, nullptr));
    EXPECT_EQ(AudioKit::kResultInvalidData, AudioKitFileSeek(nullptr, 0, nullptr));
}
} // namespace

TEST(AudioKitCallbacksTest, ADeviceChangeWarnsOnlyWhenTheDefaultDeviceCannotBeTaken)
{
    // With no audio manager present, the callback has just the system it is given to work with.
    ASSERT_EQ(GetAudioManagerPtr(), nullptr);
    const char* warning = "Default audio device was changed, but the audio system failed to initialize it";
    AudioKit::System system;
    LogMessageCapture log;
    EXPECT_EQ(AudioKitSystemCallback(&system, 1, nullptr, nullptr), AudioKit::kResultOK) << "other callback types";

    AudioKit::FailCalls("System::getNumDrivers", AudioKit::kResultInvalidData);
    EXPECT_EQ(AudioKitSystemCallback(&system, AudioKit::kSystemCallbackDeviceListChanged, nullptr, nullptr),
        AudioKit::kResultInvalidData);
    EXPECT_EQ(LogMessageCapture::Count(warning), 0) << "a failed count is only answered";

    AudioKit::FailCalls("System::setDriver", AudioKit::kResultInvalidData);
    EXPECT_EQ(AudioKitSystemCallback(&system, AudioKit::kSystemCallbackDeviceListChanged, nullptr, nullptr),
        AudioKit::kResultInvalidData);
    // Both failures return the same code, so the warning count tells them apart: still 0 when
    // counting the drivers failed, 1 once selecting one failed.
    EXPECT_EQ(LogMessageCapture::Count(warning), 1);
    // Configured failures live in the kit and not in the test, so they are removed before another
    // test can meet them.
    AudioKit::ClearFailedCalls();
}
