/*
 * Creates sounds from raw memory and from a read callback and compares their samples with exact
 * floats. Raw sounds are inspected directly through Samples(), while the user stream is played and
 * checked in the mixed output, since its frames are produced on demand. The stream callback and
 * its test share one global counter, which has to be reset before the sound is created.
 */
#include "Platform/AudioKit/Tests/AudioKitTestSupport.h"

#include <cstring>

namespace
{
using SoundTest = AudioKitFixture;

// One mono input. The size of expected also serves as the frame count that the sound must report.
struct RawCase
{
    int format;
    std::vector<uint8_t> bytes;
    std::vector<float> expected;
};

TEST_F(SoundTest, RawPCMIsDecodedToFloat)
{
    // Integers are divided by their full scale, here 32768, so 16384 gives 0.5. The inputs are
    // chosen so that the floats are exact and can be compared with EXPECT_EQ.
    const int16_t pcm16[] = {-32768, 16384, 0};
    const int32_t pcm32[] = {INT32_MIN, 1 << 30};
    // The -2.0 must come back unchanged: float input is not clamped to the range -1 to 1.
    const float pcmFloat[] = {0.75f, -2.0f};
    // Copies an array's bytes as they lie in memory, so that rows can be written as sample values.
    const auto bytesOf = [](const void* data, size_t size)
    {
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(begin, begin + size);
    };
    // 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5. 24-bit samples
    // are stored low byte first: 00 00 40 is 0x400000, half of 0x800000.
    const RawCase cases[] = {
        {AudioKit::kFormatPCM8, {0, 128, 192}, {-1.0f, 0.0f, 0.5f}},
        {AudioKit::kFormatPCM16, bytesOf(pcm16, sizeof(pcm16)), {-1.0f, 0.5f, 0.0f}},
        {AudioKit::kFormatPCM24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}, {-1.0f, 0.5f}},
        {AudioKit::kFormatPCM32, bytesOf(pcm32, sizeof(pcm32)), {-1.0f, 0.5f}},
        {AudioKit::kFormatPCMFloat, bytesOf(pcmFloat, sizeof(pcmFloat)), {0.75f, -2.0f}},
    };
    for (const RawCase& row : cases)
    {
        AudioKit::CreateSoundInfo info {};
        info.cbsize = sizeof(info);
        // Given in bytes, whereas getLength below is asked for frames: the 16-bit row passes 6 and
        // expects 3.
        info.length = unsigned(row.bytes.size());
        info.numChannels = 1;
        info.defaultFrequency = 48000;
        info.format = row.format;
        AudioKit::Sound* sound = nullptr;
        ASSERT_EQ(0, m_System->createSound(reinterpret_cast<const char*>(row.bytes.data()),
                         AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw, &info, &sound));
        unsigned int length = 0;
        ASSERT_EQ(0, sound->getLength(&length, AudioKit::kTimeUnitPCM));
        // Has to hold before the loop below indexes Samples() by the expected count.
        ASSERT_EQ(row.expected.size(), length) << "format " << row.format;
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_EQ(row.expected[i], sound->Samples()[i]) << "format " << row.format << " sample " << i;
        sound->release();
    }
}

TEST_F(SoundTest, DescriptionsOutsideTheKitsRangeAreRefused)
{
    const struct
    {
        int channels, rate, format;
        unsigned int mode;
        int result;
    } cases[] = {
        {0, 48000, AudioKit::kFormatPCM16, AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw, AudioKit::kResultInvalidParam},
        {9, 48000, AudioKit::kFormatPCM16, AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw, AudioKit::kResultInvalidParam},
        {1, 0, AudioKit::kFormatPCM16, AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw, AudioKit::kResultInvalidParam},
        {1, 48000, 99, AudioKit::kModeOpenMemory | AudioKit::kModeOpenRaw, AudioKit::kResultInvalidParam},
        {1, 48000, AudioKit::kFormatPCM16, AudioKit::kModeOpenMemory, AudioKit::kResultFormat}, // not a bank
        {1, 48000, AudioKit::kFormatPCM16, AudioKit::kModeOpenUser, AudioKit::kResultInvalidParam}, // no reader
    };
    // Any bytes are acceptable as raw PCM, so in the raw rows the refusal comes from the
    // description alone. Without the raw flag the same zeros are taken for a bank and fail as a
    // format error.
    const uint8_t data[8] = {};
    for (const auto& row : cases)
    {
        AudioKit::CreateSoundInfo info {};
        info.cbsize = sizeof(info);
        info.length = sizeof(data);
        info.numChannels = row.channels;
        info.defaultFrequency = row.rate;
        info.format = row.format;
        // A non-null start value, never dereferenced, so that the null check below shows that
        // createSound cleared the pointer on failure.
        AudioKit::Sound* sound = reinterpret_cast<AudioKit::Sound*>(0x1);
        EXPECT_EQ(row.result, m_System->createSound(reinterpret_cast<const char*>(data), row.mode, &info, &sound));
        EXPECT_EQ(nullptr, sound);
    }
}

// A user stream of 16-bit frames counting up from 0, read on demand.
int16_t gNextStreamValue;
// The length is in bytes, two for each mono frame. The counter carries on from one call to the
// next, so the values form one unbroken ramp however the reads are divided.
int CountingStream(AudioKit::Sound*, void* data, unsigned int length)
{
    int16_t* samples = static_cast<int16_t*>(data);
    for (unsigned int i = 0; i < length / 2; ++i)
        samples[i] = gNextStreamValue++;
    return 0;
}

TEST_F(SoundTest, UserStreamIsReadWhileItPlays)
{
    gNextStreamValue = 0;
    AudioKit::CreateSoundInfo info {};
    info.cbsize = sizeof(info);
    info.length = 1000000;
    info.numChannels = 1;
    info.defaultFrequency = 48000;
    info.format = AudioKit::kFormatPCM16;
    info.pcmReadCallback = &CountingStream;
    // Smaller than the 100 frames mixed below, so the stream has to be refilled during the test.
    info.decodeBufferSize = 64;
    AudioKit::Sound* sound = nullptr;
    ASSERT_EQ(0, m_System->createSound(nullptr, AudioKit::kModeOpenUser | AudioKit::kModeCreateStream, &info, &sound));
    EXPECT_EQ(0, gNextStreamValue) << "nothing read before it plays";
    Play(sound);
    const std::vector<float> left = MixLeft(100);
    // Frame i must hold exactly i / 32768. A block that was skipped, repeated or read out of order
    // would break the ramp.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(float(i) / 32768.0f, left[size_t(i)]);
}
} // namespace
