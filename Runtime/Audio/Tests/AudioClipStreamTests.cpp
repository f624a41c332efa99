/*
 * Tests clips fed by web requests or by a queue, from the choice of audio type to the mixed
 * samples. Most tests put a WAV file built in memory into a stub request, make a clip of it and
 * compare the mixer's left channel with the source values. Reference counts are checked along the
 * way: a request starts with the test's own reference, and a clip that accepts it adds a second.
 * The last test repeats the path with a real download from a local server.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/Tests/CodecTools.h"
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/clip/LegacyClipData.h"
#include "Runtime/Platform/iOS/WebRequest/WWWBindings.h"
#include "Runtime/Serialization/Tests/StubWWW.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A request whose progress the test sets apart from its completion.
class ArrivingWWW : public StubWWW
{
public:
    // Apart from `done`, so a test can have a request that is half way there, or one with new
    // bytes, without completing it.
    float GetProgress() override { return progress; }
    float progress = 0.0f;
};

// A mono PCM16 WAV file at 48 kHz holding `values`, with a chunk the reader must skip.
std::string StreamTestWav(const std::vector<int16_t>& values)
{
    // Low byte first, as RIFF wants it: 48000 is 0xBB80 and is written as 80 BB 00 00.
    auto le32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(char(v >> (8 * i)));
    };
    auto le16 = [](std::string& out, uint16_t v) {
        out.push_back(char(v));
        out.push_back(char(v >> 8));
    };
    const uint32_t dataBytes = uint32_t(values.size() * 2);
    std::string wav = "RIFF";
    // Everything after this field: "WAVE" 4, the fmt chunk 8 + 16, the LIST chunk 8 + 3 and its
    // pad byte, the data header 8, then the samples. For 4800 samples that is 48 + 9600 = 9648.
    le32(wav, 4 + 8 + 16 + 8 + 3 + 1 + 8 + dataBytes);
    wav += "WAVEfmt ";
    // The fmt chunk in order: 16 bytes long, format 1 for PCM, 1 channel, 48000 frames and 96000
    // bytes a second, 2 bytes a frame, 16 bits a sample.
    le32(wav, 16);
    le16(wav, 1);
    le16(wav, 1);
    le32(wav, 48000);
    le32(wav, 96000);
    le16(wav, 2);
    le16(wav, 16);
    wav += "LIST";
    // The length leaves out the pad byte. A reader that steps by 3 and not by 4 lands on the pad
    // and misses the data chunk.
    le32(wav, 3);
    wav += std::string("abc") + '\0'; // odd chunk, padded
    wav += "data";
    le32(wav, dataBytes);
    for (int16_t value : values)
        le16(wav, uint16_t(value));
    return wav;
}

// A sawtooth from -10000 to 9900 in steps of 100 that repeats every 200 samples, so a shift by a
// few frames shows as a mismatch.
std::vector<int16_t> StreamTestRamp(size_t count)
{
    std::vector<int16_t> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = int16_t(int(i % 200) * 100 - 10000);
    return values;
}

class AudioClipStreamTest : public AudioSceneFixture
{
protected:
    // The order matters: the base fixture takes down the clips first, so they can give back their
    // references, then the test drops its own, and only then must no request be alive.
    void TearDown() override
    {
        AudioSceneFixture::TearDown();
        for (StubWWW* request : m_Requests)
            request->Release();
        EXPECT_EQ(0, StubWWW::LiveCount()) << "every reference the clips took was released";
    }

    // The fixture owns the reference the request is born with and releases it in TearDown, so
    // tests must not release it themselves.
    template<class Request = StubWWW> Request& MakeRequest(const std::string& url)
    {
        Request* request = new Request;
        request->url = url;
        m_Requests.push_back(request);
        return *request;
    }

    // Made with default settings and no audio file behind it; InitStream supplies the source
    // afterwards. The fixture's object list takes the clip over.
    AudioClip& MakeStreamClip()
    {
        AudioClip* clip = static_cast<AudioClip*>(
            Object::CreateByClassID(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(clip);
        clip->Reset();
        return *clip;
    }

    // Plays the clip on a 2D source from the next update and mixes `frames` (left channel).
    std::vector<float> PlayAndMix(AudioClip& clip, uint32_t frames)
    {
        AudioSource& source = MakeSource(&clip);
        source.Play();
        Frame();
        const std::vector<float> stereo = Mix(frames);
        std::vector<float> left(frames);
        // The mix is interleaved stereo, so frame i has its left sample at 2 * i.
        for (uint32_t i = 0; i < frames; ++i)
            left[i] = stereo[size_t(i) * 2];
        return left;
    }

    // `count` may be smaller than the number of values, to check only the part that can have been
    // played. 16-bit samples scale by 1/32768, so 16384 is expected as 0.5. The assert stops at
    // the first wrong frame.
    static void ExpectSamples(const std::vector<int16_t>& values, const std::vector<float>& mixed, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            ASSERT_NEAR(values[i] / 32768.0f, mixed[i], 1e-6f) << "frame " << i;
        }
    }

    std::vector<StubWWW*> m_Requests;
};

// A type given by the caller serves a URL without extension. Otherwise the extension decides, in
// upper or lower case, and a dot in a directory name such as dir.v2 does not count as one.
TEST_F(AudioClipStreamTest, AudioTypeComesFromTheURLOrTheCallerAndUnplayableTypesAreRefused)
{
    const struct
    {
        const char* url;
        int type;
        bool stream;
        int expectedType; // 0: refused
        const char* message;
    } cases[] = {
        {"http://127.0.0.1/music/X.MP3", 0, true, 13, nullptr},
        {"http://127.0.0.1/tone.wav", 0, false, 20, nullptr},
        {"http://127.0.0.1/noext", 20, true, 20, nullptr},
        {"http://127.0.0.1/song.xm", 0, false, 21, nullptr},
        {"http://127.0.0.1/a.ogg", 0, false, 0, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/A.OGG", 0, true, 0, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/noext", 0, false, 0,
            "Unable to determine the audio type from the URL (http://127.0.0.1/noext) . Please specify the type."},
        {"http://127.0.0.1/dir.v2/song", 0, false, 0,
            "Unable to determine the audio type from the URL (http://127.0.0.1/dir.v2/song) . Please specify the type."},
        {"http://127.0.0.1/song.xm", 0, true, 0,
            "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they "
            "can play."},
    };
    for (const auto& row : cases)
    {
        StubWWW& request = MakeRequest(row.url);
        AudioClip& clip = MakeStreamClip();
        // Cleared for each row, so a message left by an earlier row cannot satisfy this one.
        Messages().clear();
        const bool made = clip.InitStream(&request, nullptr, row.stream, false, row.type);
        EXPECT_EQ(row.expectedType != 0, made) << row.url;
        // The legacy data is there even after a refusal.
        ASSERT_NE(nullptr, clip.GetLegacyData());
        if (row.expectedType != 0)
        {
            EXPECT_EQ(row.expectedType, clip.GetLegacyData()->audioType) << row.url;
            // One reference is the test's, the other the clip's.
            EXPECT_EQ(2, request.GetRefCount()) << row.url;
            EXPECT_EQ(&clip, request.GetAudioClip()) << row.url;
        }
        else
        {
            EXPECT_TRUE(Logged(row.message)) << row.url;
            EXPECT_EQ(1, request.GetRefCount()) << "a refused request is not kept: " << row.url;
            EXPECT_EQ(nullptr, request.GetAudioClip()) << row.url;
        }
    }
}

// Follows one request through the clip's life: accepted, loaded at once because the download is
// complete, played, and let go when the clip is destroyed.
TEST_F(AudioClipStreamTest, ModuleClipOfACompleteDownloadPlaysItAndReleasesTheRequestWhenDestroyed)
{
    // 4800 samples at 48 kHz last 0.1 s, the length expected below.
    const std::vector<int16_t> values = StreamTestRamp(4800);
    StubWWW& request = MakeRequest("http://127.0.0.1/sounds/tone.wav");
    request.bytes = StreamTestWav(values);
    request.done = true;

    AudioModule module;
    AudioClip* clip = module.CreateClipFromStream(&request, false, false, 0);
    ASSERT_NE(nullptr, clip);
    m_Objects.push_back(clip);
    EXPECT_EQ(2, request.GetRefCount());
    EXPECT_EQ(clip, request.GetAudioClip());
    EXPECT_EQ(SoundHandle::kLoaded, clip->GetLoadState());
    EXPECT_EQ(48000u, clip->GetFrequency()) << "from the sound, not the (empty) stored settings";
    EXPECT_NEAR(0.1f, clip->GetLength(), 1e-4f);
    EXPECT_EQ(0, request.locks) << "every lock of the download was undone";

    // Mixes exactly as many frames as the file has, so the last sample is compared too.
    ExpectSamples(values, PlayAndMix(*clip, 4800), 4800);

    Destroy(clip);
    EXPECT_EQ(1, request.GetRefCount());
    EXPECT_EQ(nullptr, request.GetAudioClip());

    StubWWW& ogg = MakeRequest("http://127.0.0.1/sounds/tone.ogg");
    ogg.done = true;
    // A refused type gives no clip at all, and the request keeps only the test's reference.
    EXPECT_EQ(nullptr, module.CreateClipFromStream(&ogg, false, false, 0));
    EXPECT_EQ(1, ogg.GetRefCount());
}

// An MP3 download plays as mpg123 decodes it.
TEST_F(AudioClipStreamTest, ModuleClipOfACompleteMP3DownloadPlaysIt)
{
    const std::string wav = CodecTools::TempPath("clip.wav");
    const std::string mp3 = CodecTools::TempPath("clip.mp3");
    const std::string pcm = CodecTools::TempPath("clip.s16");
    // The expected samples come from a separate decoder: sox makes a 0.2 s tone, lame encodes it,
    // and mpg123 decodes it to raw 16-bit values. The test needs all three tools on the machine.
    ASSERT_EQ(0, CodecTools::RunTool("sox -n -r 48000 -c 1 -b 16 '" + wav + "' synth 0.2 sine 330"));
    ASSERT_EQ(0, CodecTools::RunTool("lame --quiet -t -b 64 '" + wav + "' '" + mp3 + "'"));
    ASSERT_EQ(0, CodecTools::RunTool("mpg123 -q -s '" + mp3 + "' > '" + pcm + "'"));
    const std::vector<uint8_t> bytes = CodecTools::ReadFile(mp3);
    const std::vector<int16_t> values = CodecTools::ReadValues<int16_t>(pcm);
    // Removed before the next assert, which could leave the test early and the files behind.
    for (const std::string& path : {wav, mp3, pcm})
        std::remove(path.c_str());
    // The comparison below reads 4800 values, so the decoder must have given more than that.
    ASSERT_GT(values.size(), 4800u);

    StubWWW& request = MakeRequest("http://127.0.0.1/sounds/tone.mp3");
    request.bytes.assign(bytes.begin(), bytes.end());
    request.done = true;
    AudioModule module;
    EXPECT_TRUE(module.IsURLTypeSupported(request.url.c_str()));
    AudioClip* clip = module.CreateClipFromStream(&request, false, false, 0);
    ASSERT_NE(nullptr, clip);
    m_Objects.push_back(clip);
    EXPECT_EQ(SoundHandle::kLoaded, clip->GetLoadState());
    EXPECT_EQ(48000u, clip->GetFrequency());
    // Half of the 0.2 s is compared, the encoder's leading delay included, since both sides decode
    // the same stream.
    ExpectSamples(values, PlayAndMix(*clip, 4800), 4800);
}

// The clip is asked for without streaming while half the file is there. It must wait, and then
// open on play without a second InitStream.
TEST_F(AudioClipStreamTest, DownloadNotPlayedWhileArrivingOpensOncePlayedAfterItCompleted)
{
    const std::vector<int16_t> values = StreamTestRamp(2400);
    const std::string wav = StreamTestWav(values);
    ArrivingWWW& request = MakeRequest<ArrivingWWW>("http://127.0.0.1/late.wav");
    // The header is complete in this half, so the clip stays unloaded because the download is not
    // done, not because the data cannot be parsed.
    request.bytes = wav.substr(0, wav.size() / 2);
    request.progress = 0.5f;

    AudioClip& clip = MakeStreamClip();
    ASSERT_TRUE(clip.InitStream(&request, nullptr, false, false, 0));
    EXPECT_EQ(SoundHandle::kUnloaded, clip.GetLoadState()) << "no sound before the download is complete";
    EXPECT_EQ(0.0f, clip.GetLength());

    // From here the request looks finished. No one tells the clip; it has to notice when it is
    // played.
    request.bytes = wav;
    request.progress = 1.0f;
    request.done = true;
    ExpectSamples(values, PlayAndMix(clip, 2400), 2400);
}

// The same kind of partial download as above, but with streaming on: the clip counts as loaded at
// once and plays what it has.
TEST_F(AudioClipStreamTest, StreamedDownloadPlaysWhatHasArrived)
{
    const std::vector<int16_t> values = StreamTestRamp(4800);
    const std::string wav = StreamTestWav(values);
    // The file without its samples, 56 bytes here.
    const size_t header = wav.size() - values.size() * 2;
    ArrivingWWW& request = MakeRequest<ArrivingWWW>("http://127.0.0.1/live.wav");
    // The header and 2000 of the 4800 samples: 4056 of 9656 bytes, a progress of about 0.42.
    request.bytes = wav.substr(0, header + 2000 * 2);
    request.progress = float(request.bytes.size()) / float(wav.size());

    AudioClip& clip = MakeStreamClip();
    ASSERT_TRUE(clip.InitStream(&request, nullptr, true, false, 0));
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
    const std::vector<float> mixed = PlayAndMix(clip, 3000);
    // Only the 2000 samples that arrived are compared, though 3000 frames were mixed.
    ExpectSamples(values, mixed, 2000);
    EXPECT_EQ(0.0f, mixed[2500]) << "nothing is made up past the bytes that arrived";
}

TEST_F(AudioClipStreamTest, QueueFedClipPlaysTheQueueAndStarvesToSilenceUntilMoreIsQueued)
{
    // Only its address matters: the clip hands it back from GetMovie.
    int producer = 0;
    AudioClip& clip = MakeStreamClip();
    ASSERT_TRUE(clip.InitStream(nullptr, &producer, false, false, 0));
    EXPECT_EQ(&producer, clip.GetMovie());
    EXPECT_EQ(0.0f, clip.GetLength()) << "a fed stream has no length";
    // The rate a fed clip has when nothing else sets it.
    EXPECT_EQ(22050u, clip.GetFrequency());

    // 0.2 s of a constant at 22,050 Hz: a little more than 0.1 s of output at 48 kHz is read ahead.
    std::vector<int16_t> queued(4410, int16_t(16384));
    // The size is in bytes, two for each sample.
    clip.QueueAudioData(queued.data(), uint32_t(queued.size() * 2));
    AudioSource& source = MakeSource(&clip);
    source.Play();
    Frame();
    std::vector<float> mixed = Mix(2048);
    EXPECT_EQ(0.5f, mixed[0]);
    // Left channel of frame 2040, close to the end of the block, so the whole block was fed.
    EXPECT_EQ(0.5f, mixed[2 * 2040]);
    // The queue lasts 0.2 s, which is 9600 output frames. Frame 8000 of this block is frame 10048
    // of the output, past the end of the data.
    mixed = Mix(8192);
    EXPECT_EQ(0.0f, mixed[2 * 8000]) << "an empty queue plays silence";
    EXPECT_TRUE(source.IsPlaying()) << "a starved stream does not end";
    clip.QueueAudioData(queued.data(), uint32_t(queued.size() * 2));
    mixed = Mix(2048);
    // Checked late in the block, as the silence read ahead earlier may still play at its start.
    EXPECT_EQ(0.5f, mixed[2 * 2040]) << "queued again, it plays again";

    // On a source with a fed clip the pitch is held between 0 and 3: 5 becomes 3, -1 becomes 0,
    // and 1.5 stays.
    const struct
    {
        float pitch;
        float stored;
    } pitches[] = {{5.0f, 3.0f}, {-1.0f, 0.0f}, {1.5f, 1.5f}};
    for (const auto& row : pitches)
    {
        source.SetPitch(row.pitch);
        EXPECT_EQ(row.stored, source.GetPitch()) << row.pitch;
    }
}

using AudioClipDownloadTest = AudioSceneFixture;

// Uses the plain scene fixture, so the request is not on a list that TearDown empties and the test
// has to release it itself.
TEST_F(AudioClipDownloadTest, ClipOfARealDownloadFromTheLoopbackServerPlaysTheFile)
{
    const std::vector<int16_t> values = StreamTestRamp(4800);
    const std::string wav = StreamTestWav(values);
    // The handler refers to `wav`, which is declared before the server and so outlives it. Any
    // other path gets a 404.
    LocalHttpServer server([&wav](const LocalHttpRequest& request) {
        if (request.target != "/sounds/tone.wav")
            return LocalHttpReply::Make(404, "Not Found", "");
        return LocalHttpReply::Make(200, "OK", wav);
    });
    // Has to come before WWW::Create, so that the request is made by the platform's
    // implementation.
    InstallPlatformWWW();
    WWW* request = WWW::Create(server.Url("/sounds/tone.wav").c_str(), nullptr, -1, WWWHeaders());
    ASSERT_NE(nullptr, request);
    // Waits here, so the clip below is made from a complete download and can open its sound at
    // once.
    request->BlockUntilDone();
    ASSERT_TRUE(request->GetError().empty()) << request->GetError().c_str();

    AudioModule module;
    AudioClip* clip = module.CreateClipFromStream(request, false, false, 0);
    ASSERT_NE(nullptr, clip);
    m_Objects.push_back(clip);
    EXPECT_EQ(2, request->GetRefCount());
    EXPECT_NEAR(0.1f, clip->GetLength(), 1e-4f);

    AudioSource& source = MakeSource(clip);
    source.Play();
    Frame();
    const std::vector<float> stereo = Mix(4800);
    for (size_t i = 0; i < values.size(); ++i)
    {
        ASSERT_NEAR(values[i] / 32768.0f, stereo[i * 2], 1e-6f) << "frame " << i;
    }
    Destroy(clip);
    // Back to the test's own reference, which the next line gives up.
    EXPECT_EQ(1, request->GetRefCount()) << "the clip gave its reference back";
    request->Release();
}
} // namespace
