/*
 * Plays small generated movies through VideoPlayer and checks readiness, seeking, frame textures
 * and error reports. The fixture writes the movies into a temporary folder and attaches a delegate
 * that counts callbacks. Loading is asynchronous, so tests drain the background and main queues by
 * hand before they look at the result. The player's clock is moved with Advance, which lets the
 * expected frame be worked out from the movie's 600 units per second. Failures are checked by the
 * exact text on stdout together with the delegate's error count.
 */
#include "Classes/Tests/VideoTestSupport.h"
#include "Classes/Video/VideoPlayer.h"
#include "Classes/Video/VideoPlayerView.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/Media/AssetReader.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/FrameFile.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Counters rather than flags let a test tell one callback from two. Tests reset it by assigning a
// fresh value, which keeps the address the player was given in SetUp.
struct RecordingDelegate : VideoPlayerDelegate
{
    void OnPlayerReady() override { ++ready; }
    void OnPlayerDidFinishPlayingVideo() override { ++finished; }
    void OnPlayerError(const MediaError* error) override
    {
        // Just the presence of the error object is recorded, so nothing here depends on how long
        // it lives.
        ++errors;
        lastErrorHadObject = error != nullptr;
    }
    int ready = 0, finished = 0, errors = 0;
    bool lastErrorHadObject = false;
};

// The pixels are copied out before Release because the data pointer belongs to the sample's image.
// Rows are taken as tightly packed at 4 bytes a pixel, so 64 x 32 gives 8192 bytes.
std::vector<uint8_t> FramePixels(int width, int height, int seed)
{
    SampleBuffer* sample = MakeVideoTestFrame(width, height, seed);
    const uint8_t* data = sample->ImageBuffer()->Data();
    std::vector<uint8_t> pixels(data, data + size_t(width) * height * 4);
    sample->Release();
    return pixels;
}

// 10 frames of 64 x 32, one every 20/600 s (30 per second), frame i of pattern seed i; 200/600 s.
class VideoPlayerTest : public VideoGlesTest
{
protected:
    void SetUp() override
    {
        VideoGlesTest::SetUp();
        // The process id in the name keeps test processes running side by side out of each other's
        // files.
        m_Folder = std::filesystem::temp_directory_path() / ("radir-video-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        m_Movie = WriteMovie("movie.rvf", FrameFileHeader {64, 32, 10, 600, 2, 200}, 10);
        m_Player.SetDelegate(&m_Delegate);
    }

    void TearDown() override
    {
        // Unloading comes first, while the movie files and the delegate still exist, and the main
        // queue is then run so that nothing stays queued for the next test. The two static calls
        // after it put back state shared by all players, which would otherwise leak into later
        // tests.
        m_Player.UnloadPlayer();
        RunMainQueue();
        Player::SetDeferCurrentItemNotifications(false);
        VideoPlayer::ResetAudioRouteChangedForTests();
        std::filesystem::remove_all(m_Folder);
        VideoGlesTest::TearDown();
    }

    // The number of frames written is separate from the count in the header, so a test can make a
    // file whose header promises more than it holds. Frame i gets time 20 * i in the header's time
    // scale: frame 3 is at 60/600 = 0.1 s.
    std::string WriteMovie(const std::string& name, const FrameFileHeader& header, int frames)
    {
        std::vector<int64_t> times;
        std::vector<std::vector<uint8_t>> pixels;
        for (int i = 0; i < frames; ++i)
        {
            times.push_back(20 * i);
            pixels.push_back(FramePixels(int(header.width), int(header.height), i));
        }
        const std::string path = (m_Folder / name).string();
        EXPECT_TRUE(FrameFile::Write(path, header, times, pixels));
        return "file://" + path;
    }

    // The asset's values load, the item is prepared, its status and the current item arrive.
    void Pump()
    {
        // Each round lets background work finish first and then runs what it posted to the main
        // queue. A step started from there needs another round, hence three for the chain above.
        for (int i = 0; i < 3; ++i)
        {
            WaitForBackgroundQueue();
            RunMainQueue();
        }
    }

    // The result only says that the URL was accepted. A missing or damaged file also gives true
    // here and is reported while the queues are pumped.
    bool LoadAndPump(const std::string& url)
    {
        const bool loaded = m_Player.LoadVideo(url);
        Pump();
        return loaded;
    }

    std::vector<uint8_t> Shown(uintptr_t texture) { return ReadVideoTestTexture(uint32_t(texture), 64, 32); }

    std::filesystem::path m_Folder;
    std::string m_Movie;
    RecordingDelegate m_Delegate;
    VideoPlayer m_Player;
};

TEST_F(VideoPlayerTest, ReadyOnceItemStatusAndCurrentItemArrivedInEitherOrder)
{
    for (const bool statusFirst : {false, true})
    {
        m_Player.UnloadPlayer();
        m_Delegate = RecordingDelegate {};
        // Deferring the current-item notice makes the item status arrive first; without it the
        // order is the other way round.
        Player::SetDeferCurrentItemNotifications(statusFirst);
        ASSERT_TRUE(m_Player.LoadVideo(m_Movie));
        // No queue has been run since LoadVideo, so the player cannot be ready yet.
        EXPECT_FALSE(m_Player.ReadyToPlay());
        Pump();
        EXPECT_TRUE(m_Player.ReadyToPlay()) << statusFirst;
        // Two notices arrive, but the delegate must hear of readiness once.
        EXPECT_EQ(m_Delegate.ready, 1) << statusFirst;
        EXPECT_EQ(m_Player.GetVideoSize().width, 64.0);
        EXPECT_EQ(m_Player.GetVideoSize().height, 32.0);
        EXPECT_DOUBLE_EQ(m_Player.DurationSeconds(), 200.0 / 600.0);
        EXPECT_FALSE(m_Player.GetPlayer()->AllowsExternalPlayback());
        EXPECT_TRUE(IsAudioSessionActive());
    }
}

TEST_F(VideoPlayerTest, SeekingGoesToWholeSecondsAndOnlyAReadyPlayerPlays)
{
    EXPECT_FALSE(m_Player.PlayToTexture());
    EXPECT_FALSE(m_Player.SetAudioVolume(0.5f));
    ASSERT_TRUE(LoadAndPump(m_Movie));
    ASSERT_TRUE(m_Player.PlayVideoPlayer());
    EXPECT_TRUE(m_Player.IsPlaying());
    // The fraction is dropped, not rounded: 1.7 becomes 1 with a time scale of 1. The clock is not
    // held to the movie's length either, as 1 s lies past its 200/600 s.
    m_Player.SeekTo(1.7f);
    EXPECT_EQ(MediaTimeSeconds(m_Player.GetPlayer()->CurrentTime()), 1.0);
    EXPECT_EQ(m_Player.GetPlayer()->CurrentTime().timescale, 1);
    m_Player.Pause();
    EXPECT_FALSE(m_Player.IsPlaying());
    m_Player.Resume();
    EXPECT_TRUE(m_Player.IsPlaying());
    m_Player.Rewind();
    EXPECT_EQ(MediaTimeSeconds(m_Player.GetPlayer()->CurrentTime()), 0.0);

    ASSERT_TRUE(m_Player.SetAudioVolume(0.25f));
    // The reference points into the current item, so it must not be used after the unload below.
    // The value 0.25 is exact in a float, which allows the plain comparison.
    const std::vector<AudioMixInputParameters>& mix = m_Player.GetPlayer()->CurrentItem()->AudioMix();
    ASSERT_EQ(mix.size(), 2u);
    EXPECT_EQ(mix[0].trackID, 2);
    EXPECT_EQ(mix[1].volume, 0.25f);

    m_Player.UnloadPlayer();
    EXPECT_FALSE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Player.GetPlayer(), nullptr);
    EXPECT_EQ(m_Player.DurationSeconds(), 0.0);
    EXPECT_EQ(m_Player.GetVideoSize().width, 0.0);
}

TEST_F(VideoPlayerTest, FramesFollowThePlayersClockReadingOnlyWhatItNeeds)
{
    ASSERT_TRUE(LoadAndPump(m_Movie));
    ASSERT_TRUE(m_Player.PlayToTexture());
    Player* player = m_Player.GetPlayer();
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u); // the clock has not moved: nothing read yet

    player->Advance(1.0 / 60.0); // 10/600: frame 1 (20/600) is the first after it
    const uintptr_t first = m_Player.CurFrameTexture();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Shown(first), ExpectedVideoTestPixels(64, 32, 1));

    // Taken after the first frame, this count is the base for the two checks on how much is read.
    const uint64_t read = FrameFile::FramesReadTotal();
    EXPECT_EQ(m_Player.CurFrameTexture(), first);
    EXPECT_EQ(FrameFile::FramesReadTotal(), read); // the same player time reads nothing

    player->Advance(0.2); // 130/600: frames 2 to 7 are read, 7 (140/600) is shown
    const uintptr_t jumped = m_Player.CurFrameTexture();
    // The reader only moves forward, so a jump still costs one read for each frame passed over: 2,
    // 3, 4, 5, 6 and 7 make six.
    EXPECT_EQ(FrameFile::FramesReadTotal(), read + 6);
    EXPECT_EQ(Shown(jumped), ExpectedVideoTestPixels(64, 32, 7));

    // The clock goes from 130/600 to 250/600, beyond the 200/600 duration. Asking again afterwards
    // must keep giving 0.
    player->Advance(0.2); // past the end: the item finishes and the frames run out
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
    EXPECT_EQ(m_Delegate.finished, 1);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
}

TEST_F(VideoPlayerTest, ARemoteURLPlaysToAViewButNotToATexture)
{
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(m_Movie));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("https://example.invalid/movie"));
    // A plain name without a scheme is refused at once, unlike a file URL whose file is missing.
    EXPECT_FALSE(m_Player.LoadVideo("movie.rvf"));
    ASSERT_TRUE(LoadAndPump("https://example.invalid/movie"));
    ASSERT_TRUE(m_Player.ReadyToPlay());
    VideoPlayerView view(Rect {0, 0, 100, 100});
    ASSERT_TRUE(m_Player.PlayToView(&view));
    EXPECT_EQ(view.GetPlayer(), m_Player.GetPlayer());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_Player.PlayToTexture());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[prepareReader]Error: non-file url. no video to texture.\n");
    // The player's own check raised this error, so the delegate is called with a null error
    // object.
    EXPECT_EQ(m_Delegate.errors, 1);
    EXPECT_FALSE(m_Delegate.lastErrorHadObject);
}

TEST_F(VideoPlayerTest, AfterARouteChangeAStoppedPlayerAskedForATexturePlays)
{
    ASSERT_TRUE(LoadAndPump(m_Movie));
    ASSERT_TRUE(m_Player.PlayToTexture());
    m_Player.Pause();
    m_Player.CurFrameTexture();
    EXPECT_FALSE(m_Player.IsPlaying()); // no route change yet
    PostNotification(kAudioSessionRouteChangeNotification, nullptr, {});
    EXPECT_TRUE(VideoPlayer::AudioRouteWasChanged());
    // The route change by itself starts nothing. It sets a flag shared by all players, and the
    // next request for a texture is what resumes the paused one.
    m_Player.CurFrameTexture();
    EXPECT_TRUE(m_Player.IsPlaying());
}

TEST_F(VideoPlayerTest, DamagedOrMissingFramesAreReportedAndNeverPlay)
{
    FrameFileHeader shortHeader {64, 32, 10, 600, 0, 200};
    // The headers promise ten frames where nine are written, give a zero width, claim 20000 x
    // 20000 pixels (1,600,000,000 bytes a frame), use a time scale of 0, or claim 4,294,967,295
    // frames with one written. The last case has no file at all and so gets a different message.
    const struct
    {
        std::string url;
        const char* expected;
    } cases[] = {
        {WriteMovie("short.rvf", shortHeader, 9), "[prepareAsset]Error: Item cannot be played\n"},
        {WriteMovie("empty.rvf", FrameFileHeader {0, 32, 0, 600, 0, 0}, 0),
            "[prepareAsset]Error: Item cannot be played\n"},
        {WriteMovie("huge.rvf", FrameFileHeader {20000, 20000, 1, 600, 0, 20}, 0),
            "[prepareAsset]Error: Item cannot be played\n"},
        {WriteMovie("noscale.rvf", FrameFileHeader {8, 8, 1, 0, 0, 20}, 1),
            "[prepareAsset]Error: Item cannot be played\n"},
        {WriteMovie("manyframes.rvf", FrameFileHeader {8, 8, 0xFFFFFFFFu, 600, 0, 20}, 1),
            "[prepareAsset]Error: Item cannot be played\n"},
        {"file://" + (m_Folder / "missing.rvf").string(),
            "[prepareAsset]Error: The file couldn't be opened.\nThe file doesn't exist.\n"},
    };
    for (const auto& c : cases)
    {
        m_Player.UnloadPlayer();
        m_Delegate = RecordingDelegate {};
        // Capturing starts before the load because the message is printed while the queues are
        // pumped.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(LoadAndPump(c.url));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected) << c.url;
        EXPECT_FALSE(m_Player.ReadyToPlay()) << c.url;
        EXPECT_EQ(m_Delegate.errors, 1) << c.url;
        EXPECT_FALSE(m_Player.PlayToTexture());
    }
}

TEST_F(VideoPlayerTest, AReaderThatCannotBeMadeEndsInCanAddOutput)
{
    ASSERT_TRUE(LoadAndPump(m_Movie));
    // This has to be set after the load and before PlayToTexture, where the reader is created.
    AssetReader::SetNextCreateFailure(true);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_Player.PlayToTexture());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "[prepareReader]Error: Cannot Open\nThe frames of the asset cannot be read.\n"
        "[prepareReader]Error: canAddOutput returned false\n");
    // The failed creation does not end the preparation: it goes on to add the output and fails
    // there too, giving two messages and two delegate errors.
    EXPECT_EQ(m_Delegate.errors, 2);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
}

// The first two pairs are all 16:9: 1280/720, 1920/1080 and 1136/639 are each about 1.778. In the
// others 640/480 is 1.333 against 1.775, and 720/1280 is 0.5625 against 1.778.
TEST(VideoPlayerAspect, EqualAspectsWithinRoundingTurnFitIntoFill)
{
    EXPECT_TRUE(VideoPlayer::CheckScalingModeAspectFill({1280, 720}, {1920, 1080}));
    EXPECT_TRUE(VideoPlayer::CheckScalingModeAspectFill({1920, 1080}, {1136, 639}));
    EXPECT_FALSE(VideoPlayer::CheckScalingModeAspectFill({640, 480}, {1136, 640}));
    EXPECT_FALSE(VideoPlayer::CheckScalingModeAspectFill({720, 1280}, {1920, 1080}));
}
} // namespace
