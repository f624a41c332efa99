// Vorbis samples in older-layout banks, checked against libvorbisfile and oggdec on the Ogg file
// the bank was repacked from.
#include "Platform/AudioKit/Banks/SoundBank.h"
#include "Platform/AudioKit/Banks/SoundBankDecoder.h"
#include "Platform/AudioKit/Banks/VorbisDecoder.h"
#include "Platform/AudioKit/Tests/AudioKitTestSupport.h"
#include "Platform/AudioKit/Tests/SoundBankBuilder.h"
#include "Platform/AudioKit/Tests/VorbisRepack.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace
{
// Fixture that makes one set of audio files for the whole suite, since encoding is slow compared
// with the tests, which only read them. It needs sox, oggenc and oggdec on the path.
class VorbisBankTest : public AudioKitFixture
{
protected:
    static void SetUpTestSuite()
    {
        s_Wav = VorbisTempPath("sine.wav");
        s_Ogg = VorbisTempPath("sine.ogg");
        s_Raw = VorbisTempPath("sine.raw");
        // Each command reads the file an earlier one wrote, so their order is fixed, and the first
        // failure ends the setup. The two channels carry different tones, 440 and 660 Hz, so
        // swapped channels would not go unnoticed.
        ASSERT_EQ(0, std::system(("sox -n -r 44100 -c 2 -b 16 '" + s_Wav + "' synth 3 sine 440 sine 660 vol 0.5").c_str()));
        ASSERT_EQ(0, std::system(("oggenc -Q -q 4 -o '" + s_Ogg + "' '" + s_Wav + "'").c_str()));
        // Written raw, without a header, so the file's size is exactly the frames times 4 bytes.
        ASSERT_EQ(0, std::system(("oggdec -Q -R -o '" + s_Raw + "' '" + s_Ogg + "'").c_str()));
    }
    static void TearDownTestSuite()
    {
        for (const std::string* path : {&s_Wav, &s_Ogg, &s_Raw})
            std::remove(path->c_str());
    }

    // Opens the bytes as a bank, not as raw samples. Returns whatever createSound left in the
    // pointer, and hands out the result code only when the caller asks for it.
    AudioKit::Sound* OpenBank(const std::vector<uint8_t>& bytes, int* result = nullptr)
    {
        AudioKit::CreateSoundInfo info {};
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes.size());
        AudioKit::Sound* sound = nullptr;
        const int answer = m_System->createSound(
            reinterpret_cast<const char*>(bytes.data()), AudioKit::kModeOpenMemory, &info, &sound);
        if (result != nullptr)
            *result = answer;
        return sound;
    }

    static std::string s_Wav;
    static std::string s_Ogg;
    static std::string s_Raw;
};

std::string VorbisBankTest::s_Wav;
std::string VorbisBankTest::s_Ogg;
std::string VorbisBankTest::s_Raw;

TEST_F(VorbisBankTest, DecodedSampleEqualsOggdecWithinOneStep)
{
    RepackedOgg repacked = Repack(s_Ogg);
    ASSERT_EQ(44100, repacked.rate);
    const std::vector<uint8_t> bytes = repacked.builder.Build();
    AudioKit::Sound* sound = OpenBank(bytes);
    ASSERT_NE(nullptr, sound);
    AudioKit::Sound* sample = nullptr;
    ASSERT_EQ(0, sound->getSubSound(0, &sample));

    std::ifstream raw(s_Raw, std::ios::binary);
    const std::vector<char> pcm((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // Two channels of 2 bytes: 3 seconds at 44100 Hz are 132300 frames, or 529200 bytes.
    ASSERT_EQ(size_t(repacked.frames) * 2 * 2, pcm.size());
    ASSERT_EQ(repacked.frames, sample->LengthFrames());
    // Counts single 16-bit values, with left and right interleaved, not frames.
    for (size_t i = 0; i < pcm.size() / 2; ++i)
    {
        int16_t expected;
        // Copied out with memcpy, since a char buffer may not be read through an int16_t pointer.
        std::memcpy(&expected, &pcm[i * 2], 2);
        // The floats are scaled back to 16-bit steps, and one step is allowed for different
        // rounding.
        ASSERT_NEAR(float(expected), sample->Samples()[i] * 32768.0f, 1.0f) << "sample " << i;
    }
}

TEST_F(VorbisBankTest, SeeksUseTheirSecondsEntryAndLandOnLibvorbisfilesSamples)
{
    RepackedOgg repacked = Repack(s_Ogg);
    std::vector<uint8_t> chunk = repacked.builder.samples[0].chunks[0].data;
    // Entry 0 now points at the data's end: a seek that used it would find nothing to decode.
    const uint32_t dataSize = uint32_t(repacked.builder.data.size());
    // The chunk starts with four 32-bit words, 16 bytes, followed by pairs of position and data
    // offset. Byte 16 + 4 is therefore the offset of the first pair.
    std::memcpy(&chunk[16 + 4], &dataSize, 4);
    repacked.builder.samples[0].chunks[0].data = chunk;
    const std::vector<uint8_t> bytes = repacked.builder.Build();
    AudioKit::SoundBankInfo bank;
    ASSERT_EQ(0, AudioKit::ParseSoundBank(bytes.data(), bytes.size(), 0, bank));
    bool referenced = false;
    // The decoders below are made directly, without createSound, so the test has to take the setup
    // itself before using them and give it back at the end.
    ASSERT_EQ(0, AudioKit::AcquireVorbisSetup(bytes.data(), bank, bank.samples[0], referenced));

    OggVorbis_File vf;
    ASSERT_EQ(0, ov_fopen(s_Ogg.c_str(), &vf));
    // Covers the start, the middle of a second, exact seconds and a point shortly after one. The
    // last still leaves room for 2000 frames, as 122000 is below the 132300 in the file.
    for (uint32_t t : {0u, 20000u, 44100u, 88200u, 88200u + 777u, 120000u})
    {
        // A new decoder for each target, so nothing decoded for an earlier seek can help this one.
        AudioKit::VorbisSampleDecoder decoder(bytes.data(), bank, bank.samples[0]);
        ASSERT_EQ(0, decoder.Seek(t)) << t;
        std::vector<int16_t> ours(2000 * 2);
        uint32_t produced = 0;
        ASSERT_EQ(0, decoder.Read(ours.data(), 2000, produced));
        ASSERT_EQ(2000u, produced) << t;

        ASSERT_EQ(0, ov_pcm_seek(&vf, t));
        std::vector<int16_t> theirs(ours.size());
        size_t got = 0;
        int section = 0;
        // ov_read may return less than was asked for, so it is called until the buffer is full;
        // got counts bytes. If it stops early, the rest stays zero and the comparison below fails.
        while (got < theirs.size() * 2)
        {
            const long read = ov_read(&vf, reinterpret_cast<char*>(theirs.data()) + got, int(theirs.size() * 2 - got), 0, 2, 1, &section);
            if (read <= 0)
                break;
            got += size_t(read);
        }
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_NEAR(theirs[i], ours[i], 1) << "seek to " << t << ", sample " << i;
    }
    ov_clear(&vf);
    // Pairs with the acquire above. A setup left in the cache would upset the decode count in the
    // test that follows.
    EXPECT_EQ(0, AudioKit::ReleaseVorbisSetup(kRepackKey));
}

TEST_F(VorbisBankTest, BanksOfOneKeyDecodeTheSetupOnce)
{
    const std::vector<uint8_t> bytes = Repack(s_Ogg).builder.Build();
    // The counter runs across the whole process, so only its increase is compared.
    const int before = AudioKit::VorbisSetupDecodeCount();
    AudioKit::Sound* first = OpenBank(bytes);
    AudioKit::Sound* second = OpenBank(bytes);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(before + 1, AudioKit::VorbisSetupDecodeCount());
    // The second bank is still open here, so the shared setup must survive this release and serve
    // the third.
    first->release();
    AudioKit::Sound* third = OpenBank(bytes);
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(before + 1, AudioKit::VorbisSetupDecodeCount()) << "the second bank kept the setup";
    second->release();
    third->release();
    // With no bank left, the key is unknown, and releasing it once more reports an error.
    EXPECT_EQ(AudioKit::kResultInvalidData, AudioKit::ReleaseVorbisSetup(kRepackKey)) << "gone with its last bank";
}

TEST_F(VorbisBankTest, DamagedStreamsAreRefused)
{
    const RepackedOgg repacked = Repack(s_Ogg);
    // The damage is done to a good repacked bank. In the packet row, bytes 01 18 00 00 read low
    // byte first are 0x1801 = 6145, written over the size prefix of the first packet.
    const struct
    {
        const char* what;
        std::function<void(BankBuilder&)> bend;
        int result;
    } cases[] = {
        {"setup not marked vorbis",
            [&](BankBuilder& b)
            {
                std::vector<uint8_t>& chunk = b.samples[0].chunks[0].data;
                // The setup is the last part of the chunk, so this finds its start. Byte 0 is the
                // packet type and "vorbis" follows, so byte 3 is the 'r', which the flipped bit
                // turns into 'R'.
                chunk[chunk.size() - repacked.setup.size() + 3] ^= 0x20;
            },
            AudioKit::kResultFormat},
        {"packet of 6145 bytes", [](BankBuilder& b) { std::memcpy(b.data.data(), "\x01\x18\x00\x00", 4); },
            AudioKit::kResultInvalidData},
        {"newer layout key",
            [](BankBuilder& b)
            {
                // The chunk now holds just the key and a zero, with no setup of its own to decode.
                b.vorbisLayout = 1;
                b.samples[0].chunks[0].data = Bytes32({kRepackKey, 0});
            },
            AudioKit::kResultInvalidData},
    };
    for (const auto& row : cases)
    {
        BankBuilder builder = repacked.builder;
        row.bend(builder);
        // The key is the test's own: no setup of it may be cached from the other tests.
        int result = 0;
        AudioKit::Sound* sound = OpenBank(builder.Build(), &result);
        EXPECT_EQ(row.result, result) << row.what;
        EXPECT_EQ(nullptr, sound) << row.what;
    }
}
} // namespace
