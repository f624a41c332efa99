/*
 * Feeds WAV images built in memory, and MPEG files made by command-line tools, to the WAV source
 * and the sound system through four file callbacks. A test casts the address of its MemoryWavFile
 * to the name argument, and the open callback casts it back. Each open makes a cursor, which read
 * and seek move and close deletes, while the file counts the handles still open. The sound tests
 * then mix frames and compare them exactly with the known 16-bit samples divided by 32768.
 */
#include "Platform/AudioKit/Tests/AudioKitTestSupport.h"

#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/Tests/CodecTools.h"
#include "Platform/AudioKit/WavFileSource.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// A file in memory served through file callbacks, as a download would be: `name` is the record,
// never a path. Counts open handles.
struct MemoryWavFile
{
    // May grow while a handle is open: a cursor keeps the file and a position, and each read takes
    // the data pointer and size afresh. The MPEG test relies on this when the rest of its file
    // arrives.
    std::string bytes;
    int openHandles = 0;
};

// The read position of one open handle. It is separate from the file, so two opens of the same
// file would not move each other's position.
struct MemoryWavCursor
{
    MemoryWavFile* file;
    size_t position;
};

int MemoryWavOpen(const char* name, int, unsigned int* fileSize, void** handle, void** userData)
{
    // The name was a pointer to a non-const MemoryWavFile before the caller's cast, so taking
    // const away again and changing the count is valid.
    MemoryWavFile* file = reinterpret_cast<MemoryWavFile*>(const_cast<char*>(name));
    *fileSize = unsigned(file->bytes.size());
    *handle = file;
    *userData = new MemoryWavCursor {file, 0};
    ++file->openHandles;
    return AudioKit::kResultOK;
}

int MemoryWavClose(void* handle, void* userData)
{
    // The handle is the file and the user data is the cursor: the first is only counted down, the
    // second was allocated by open and ends here.
    --static_cast<MemoryWavFile*>(handle)->openHandles;
    delete static_cast<MemoryWavCursor*>(userData);
    return AudioKit::kResultOK;
}

int MemoryWavRead(void*, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData)
{
    MemoryWavCursor* cursor = static_cast<MemoryWavCursor*>(userData);
    // The subtraction cannot wrap, because seek refuses a position past the end and a read stops
    // at the end. This holds as long as the bytes do not shrink under an open cursor.
    const size_t copied = std::min<size_t>(size, cursor->file->bytes.size() - cursor->position);
    std::memcpy(buffer, cursor->file->bytes.data() + cursor->position, copied);
    cursor->position += copied;
    *bytesRead = unsigned(copied);
    // A short read still delivers its bytes along with the end-of-file result. With 10 bytes left,
    // asking for 16 gives 10 and EOF, while asking for exactly 10 gives OK.
    return copied < size ? AudioKit::kResultFileEOF : AudioKit::kResultOK;
}

int MemoryWavSeek(void*, unsigned int position, void* userData)
{
    MemoryWavCursor* cursor = static_cast<MemoryWavCursor*>(userData);
    // A position equal to the size is accepted; the next read then gives 0 bytes and EOF.
    if (position > cursor->file->bytes.size())
        return 20;
    cursor->position = position;
    return AudioKit::kResultOK;
}

AudioKit::FileCallbacks MemoryWavCallbacks()
{
    AudioKit::FileCallbacks callbacks;
    callbacks.open = MemoryWavOpen;
    callbacks.close = MemoryWavClose;
    callbacks.read = MemoryWavRead;
    callbacks.seek = MemoryWavSeek;
    return callbacks;
}

// Appends the low `bytes` bytes of the value, lowest first: 44100 is 0xAC44, so two bytes come out
// as 44 AC. At most 4 bytes, since a shift by 32 is undefined for a 32-bit value.
void WavLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(value >> (8 * i)));
}

// RIFF, WAVE, a format chunk (tag, channels, rate, bits) and a data chunk declaring `dataSize`.
std::string WavHeader(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataSize)
{
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the data.
    WavLE(wav, 36 + dataSize, 4);
    wav += "WAVEfmt ";
    WavLE(wav, 16, 4);
    WavLE(wav, tag, 2);
    WavLE(wav, channels, 2);
    WavLE(wav, rate, 4);
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    WavLE(wav, rate * channels * bits / 8, 4);
    WavLE(wav, uint32_t(channels * bits / 8), 2);
    WavLE(wav, bits, 2);
    wav += "data";
    WavLE(wav, dataSize, 4);
    return wav;
}

// Two bytes per value, so 400 interleaved values declare 800 bytes of data, which are 200 stereo
// frames.
std::string StereoPCM16Wav(const std::vector<int16_t>& interleaved)
{
    std::string wav = WavHeader(1, 2, 44100, 16, uint32_t(interleaved.size() * 2));
    for (int16_t value : interleaved)
        WavLE(wav, uint16_t(value), 2);
    return wav;
}

TEST(WavFileSource, HeadersAreCheckedBeforeTheDataIsTrusted)
{
    std::string junkFirst = WavHeader(1, 1, 8000, 8, 4);
    // Offset 12 is just after WAVE, so this is the first chunk the source meets. The size is odd
    // and must be padded in 64 bits: in 32 bits it would wrap to 0 and the chunk would pass as
    // empty.
    junkFirst.insert(12, std::string("junk\xFF\xFF\xFF\xFF", 8)); // a chunk claiming 4 GB
    std::string dataFirst = "RIFF";
    WavLE(dataFirst, 12, 4);
    dataFirst += "WAVEdata";
    WavLE(dataFirst, 0, 4);
    // A format chunk whose size cannot hold its fields, or wraps when padded to an even size.
    const auto formatOfSize = [](uint32_t size) {
        // Offset 16 holds the format chunk's size, and only that field is replaced. 14 is below
        // the 16 bytes of fields; 0xFFFFFFFF plus its padding byte wraps to 0. Both must be
        // refused before the fields are read.
        std::string wav = WavHeader(1, 1, 8000, 8, 4) + std::string(4, '\0');
        wav.replace(16, 4, std::string {char(size), char(size >> 8), char(size >> 16), char(size >> 24)});
        return wav;
    };
    const struct
    {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {
        {"PCM16 stereo", WavHeader(1, 2, 44100, 16, 8) + std::string(8, '\0'), AudioKit::kResultOK},
        {"float mono", WavHeader(3, 1, 48000, 32, 4) + std::string(4, '\0'), AudioKit::kResultOK},
        {"not RIFF", "RIFX" + WavHeader(1, 1, 8000, 8, 0).substr(4), AudioKit::kResultFormat},
        {"data before format", dataFirst, AudioKit::kResultFormat},
        {"no channels", WavHeader(1, 0, 8000, 8, 0), AudioKit::kResultFormat},
        {"nine channels", WavHeader(1, 9, 8000, 8, 0), AudioKit::kResultFormat},
        {"no rate", WavHeader(1, 1, 0, 8, 0), AudioKit::kResultFormat},
        {"12-bit", WavHeader(1, 1, 8000, 12, 0), AudioKit::kResultFormat},
        {"compressed tag", WavHeader(2, 1, 8000, 16, 0), AudioKit::kResultFormat},
        {"cut in the format chunk", WavHeader(1, 1, 8000, 8, 0).substr(0, 30), AudioKit::kResultFileBad},
        {"chunk larger than the file", junkFirst, AudioKit::kResultFileBad},
        {"format chunk shorter than its fields", formatOfSize(14), AudioKit::kResultFormat},
        {"format chunk of 4 GiB", formatOfSize(0xFFFFFFFFu), AudioKit::kResultFormat},
    };
    for (const auto& row : cases)
    {
        // The header rows with a data size of 0 need no data bytes, as Open stops at the data
        // chunk's header and reads none of its contents.
        MemoryWavFile file {row.bytes};
        AudioKit::WavFileSource source;
        EXPECT_EQ(row.result, source.Open(reinterpret_cast<const char*>(&file), MemoryWavCallbacks())) << row.name;
        // Open returns from a bad header without closing the file, so the handle count is only
        // expected to be 0 after this call.
        source.Close();
        EXPECT_EQ(0, file.openHandles) << row.name;
    }
}

TEST(WavFileSource, DataReadsStopAtTheChunkAndAtWhatTheFileHolds)
{
    // Stereo 16-bit frames take 4 bytes, so the 6 declared bytes hold one whole frame and the
    // source reports 6 / 4 * 4 = 4. The 2 bytes left over and the tail must not reach the buffer.
    std::string wav = WavHeader(1, 2, 44100, 16, 6) + std::string(6, 'x') + "tail";
    MemoryWavFile file {wav};
    AudioKit::WavFileSource source;
    ASSERT_EQ(AudioKit::kResultOK, source.Open(reinterpret_cast<const char*>(&file), MemoryWavCallbacks()));
    EXPECT_EQ(4u, source.DataBytes()) << "whole frames only";
    char buffer[16];
    unsigned int got = 0;
    EXPECT_EQ(AudioKit::kResultFileEOF, source.Read(buffer, 16, &got));
    EXPECT_EQ(4u, got) << "the chunk ends before the trailing bytes";

    // The declared 1000 bytes are far more than the 16 asked for, so here the limit is the file
    // and not the chunk. The source is reused, and its Open closes the earlier file first.
    MemoryWavFile cut {WavHeader(1, 1, 8000, 16, 1000) + std::string(10, 'y')};
    ASSERT_EQ(AudioKit::kResultOK, source.Open(reinterpret_cast<const char*>(&cut), MemoryWavCallbacks()));
    EXPECT_EQ(AudioKit::kResultFileEOF, source.Read(buffer, 16, &got));
    EXPECT_EQ(10u, got) << "a data chunk that promises more than arrived";
}

class WavSoundTest : public AudioKitFixture
{
protected:
    // Hands the memory callbacks to a single createSound call. Fields not set here stay zero.
    AudioKit::CreateSoundInfo FileInfo(int type)
    {
        AudioKit::CreateSoundInfo info {};
        info.cbsize = sizeof(info);
        info.suggestedSoundType = type;
        info.fileOpen = MemoryWavOpen;
        info.fileClose = MemoryWavClose;
        info.fileRead = MemoryWavRead;
        info.fileSeek = MemoryWavSeek;
        return info;
    }
};

TEST_F(WavSoundTest, WavSampleAndStreamPlayTheFileThroughTheCallersCallbacks)
{
    // Left rises by 50 a frame and right falls by 50, so frame 3 holds 150 and -150 and swapped
    // channels would show. The largest value, 199 * 50 = 9950, fits 16 bits.
    std::vector<int16_t> interleaved;
    for (int i = 0; i < 200; ++i)
    {
        interleaved.push_back(int16_t(i * 50));
        interleaved.push_back(int16_t(-i * 50));
    }
    for (const unsigned int mode : {unsigned(AudioKit::kModeCreateSample), unsigned(AudioKit::kModeCreateStream)})
    {
        MemoryWavFile file {StereoPCM16Wav(interleaved)};
        AudioKit::CreateSoundInfo info = FileInfo(AudioKit::kSoundTypeWav);
        AudioKit::Sound* sound = nullptr;
        ASSERT_EQ(0, m_System->createSound(reinterpret_cast<const char*>(&file), mode, &info, &sound)) << mode;
        EXPECT_EQ(2, sound->Channels());
        EXPECT_EQ(44100.0f, sound->Frequency());
        EXPECT_EQ(200u, sound->LengthFrames());
        // A stream keeps its handle because it goes on reading while it plays; a sample has all
        // its data once createSound returns.
        EXPECT_EQ(mode == AudioKit::kModeCreateStream ? 1 : 0, file.openHandles) << "a sample closes the file";
        AudioKit::Channel* channel = nullptr;
        ASSERT_EQ(0, m_System->playSound(sound, m_Master, false, &channel));
        // The comparison below expects output frame i to be exactly file frame i. Playing the
        // 44100 Hz data at 48000 gives that one-to-one step, with no values between frames.
        ASSERT_EQ(0, channel->setFrequency(48000.0f));
        // Fewer frames than the 200 in the file, so the end of the sound plays no part in the
        // comparison.
        const std::vector<float> left = MixLeft(150);
        for (int i = 0; i < 150; ++i)
            ASSERT_EQ(float(i * 50) / 32768.0f, left[size_t(i)]) << mode << " frame " << i;
        sound->release();
        EXPECT_EQ(0, file.openHandles);
    }
}

TEST_F(WavSoundTest, CallersCallbacksReadANameThatIsNoPath)
{
    // Not a bank: opened as a bank after the refusal, it must still be read through the caller's
    // callbacks, never as a path through the system's.
    static int systemOpens = 0;
    // Static because a lambda turned into a plain function pointer cannot capture a local; reset
    // here so a repeated run in the same process starts from 0.
    systemOpens = 0;
    m_System->setFileSystem(
        [](const char*, int, unsigned int*, void**, void**) {
            ++systemOpens;
            return int(AudioKit::kResultFileNotFound);
        },
        MemoryWavClose, MemoryWavRead, MemoryWavSeek, -1);
    MemoryWavFile file {"not a bank at all"};
    AudioKit::CreateSoundInfo info = FileInfo(AudioKit::kSoundTypeUnknown);
    AudioKit::Sound* sound = nullptr;
    EXPECT_NE(0, m_System->createSound(reinterpret_cast<const char*>(&file), AudioKit::kModeCreateSample, &info, &sound));
    EXPECT_EQ(nullptr, sound);
    // Together the two counts show that whatever was opened through the caller's callbacks was
    // closed again, and that the system's open callback was not tried.
    EXPECT_EQ(0, file.openHandles);
    EXPECT_EQ(0, systemOpens);

    // Declares 100 bytes and holds 10. A direct read of the source gives such a shortfall as a
    // short read with EOF, but loading a whole sample from it must fail.
    MemoryWavFile shortSample {WavHeader(1, 1, 8000, 16, 100) + std::string(10, 'z')};
    info = FileInfo(AudioKit::kSoundTypeWav);
    EXPECT_EQ(AudioKit::kResultFileBad, m_System->createSound(reinterpret_cast<const char*>(&shortSample),
                                            AudioKit::kModeCreateSample, &info, &sound))
        << "a sample needs its whole data";
    EXPECT_EQ(0, shortSample.openHandles);
}
// An MPEG file through the caller's callbacks, as a download gives it: the sample and the stream
// play mpg123's own decoding of it; a stream opened on part of the file plays more as it arrives.
TEST_F(WavSoundTest, MPEGSampleAndStreamPlayWhatMpg123Decodes)
{
    const std::string wav = CodecTools::TempPath("tone.wav");
    const std::string mp3 = CodecTools::TempPath("tone.mp3");
    const std::string pcm = CodecTools::TempPath("tone.s16");
    // Makes 0.3 s of mono tone at 48000 Hz, 14400 frames, encodes it without an info tag and
    // decodes it to raw 16-bit samples. MPEG coding is lossy, so the decoded samples, not the
    // tone, are what playback is compared with.
    ASSERT_EQ(0, CodecTools::RunTool("sox -n -r 48000 -c 1 -b 16 '" + wav + "' synth 0.3 sine 440"));
    ASSERT_EQ(0, CodecTools::RunTool("lame --quiet -t -b 64 '" + wav + "' '" + mp3 + "'"));
    ASSERT_EQ(0, CodecTools::RunTool("mpg123 -q -s '" + mp3 + "' > '" + pcm + "'"));
    const std::vector<uint8_t> bytes = CodecTools::ReadFile(mp3);
    const std::vector<int16_t> expected = CodecTools::ReadValues<int16_t>(pcm);
    // Removed once their contents are in memory, before the checks that could end the test early.
    for (const std::string& path : {wav, mp3, pcm})
        std::remove(path.c_str());
    // Covers the 12000 frames that the loops below index in `expected`.
    ASSERT_GT(expected.size(), 12000u);

    for (const unsigned int mode : {unsigned(AudioKit::kModeCreateSample), unsigned(AudioKit::kModeCreateStream)})
    {
        MemoryWavFile file {std::string(bytes.begin(), bytes.end())};
        AudioKit::CreateSoundInfo info = FileInfo(AudioKit::kSoundTypeMpeg);
        AudioKit::Sound* sound = nullptr;
        ASSERT_EQ(0, m_System->createSound(reinterpret_cast<const char*>(&file), mode, &info, &sound)) << mode;
        EXPECT_EQ(1, sound->Channels());
        EXPECT_EQ(48000.0f, sound->Frequency());
        EXPECT_EQ(expected.size(), size_t(sound->LengthFrames())) << mode;
        AudioKit::Channel* channel = nullptr;
        ASSERT_EQ(0, m_System->playSound(sound, m_Master, false, &channel));
        const std::vector<float> left = MixLeft(12000);
        for (size_t i = 0; i < 12000; ++i)
            ASSERT_EQ(float(expected[i]) / 32768.0f, left[i]) << mode << " frame " << i;
        sound->release();
        EXPECT_EQ(0, file.openHandles);
    }

    // A third of the file at open; the rest arrives while the stream plays.
    MemoryWavFile arriving {std::string(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 3))};
    AudioKit::CreateSoundInfo info = FileInfo(AudioKit::kSoundTypeMpeg);
    AudioKit::Sound* stream = nullptr;
    ASSERT_EQ(0, m_System->createSound(
                     reinterpret_cast<const char*>(&arriving), AudioKit::kModeCreateStream, &info, &stream));
    // The first third is replaced by the same bytes, so the open cursor's position stays valid and
    // its next reads see the rest.
    arriving.bytes.assign(bytes.begin(), bytes.end());
    AudioKit::Channel* channel = nullptr;
    ASSERT_EQ(0, m_System->playSound(stream, m_Master, false, &channel));
    const std::vector<float> left = MixLeft(12000);
    for (size_t i = 0; i < 12000; ++i)
        ASSERT_EQ(float(expected[i]) / 32768.0f, left[i]) << "arriving, frame " << i;
    stream->release();

    // An MPEG frame header starts with eleven set bits, so it needs a 0xFF byte, and a run of 'x'
    // has none.
    MemoryWavFile noise {std::string(4096, 'x')};
    info = FileInfo(AudioKit::kSoundTypeMpeg);
    EXPECT_EQ(AudioKit::kResultFormat,
        m_System->createSound(reinterpret_cast<const char*>(&noise), AudioKit::kModeCreateSample, &info, &stream))
        << "no MPEG frame in it";
    EXPECT_EQ(0, noise.openHandles);
}
} // namespace
