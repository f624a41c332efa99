/*
 * Exercises an audio clip from its stored record to a playing channel: which kit mode its fields
 * select, how the record survives writing and reading, and when its sound is loaded, refused or
 * released. Clips come from MakeClip, whose argument decides whether the sound is already present
 * when the test begins. Results are read back through the load state, the log and the manager's
 * count of live sounds. For the record test, StoredClip lends a clip to the transfer classes,
 * Configure fills it and ExpectSameClip compares the copies. The extension lookup needs no clip
 * and runs without the scene.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Runtime/Audio/AudioModule.h"

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <algorithm>

namespace
{
class AudioClipTest : public AudioSceneFixture
{
};

// The expected mode is a base, 0x52 or 0x32 depending on the format, combined with at most one
// load bit. For two channels with load type 2 the limit of half a second is inclusive: 0.4 s gives
// 0x200 and 0.5 s gives 0x80. The last row has load type 9, which matches no case and leaves the
// bare base.
TEST_F(AudioClipTest, KitModeFollowsFormatLoadTypeLengthAndChannels)
{
    const struct
    {
        int channels;
        int32_t loadType;
        float length;
        int32_t format;
        uint32_t mode;
    } cases[] = {
        // Short stereo streams load compressed; half a second and longer stream.
        {2, 2, 0.4f, 0, 0x52 | 0x200},
        {2, 2, 0.5f, 0, 0x52 | 0x80},
        // Many channels: a compressed sample of compressed data streams, PCM data stays a sample.
        {6, 1, 10.0f, 0, 0x52 | 0x200},
        {6, 1, 10.0f, 1, 0x52 | 0x80},
        {6, 2, 0.1f, 0, 0x52 | 0x80},
        {1, 0, 1.0f, 0, 0x52 | 0x100},
        // Hardware base for formats 4, 5 and 8.
        {1, 0, 1.0f, 4, 0x32 | 0x100},
        {1, 0, 1.0f, 5, 0x32 | 0x100},
        {1, 0, 1.0f, 8, 0x32 | 0x100},
        {1, 0, 1.0f, 6, 0x52 | 0x100},
        {1, 0, 1.0f, 7, 0x52 | 0x100},
        {1, 9, 1.0f, 0, 0x52},
    };
    AudioClip& clip = MakeClip(false);
    // One clip serves the whole table, so a row has to write all four inputs; a field left out
    // would keep the value of the row before.
    for (const auto& row : cases)
    {
        clip.m_Channels = row.channels;
        clip.m_LoadType = row.loadType;
        clip.m_Length = row.length;
        clip.m_CompressionFormat = row.format;
        EXPECT_EQ(row.mode, clip.CalculateKitMode())
            << row.channels << " channels, load type " << row.loadType << ", " << row.length << " s, format "
            << row.format;
    }
}

TEST_F(AudioClipTest, BackgroundLoadingIsNonBlockingExceptForTrackerModules)
{
    AudioClip& clip = MakeClip(false);
    clip.m_LoadInBackground = true;
    EXPECT_EQ(0x52u | 0x100u | AudioKit::kModeNonBlocking, clip.CalculateKitMode());
    EXPECT_FALSE(Logged("At present background loading"));

    clip.m_IsTrackerFormat = true;
    // The tracker flag wins over m_LoadInBackground, which is still true: the non-blocking bit
    // disappears, 0x4000 joins the mode, and the log explains why the load will block.
    EXPECT_EQ(0x52u | 0x100u | 0x4000u, clip.CalculateKitMode());
    EXPECT_TRUE(Logged("At present background loading of tracked music files is not supported and will therefore "
                       "block the system. Consider changing the load type of the AudioClip such that it is loaded "
                       "when the scene is initialized."));
    // A tracker module kept compressed opens one instance per channel.
    clip.m_LoadType = SampleClip::kCompressedInMemory;
    EXPECT_EQ(uint32_t(kSoundHandleOneChannel), clip.GetSoundFlags());
    // The load type stays compressed while the tracker flag goes, so the flags falling to 0 show
    // that the load type alone does not ask for one channel per instance.
    clip.m_IsTrackerFormat = false;
    EXPECT_EQ(0u, clip.GetSoundFlags());
}

// Type and support are separate answers: ".ogg" is recognised as 14 and still unsupported, while
// an unknown or absent extension gives 0. Letter case does not matter, as "X.MP3" and "a.XM" show.
TEST(AudioClipTypes, ExtensionsOfPathsAndURLs)
{
    const struct
    {
        const char* path;
        int32_t type;
        bool supported;
    } cases[] = {
        {"http://example.com/music/X.MP3", 13, true},
        {"http://example.com/a.mp2", 13, true},
        {"http://example.com/a.ogg", 14, false},
        {"http://example.com/a.wav", 20, true},
        {"a.it", 10, true},
        {"a.XM", 21, true},
        {"a.s3m", 17, true},
        {"a.mod", 12, true},
        {"a.flac", 0, false},
        {"http://example.com/sound", 0, false},
        // A dot in a folder name is no extension.
        {"http://example.com/v1.2/sound", 0, false},
        {"", 0, false},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(row.type, GetAudioTypeFromExtension(row.path)) << row.path;
        EXPECT_EQ(row.supported, IsAudioURLTypeSupported(row.path)) << row.path;
        EXPECT_EQ(row.supported, AudioModule().IsURLTypeSupported(row.path)) << row.path;
    }
    // Null is put to the module only; the rows above cover the empty string, which is also
    // unsupported.
    EXPECT_FALSE(AudioModule().IsURLTypeSupported(nullptr));
}

// The clip's stored fields as a transferable record with the clip's type name.
struct StoredClip
{
    // Borrowed, not owned: the clip has to outlive the record. Depending on the transfer class,
    // the same Transfer call reads from this clip or overwrites its fields.
    AudioClip* clip;
    static const char* GetTypeString() { return "AudioClip"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { clip->Transfer(transfer); }
};

void Configure(AudioClip& clip)
{
    clip.SetName("Sine");
    clip.m_LoadType = 2;
    clip.m_Channels = 2;
    clip.m_Frequency = 44100;
    clip.m_BitsPerSample = 16;
    clip.m_Length = 1.5f;
    clip.m_IsTrackerFormat = true;
    clip.m_SubsoundIndex = 3;
    clip.m_PreloadAudioData = false;
    clip.m_LoadInBackground = true;
    clip.m_Legacy3D = true;
    clip.m_Resource.m_Source = "res/a.rs";
    // Eight different bytes, so a half-swapped or wrongly ordered 64-bit value cannot compare
    // equal by chance.
    clip.m_Resource.m_Offset = 0x0102030405060708ull;
    clip.m_Resource.m_Size = 4096;
    clip.m_CompressionFormat = 7;
}

// Floats are compared exactly, because a round trip copies their bits and computes nothing.
void ExpectSameClip(const AudioClip& a, const AudioClip& b)
{
    EXPECT_STREQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.m_LoadType, b.m_LoadType);
    EXPECT_EQ(a.m_Channels, b.m_Channels);
    EXPECT_EQ(a.m_Frequency, b.m_Frequency);
    EXPECT_EQ(a.m_BitsPerSample, b.m_BitsPerSample);
    EXPECT_EQ(a.m_Length, b.m_Length);
    EXPECT_EQ(a.m_IsTrackerFormat, b.m_IsTrackerFormat);
    EXPECT_EQ(a.m_SubsoundIndex, b.m_SubsoundIndex);
    EXPECT_EQ(a.m_PreloadAudioData, b.m_PreloadAudioData);
    EXPECT_EQ(a.m_LoadInBackground, b.m_LoadInBackground);
    EXPECT_EQ(a.m_Legacy3D, b.m_Legacy3D);
    EXPECT_TRUE(a.m_Resource == b.m_Resource);
    EXPECT_EQ(a.m_CompressionFormat, b.m_CompressionFormat);
}

TEST_F(AudioClipTest, RecordRoundTripsThroughEveryTransferKind)
{
    // Registered ahead of the type tree read at the end of the test and cleared again after it.
    TypeTreeReadTransfer::RegisterBasicTypeConversions();
    AudioClip& written = MakeClip(false);
    Configure(written);
    StoredClip stored {&written};
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    // Name 8, five 4-byte values 20, tracker flag padded 4, subsound 4, three flags padded 4,
    // source 12, offset and size 16, format 4.
    ASSERT_EQ(72u, bytes.size());

    AudioClip& streamed = MakeClip(false);
    StoredClip streamedRecord {&streamed};
    // The returned count has to equal the record size, so a reader that stops early or runs over
    // fails even if the fields happen to match.
    EXPECT_EQ(bytes.size(), ReadBytes<StreamReadTransfer>(streamedRecord, bytes));
    ExpectSameClip(written, streamed);

    // Only numbers change byte order. The ranges skip the characters of the name (4 to 8) and of
    // the source (44 to 52), and the single-byte flags with their padding (28 to 32 and 36 to 40).
    std::vector<uint8_t> bigEndian = bytes;
    SwapWords(bigEndian, 0, 4);
    SwapWords(bigEndian, 8, 28);
    SwapWords(bigEndian, 32, 36);
    SwapWords(bigEndian, 40, 44);
    // The offset and size are reversed as whole 8-byte values; swapping their two words separately
    // would leave the halves in the wrong order.
    std::reverse(bigEndian.begin() + 52, bigEndian.begin() + 60);
    std::reverse(bigEndian.begin() + 60, bigEndian.begin() + 68);
    SwapWords(bigEndian, 68, 72);
    AudioClip& swapped = MakeClip(false);
    StoredClip swappedRecord {&swapped};
    EXPECT_EQ(bytes.size(), ReadBytes<SwappedStreamReadTransfer>(swappedRecord, bigEndian));
    ExpectSameClip(written, swapped);

    const TypeTree tree = BuildTree(stored);
    const std::string described = DescribeTree(tree);
    for (const char* field : {"int m_LoadType", "int m_Channels", "float m_Length", "bool m_IsTrackerFormat",
             "int m_SubsoundIndex", "bool m_Legacy3D", "StreamedResource m_Resource", "UInt64 m_Offset",
             "int m_CompressionFormat"})
        EXPECT_NE(described.find(field), std::string::npos) << field << " in\n" << described;
    AudioClip& throughTree = MakeClip(false);
    StoredClip treeRecord {&throughTree};
    ReadThroughTree(treeRecord, stored);
    ExpectSameClip(written, throughTree);
    TypeTreeReadTransfer::ClearTypeConversions();
}

TEST_F(AudioClipTest, PreloadedClipHasItsSoundAndRefusesLoadAndUnloadCalls)
{
    AudioClip& clip = MakeClip(true);
    EXPECT_FALSE(clip.m_Sound.IsNull());
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
    // The return value says whether this call started a load, not whether the sound is there: it
    // is false although the state is kLoaded.
    EXPECT_FALSE(clip.LoadAudioData());
    EXPECT_FALSE(clip.UnloadAudioData());
    EXPECT_TRUE(Logged("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData()."));
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
}

TEST_F(AudioClipTest, ClipLoadedOnRequestLoadsOnceAndUnloads)
{
    AudioClip& clip = MakeClip(false);
    EXPECT_EQ(SoundHandle::kUnloaded, clip.GetLoadState());
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
    EXPECT_FALSE(clip.LoadAudioData()) << "already loaded this way";
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(SoundHandle::kUnloaded, clip.GetLoadState());
    EXPECT_FALSE(clip.UnloadAudioData()) << "nothing left to unload";
    // The unload has to release the sound itself, not just change the reported state.
    EXPECT_EQ(0u, m_Manager->GetSoundManager()->CountLive());
}

TEST_F(AudioClipTest, DamagedRecordsLoadWithoutASoundAndLogAnError)
{
    // A row spoils one value and keeps the others usable, so the logged text can be tied to that
    // value. The last offset is 1 << 20, or 1048576 bytes.
    const struct
    {
        const char* what;
        int channels;
        int frequency;
        uint64_t offset;
        const char* logged;
    } cases[] = {
        {"no channels", 0, 48000, 0, "has no channels or no sample rate"},
        {"no rate", 1, 0, 0, "has no channels or no sample rate"},
        {"range past the file", 1, 48000, 1 << 20, "Error: Cannot create FMOD::Sound instance for resource"},
    };
    for (const auto& row : cases)
    {
        // The first two rows expect the same text, so a message left over from the first would let
        // the second pass without logging anything.
        Messages().clear();
        AudioClip& clip = MakeClip(false);
        clip.m_PreloadAudioData = true;
        clip.m_Channels = row.channels;
        clip.m_Frequency = row.frequency;
        clip.m_Resource.m_Offset = row.offset;
        // The load works from the clip's fields, so the damaged values must be in place before
        // this call.
        clip.OnAfterLoad(kAwakeFromFileLoad);
        EXPECT_NE(SoundHandle::kLoaded, clip.GetLoadState()) << row.what;
        EXPECT_TRUE(clip.CreateChannel(false, 0).IsNull()) << row.what;
        EXPECT_TRUE(Logged(row.logged)) << row.what;
    }
}

TEST_F(AudioClipTest, ChannelWithAStartTimeGetsADSPClockDelay)
{
    AudioClip& clip = MakeClip(true);
    const uint64_t start = 0x0000000500000007ull;
    SoundChannel channel = clip.CreateChannel(true, start);
    ASSERT_FALSE(channel.IsNull());
    unsigned int high = 0;
    unsigned int low = 0;
    // The kit reports the 64-bit clock as two 32-bit halves: 0x0000000500000007 comes back as high
    // 5 and low 7. A start cut to 32 bits would lose the 5.
    channel->getDelay(1, &high, &low);
    EXPECT_EQ(5u, high);
    EXPECT_EQ(7u, low);
    channel->Stop();
}

TEST_F(AudioClipTest, DisabledAudioAnswersWithoutTheKit)
{
    AudioClip& clip = MakeClip(false);
    m_Manager->SetDisableAudio(true);
    // With audio disabled, true does not mean that a sound exists: the state stays kUnloaded and
    // no channel can be created.
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(SoundHandle::kUnloaded, clip.GetLoadState());
    EXPECT_TRUE(clip.CreateChannel(false, 0).IsNull());
    m_Manager->SetDisableAudio(false);
}
} // namespace
