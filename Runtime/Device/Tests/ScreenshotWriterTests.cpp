/*
 * Pushes twelve generated frames through the screenshot queue with one, four and eight writers and
 * requires the same PNG bytes from each. The fixture swaps the read-back and the screen size for
 * functions that need no graphics device, and puts the loop services back afterwards. TakeFrames
 * sets the frame number, queues a name and captures, then waits for the writers before reading the
 * folder. The four-writer files are also decoded and compared with Channel, which both paints the
 * frames and checks them.
 */
#include "Runtime/Device/ScreenshotDeviceServices.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int kShotWidth = 96;
constexpr int kShotHeight = 64;
constexpr int kFrames = 12;

// The read-back's signature has no frame parameter, so the loop in TakeFrames hands the number
// over here.
int s_Frame = 0;

float ShotWidth()
{
    return float(kShotWidth);
}
float ShotHeight()
{
    return float(kShotHeight);
}

// Frame N's pixels, bottom row first: smooth areas, a noisy band and the frame number in blue.
uint8_t Channel(int frame, int x, int y, int c)
{
    // Unsigned products wrap, so the noise is well defined and repeats exactly when the test
    // recomputes it.
    const uint32_t noise = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(frame) * 83492791u;
    switch (c)
    {
    case 0:
        // Rows 41 to 63 are noise; below them red is a ramp that ends at 95 * 2 = 190 and still
        // fits a byte.
        return uint8_t(y > 40 ? noise >> 8 : x * 2);
    case 1:
        return uint8_t(y + frame);
    case 2:
        // Blue runs from 0 to 11 * 16 = 176 with no repeats, so a file holding another frame's
        // pixels is caught.
        return uint8_t(frame * 16);
    default:
        return 255;
    }
}

bool FrameReadback(int, int, int width, int height, uint8_t* pixels, int rowBytes)
{
    // Rows are placed by rowBytes rather than width * 4, so a caller may pad them.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[size_t(y) * size_t(rowBytes) + size_t(x) * 4 + size_t(c)] = Channel(s_Frame, x, y, c);
    return true;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Screenshots taken frame after frame through the device's PNG writer, as --screenshot-every 1
// takes them, with the writer pool of the size given.
class ScreenshotWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        m_Root = std::filesystem::temp_directory_path() / ("radir-writers-" + std::to_string(::getpid()));
        CreateFileSystem();
        InstallScreenshotDeviceServices();
        // The table is read, changed in one entry and stored again, so the other services stay as
        // just installed.
        ScreenshotServices services = GetScreenshotServices();
        services.readbackRGBA32 = &FrameReadback;
        SetScreenshotServices(services);
        m_SavedLoop = GetPlayerLoopServices();
        PlayerLoopServices loop = m_SavedLoop;
        loop.screenWidth = &ShotWidth;
        loop.screenHeight = &ShotHeight;
        SetPlayerLoopServices(loop);
    }
    void TearDown() override
    {
        // The writer count is reset while the services, the folder and the file system are still
        // in place; the files go last.
        SetScreenshotWriterCount(0);
        SetScreenshotServices(ScreenshotServices {});
        SetPlayerLoopServices(m_SavedLoop);
        SetScreenshotFolder("");
        DestroyFileSystem();
        std::filesystem::remove_all(m_Root);
    }

    // Every frame's file by name, after the writers finished.
    std::map<std::string, std::vector<uint8_t>> TakeFrames(int writers)
    {
        // A folder for each writer count keeps the runs of one test from overwriting or counting
        // each other's files.
        const std::filesystem::path folder = m_Root / std::to_string(writers);
        std::filesystem::create_directories(folder);
        SetScreenshotFolder(folder.string());
        SetScreenshotWriterCount(writers);
        // The loop counter is the shared frame number itself, so the name queued and the pixels
        // captured belong together.
        for (s_Frame = 0; s_Frame < kFrames; ++s_Frame)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "frame-%06d.png", s_Frame);
            QueueScreenshot(name, 0);
            CaptureScreenshotIfRequested();
        }
        // Without this wait a file could be missing or cut short when the folder is read.
        WaitForScreenshotWriter();
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }

    std::filesystem::path m_Root;
    PlayerLoopServices m_SavedLoop;
};
} // namespace

TEST_F(ScreenshotWriterTest, APoolOfWritersWritesEveryFrameWithTheOneWritersBytes)
{
    const std::map<std::string, std::vector<uint8_t>> one = TakeFrames(1);
    const std::map<std::string, std::vector<uint8_t>> pool = TakeFrames(4);
    const std::map<std::string, std::vector<uint8_t>> largest = TakeFrames(8);
    // Equal counts together with the lookups by name below prove that the three runs hold the same
    // names and no extra ones.
    ASSERT_EQ(one.size(), size_t(kFrames));
    ASSERT_EQ(pool.size(), size_t(kFrames));
    ASSERT_EQ(largest.size(), size_t(kFrames));
    for (const auto& [name, bytes] : one)
    {
        // Checked first because at() throws for a missing name.
        ASSERT_EQ(pool.count(name), 1u) << name;
        EXPECT_EQ(pool.at(name), bytes) << name;
        ASSERT_EQ(largest.count(name), 1u) << name;
        EXPECT_EQ(largest.at(name), bytes) << name;
    }

    // Each file decodes to its frame's read-back, upright and without alpha.
    for (int frame = 0; frame < kFrames; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame-%06d.png", frame);
        const std::vector<uint8_t>& bytes = pool.at(name);
        PngDecoder decoder;
        decoder.SetMemorySource(bytes.data(), bytes.size());
        ASSERT_EQ(decoder.GetWidth(), kShotWidth) << name;
        Image image(kShotWidth, kShotHeight, kTexFormatRGBA32);
        decoder.Decode(image.GetImageData(), image.GetRowBytes(), false, kTexFormatRGBA32);
        ASSERT_FALSE(decoder.HasFailed()) << name;
        int wrong = 0;
        // Decoded row 0 is the top of the picture while Channel counts y from the bottom, so row 0
        // is compared with y = 63. Mismatches are summed, giving one failure for a frame instead
        // of up to 96 * 64 * 3 = 18432.
        for (int row = 0; row < kShotHeight; ++row)
            for (int x = 0; x < kShotWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    wrong += image.GetRowPtr(row)[x * 4 + c] != Channel(frame, x, kShotHeight - 1 - row, c);
        EXPECT_EQ(wrong, 0) << name;
    }
    // Frame 11 is the last of the twelve, taken from the four-writer folder. The shell returns
    // nonzero for an unknown command too, so the test needs pngcheck installed.
    const std::string last = (m_Root / "4" / "frame-000011.png").string();
    EXPECT_EQ(std::system(("pngcheck -q '" + last + "' > /dev/null").c_str()), 0) << "pngcheck accepts the file";
}
