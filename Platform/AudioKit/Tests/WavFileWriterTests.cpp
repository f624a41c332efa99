/*
 * Writes four stereo frames with the WAV writer, reads the file back as raw bytes and checks the
 * header fields at their fixed offsets, then each sample. A second test covers a path that cannot
 * be opened.
 */
#include "Platform/AudioKit/WavFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Goes from the highest byte down: 22 56 gives 0x5622, which is 22050. The cast to uint8_t keeps a
// negative char from spreading its sign over the upper bits.
uint32_t ReadLittle(const std::vector<char>& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

TEST(WavFileWriterTest, HeaderCarriesTheFormatAndSamplesAreClampedAndRounded)
{
    // The process id keeps test runs at the same time from sharing a file.
    const std::string path = testing::TempDir() + "wav-writer-" + std::to_string(getpid()) + ".wav";
    AudioKit::WavFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str(), 22050, 2));
    const float samples[] = {0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.5f, 1.0f / 65534.0f, -1.0f / 65534.0f};
    ASSERT_TRUE(writer.Write(samples, 4));
    ASSERT_TRUE(writer.Close());

    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    ASSERT_EQ(44u + 16u, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), "RIFF", 4));
    EXPECT_EQ(36u + 16u, ReadLittle(bytes, 4, 4));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 8, "WAVEfmt ", 8));
    EXPECT_EQ(1u, ReadLittle(bytes, 20, 2));
    EXPECT_EQ(2u, ReadLittle(bytes, 22, 2));
    EXPECT_EQ(22050u, ReadLittle(bytes, 24, 4));
    EXPECT_EQ(22050u * 4u, ReadLittle(bytes, 28, 4));
    EXPECT_EQ(4u, ReadLittle(bytes, 32, 2));
    EXPECT_EQ(16u, ReadLittle(bytes, 34, 2));
    EXPECT_EQ(16u, ReadLittle(bytes, 40, 4));
    // 0.5 scales to 16383.5 and rounds to the even 16384; 1/65534 scales to about a half and
    // rounds to 0.
    const int16_t expected[] = {0, 32767, -32767, 32767, -32767, 16384, 0, 0};
    for (size_t i = 0; i < 8; ++i)
    {
        int16_t value;
        std::memcpy(&value, bytes.data() + 44 + i * 2, 2);
        EXPECT_EQ(expected[i], value) << "sample " << i;
    }
}

TEST(WavFileWriterTest, UnwritableFolderFailsToOpen)
{
    AudioKit::WavFileWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/mix.wav", 48000, 2));
    // The failed open leaves no file, so Write refuses before it looks at the null samples.
    EXPECT_FALSE(writer.Write(nullptr, 0));
}
} // namespace
