/*
 * Tests the ways sound data reaches a clip natively: file callbacks over a growing download, the
 * byte queue of a legacy clip, and the load and unload paths the sound manager tracks. The
 * download tests drive the callbacks directly with a fake whose bytes and progress are set by
 * hand, so partial arrival needs no network or thread. The clip tests run on the audio scene
 * fixture and check states, logged messages and loop points.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/clip/AudioDownload.h"
#include "Runtime/Audio/clip/DownloadFileCallbacks.h"
#include "Runtime/Audio/clip/LegacyClipData.h"
#include "Runtime/Audio/sound/SoundManager.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace
{
// A download whose bytes and progress the test sets; counts lock and unlock calls.
class FakeDownload : public AudioDownload
{
public:
    void LockDownloadedData() override
    {
        // Both counters change while the mutex is held. The mutex is not recursive, so a callback
        // must not lock a second time before it unlocks.
        m_Mutex.lock();
        ++locks;
    }
    void UnlockDownloadedData() override
    {
        ++unlocks;
        m_Mutex.unlock();
    }
    const uint8_t* GetDownloadedData() const override { return bytes.data(); }
    size_t GetDownloadedSize() const override { return bytes.size(); }
    float GetDownloadProgress() const override { return progress; }

    // Tests append to this between calls to play the part of data that arrives.
    std::vector<uint8_t> bytes;
    float progress = 0.0f;
    int locks = 0;
    int unlocks = 0;

private:
    std::mutex m_Mutex;
};

// What DownloadFileOpen returned and wrote to its out parameters. The handle and the record have
// to be passed on to every later read, seek and close.
struct OpenedDownload
{
    int result;
    unsigned int size;
    void* handle;
    void* record;
};

OpenedDownload OpenDownload(FakeDownload& download)
{
    // Zeros and nulls first, so a failed open that writes nothing is seen as size 0.
    OpenedDownload opened {0, 0, nullptr, nullptr};
    opened.result = DownloadFileOpen(DownloadFileName(&download), 0, &opened.size, &opened.handle, &opened.record);
    return opened;
}

TEST(DownloadFileCallbacks, OpenEstimatesTheSizeFromTheProgress)
{
    // The expected size is the bytes so far divided by the progress: 1000 bytes at 0.25 give 4000.
    // Without bytes or without progress there is nothing to divide, and the open answers not
    // ready.
    const struct
    {
        size_t bytes;
        float progress;
        int result;
        unsigned int size;
    } cases[] = {
        {1000, 0.25f, AudioKit::kResultOK, 4000},
        {1000, 1.0f, AudioKit::kResultOK, 1000},
        {0, 0.5f, AudioKit::kResultNotReady, 0},
        // Bytes before the first progress report: no size can be estimated yet.
        {1000, 0.0f, AudioKit::kResultNotReady, 0},
    };
    for (const auto& row : cases)
    {
        FakeDownload download;
        download.bytes.assign(row.bytes, 7);
        download.progress = row.progress;
        const OpenedDownload opened = OpenDownload(download);
        EXPECT_EQ(row.result, opened.result) << row.bytes << " bytes at " << row.progress;
        EXPECT_EQ(row.size, opened.size) << row.bytes << " bytes at " << row.progress;
        // Holds for the refused opens too: an early return must not leave the download locked.
        EXPECT_EQ(download.locks, download.unlocks);
        // Only a successful open has something to close.
        if (opened.result == AudioKit::kResultOK)
        {
            EXPECT_EQ(&download, opened.handle);
            EXPECT_EQ(AudioKit::kResultOK, DownloadFileClose(opened.handle, opened.record));
        }
    }
    unsigned int size = 0;
    void* handle = nullptr;
    void* record = nullptr;
    EXPECT_EQ(AudioKit::kResultInvalidParam, DownloadFileOpen(nullptr, 0, &size, &handle, &record));
    EXPECT_EQ(AudioKit::kResultInvalidParam, DownloadFileClose(nullptr, nullptr));
}

TEST(DownloadFileCallbacks, ReadsAndSeeksStayWithinWhatHasArrived)
{
    FakeDownload download;
    // Each byte is its index modulo 256, so a value read back tells where it came from.
    for (int i = 0; i < 1000; ++i)
        download.bytes.push_back(uint8_t(i));
    // 1000 bytes at a quarter make an estimated size of 4000, the bound the last seek runs into.
    download.progress = 0.25f;
    const OpenedDownload opened = OpenDownload(download);
    ASSERT_EQ(AudioKit::kResultOK, opened.result);

    uint8_t buffer[600] = {};
    unsigned int read = 0;
    EXPECT_EQ(AudioKit::kResultOK, DownloadFileRead(opened.handle, buffer, 600, &read, opened.record));
    EXPECT_EQ(600u, read);
    // Only 400 of the 600 bytes asked for are left. The short read still delivers them and reports
    // their number along with the end-of-file result.
    EXPECT_EQ(AudioKit::kResultFileEOF, DownloadFileRead(opened.handle, buffer, 600, &read, opened.record));
    EXPECT_EQ(400u, read) << "the rest of what has arrived";
    // uint8_t(600) is 88, so the second read went on at offset 600 and did not start over.
    EXPECT_EQ(uint8_t(600), buffer[0]);

    // 1000 bytes are there: offset 1001 is refused, while 1000, just behind the last byte, is a
    // valid position.
    EXPECT_EQ(20, DownloadFileSeek(opened.handle, 1001, opened.record));
    EXPECT_EQ(AudioKit::kResultOK, DownloadFileSeek(opened.handle, 1000, opened.record));
    // Now 1002 bytes are there. Offset 1001 can be reached and holds the last one, 0xCD, so a read
    // of 4 from it gets a single byte.
    download.bytes.push_back(0xAB);
    download.bytes.push_back(0xCD);
    EXPECT_EQ(AudioKit::kResultOK, DownloadFileSeek(opened.handle, 1001, opened.record)) << "once more arrived";
    EXPECT_EQ(AudioKit::kResultFileEOF, DownloadFileRead(opened.handle, buffer, 4, &read, opened.record));
    EXPECT_EQ(1u, read);
    EXPECT_EQ(0xCD, buffer[0]);
    EXPECT_EQ(20, DownloadFileSeek(opened.handle, 4001, opened.record)) << "beyond the estimated size";
    EXPECT_EQ(download.locks, download.unlocks);
    DownloadFileClose(opened.handle, opened.record);
}

class AudioClipQueueTest : public AudioSceneFixture
{
};

TEST_F(AudioClipQueueTest, QueueHandsOutWholeRequestsOnly)
{
    AudioClip& clip = MakeClip(false);
    uint8_t buffer[128] = {};
    void* destination = buffer;
    // A clip without legacy data has no queue; the call is refused and logged.
    EXPECT_FALSE(clip.GetQueuedAudioData(&destination, 4));
    EXPECT_TRUE(Logged("Trying to call bool AudioClip::GetQueuedAudioData(void **, unsigned int) on non-legacy AudioClip!"));

    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    // Queueing gives the clip its legacy data, so the same request gets past the check from here
    // on.
    clip.QueueAudioData(bytes.data(), 100);
    // One byte more than is queued: the request is refused whole, not served in part.
    EXPECT_FALSE(clip.GetQueuedAudioData(&destination, 101));
    EXPECT_EQ(100u, clip.GetLegacyData()->queuedAudioData.size()) << "a refused request keeps the bytes";
    // Would be 5 if the refused request had copied anything.
    EXPECT_EQ(0, buffer[5]);
    EXPECT_TRUE(clip.GetQueuedAudioData(&destination, 40));
    EXPECT_EQ(39, buffer[39]);
    // 40 and 60 use up the 100 bytes exactly, which is the edge where a request may still succeed.
    EXPECT_TRUE(clip.GetQueuedAudioData(&destination, 60));
    EXPECT_EQ(40, buffer[0]) << "the rest moved to the front";
    EXPECT_TRUE(clip.GetLegacyData()->queuedAudioData.empty());
}

// The static reader gets only the kit's sound and has to find the clip, and with it the queue,
// from there.
TEST_F(AudioClipQueueTest, KitReaderPullsTheQueueOfTheSoundsClip)
{
    AudioClip& clip = MakeClip(true);
    AudioKit::Sound* sound = clip.m_Sound.GetInstance()->sound;
    ASSERT_NE(nullptr, sound);
    uint8_t buffer[8] = {};
    // Without legacy data the reader answers not ready and does not report an end.
    EXPECT_EQ(AudioKit::kResultNotReady, AudioClip::QueuePCMRead(sound, buffer, 8));
    EXPECT_TRUE(Logged("Trying to call static FMOD_RESULT AudioClip::moviepcmread(FMOD_SOUND *, void *, unsigned int) "
                       "on non-legacy AudioClip!"));
    const uint8_t queued[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    clip.QueueAudioData(queued, 8);
    EXPECT_EQ(AudioKit::kResultOK, AudioClip::QueuePCMRead(sound, buffer, 8));
    EXPECT_EQ(0, std::memcmp(buffer, queued, 8));
    // No clip can be found from a null sound, which has a result of its own.
    EXPECT_EQ(AudioKit::kResultFileNotFound, AudioClip::QueuePCMRead(nullptr, buffer, 8));
}
} // namespace

namespace
{
class ModifiedClipTest : public AudioSceneFixture
{
};

TEST_F(ModifiedClipTest, ClipsLoadedByScriptsAreUnloadedOrRevertedOnLeavingPlayMode)
{
    SoundManager& sounds = *m_Manager->GetSoundManager();
    AudioClip& loaded = MakeClip(false);
    AudioClip& unloaded = MakeClip(false);
    ASSERT_TRUE(loaded.LoadAudioData());
    ASSERT_TRUE(unloaded.LoadAudioData());
    // Loading by a call puts the clip on the list of modified clips; the unload below takes it off
    // again.
    EXPECT_TRUE(sounds.IsModifiedClip(loaded));
    ASSERT_TRUE(unloaded.UnloadAudioData());
    EXPECT_FALSE(sounds.IsModifiedClip(unloaded));

    // A preloaded clip on the list is read again from its file (this one has none).
    AudioClip& preloaded = MakeClip(true);
    // Put on the list directly, so leaving play mode meets both kinds: one clip to unload and one
    // to load again.
    sounds.RegisterModifiedClip(preloaded);
    sounds.OnExitPlayMode();
    EXPECT_FALSE(sounds.IsModifiedClip(loaded));
    EXPECT_FALSE(sounds.IsModifiedClip(preloaded));
    EXPECT_FALSE(loaded.m_AudioDataLoaded);
    EXPECT_EQ(SoundHandle::kUnloaded, loaded.GetLoadState());
    // The preloaded clip ends loaded, unlike the one that a script loaded.
    EXPECT_EQ(SoundHandle::kLoaded, preloaded.GetLoadState());
    // Null has to be accepted without a crash; there is nothing to check afterwards.
    sounds.UnloadDynamicClip(nullptr);
}

TEST_F(ModifiedClipTest, SoundOpenedOnTheLoadingThreadIsTakenOnlyByAFileLoad)
{
    // Compression format 7 data starts with 2112 samples of encoder delay: the sound loops past them.
    for (int32_t format : {7, 0})
    {
        AudioClip& clip = MakeClip(false);
        clip.m_PreloadAudioData = true;
        clip.m_CompressionFormat = format;
        clip.m_Length = 0.05f;
        // The threaded half of the load may open the sound but must not give it to the clip; only
        // OnAfterLoad with kAwakeFromFileLoad does that.
        clip.OnAfterLoadThreaded();
        EXPECT_TRUE(clip.m_Sound.IsNull()) << "waits for the main thread";
        clip.OnAfterLoad(kAwakeFromFileLoad);
        SoundHandle::Instance* instance = clip.m_Sound.GetInstance();
        ASSERT_NE(nullptr, instance);
        EXPECT_EQ(SoundHandle::kOpeningBank, clip.GetLoadState());
        // One update is enough to bring the sound from opening to loaded.
        Frame();
        EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
        unsigned int start = 0;
        unsigned int end = 0;
        instance->sound->getLoopPoints(&start, AudioKit::kTimeUnitPCM, &end, AudioKit::kTimeUnitPCM);
        if (format == 7)
        {
            EXPECT_EQ(2112u, start);
            // 0.05 s at 48,000 Hz is 2400 samples, and the delay moves the end to 4512.
            EXPECT_EQ(unsigned(0.05f * 48000.0f + 2112.0f), end);
        }
        else
        {
            EXPECT_EQ(0u, start);
        }
    }
}
} // namespace
