/*
 * Checks how the audio source fields are stored and read: as a byte stream in either byte order,
 * as a type tree, and through trees of versions 1 to 4. Configured supplies a source with
 * distinctive values, and ExpectSameFields compares two sources by the bytes they write. Data of
 * versions 2 and 3 is made by lowering the version number at the root of the current tree, while
 * version 1 has a struct of its own because its fields differ. Reading older data sets
 * m_OlderData, and version 1 also calls a static conversion callback, which the fixture clears.
 */
#include "Runtime/Serialization/AudioSourceLayout.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

namespace
{
class AudioSourceLayoutTests : public LayoutTransferTest
{
protected:
    // The conversion callback is static and would otherwise stay set for the tests that follow.
    void TearDown() override
    {
        AudioSourceLayout::SetLegacyRolloffConversion(nullptr);
        LayoutTransferTest::TearDown();
    }
};

AudioSourceLayout Configured()
{
    AudioSourceLayout source;
    source.m_OutputAudioMixerGroup.SetInstanceID(7);
    source.m_AudioClip.SetInstanceID(-9);
    source.m_PlayOnAwake = false;
    source.m_Volume = 0.5f;
    source.m_Pitch = 1.25f;
    source.m_Loop = true;
    source.m_Spatialize = true;
    source.m_Priority = 3;
    source.m_DopplerLevel = 0.25f;
    source.m_MinDistance = 2.0f;
    source.m_MaxDistance = 400.0f;
    source.m_Pan2D = -0.5f;
    source.m_RolloffMode = 1;
    source.m_BypassListenerEffects = true;
    Keyframe key(0.5f, 0.75f);
    key.inSlope = 2.0f;
    key.outSlope = -4.0f;
    // Three of the four curves get the key; m_PanLevelCustomCurve stays as constructed.
    source.m_RolloffCustomCurve.AddKey(key);
    source.m_SpreadCustomCurve.AddKey(key);
    source.m_ReverbZoneMixCustomCurve.AddKey(key);
    return source;
}

// Every stored field but the older-data flag, which only the tree-driven read sets.
void ExpectSameFields(const AudioSourceLayout& a, const AudioSourceLayout& b)
{
    // Works on copies, since callers still check m_OlderData after the comparison.
    AudioSourceLayout left = a;
    AudioSourceLayout right = b;
    left.m_OlderData = right.m_OlderData = 0;
    EXPECT_EQ(WriteBytes(left), WriteBytes(right));
}

// The version 1 layout: nothing after "Loop".
struct AudioSourceVersion1
{
    PPtr<AudioClipReference> clip;
    bool playOnAwake = true;
    float volume = 0.8f, pitch = 1.5f, minVolume = 0.1f, maxVolume = 0.9f, rolloffFactor = 3.0f;
    bool loop = true;
    static const char* GetTypeString() { return "AudioSource"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(clip, "m_audioClip");
        transfer.Transfer(playOnAwake, "m_PlayOnAwake");
        // Pads the single byte so that the floats after it start on a 4-byte boundary.
        transfer.Align();
        transfer.Transfer(volume, "m_Volume");
        transfer.Transfer(pitch, "m_Pitch");
        // These three values are what the conversion callback receives.
        transfer.Transfer(minVolume, "m_MinVolume");
        transfer.Transfer(maxVolume, "m_MaxVolume");
        transfer.Transfer(rolloffFactor, "m_RolloffFactor");
        transfer.Transfer(loop, "Loop");
        transfer.Align();
    }
};

struct LegacyCall
{
    float factor = 0, minVolume = 0, maxVolume = 0;
    int calls = 0;
};
// Static because the callback is a lambda without captures and needs a fixed place to leave its
// arguments.
LegacyCall s_LegacyCall;
} // namespace

TEST_F(AudioSourceLayoutTests, EmptyCurvesStreamAs132BytesInEitherByteOrder)
{
    AudioSourceLayout empty;
    // References 24, byte groups padded 12, eight 4-byte values 32, four empty curves 64.
    EXPECT_EQ(WriteBytes(empty).size(), 132u);

    AudioSourceLayout written = Configured();
    const std::vector<uint8_t> bytes = WriteBytes(written);
    AudioSourceLayout read;
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(read, bytes), bytes.size());
    ExpectSameFields(read, written);
    EXPECT_EQ(read.m_AudioClip.GetInstanceID(), -9);

    // Big-endian: the file ids and every 4-byte value reversed, path ids as 8 bytes, the bytes of
    // the three groups as they are.
    std::vector<uint8_t> bigEndian = bytes;
    // A reference is a 4-byte file id followed by an 8-byte path id, so the two start at 0 and 12,
    // and the second path id fills bytes 16 to 23.
    for (size_t reference : {size_t(0), size_t(12)})
    {
        SwapWords(bigEndian, reference, reference + 4);
        std::reverse(bigEndian.begin() + long(reference + 4), bigEndian.begin() + long(reference + 12));
    }
    // Bytes 24 to 27 are the first group of single-byte fields and stay as they are; the groups at
    // 36 and 64 are skipped likewise. Between them lie two 4-byte values, then six, and the curves
    // run from 68 to the end.
    SwapWords(bigEndian, 28, 36);
    SwapWords(bigEndian, 40, 64);
    SwapWords(bigEndian, 68, bigEndian.size());
    AudioSourceLayout swapped;
    EXPECT_EQ(ReadBytes<SwappedStreamReadTransfer>(swapped, bigEndian), bytes.size());
    ExpectSameFields(swapped, written);
}

TEST_F(AudioSourceLayoutTests, TreeHasTheStoredNamesFlagsAndVersion)
{
    AudioSourceLayout source;
    const TypeTree tree = BuildTree(source);
    EXPECT_EQ(tree.Root().Node().m_Version, 4);
    // A reference takes 4 + 8 = 12 bytes. A curve holds an array of keys, so it has no fixed size
    // and its node says -1.
    const struct
    {
        const char* path;
        const char* type;
        int32_t size;
        uint32_t flags;
    } cases[] = {
        {"OutputAudioMixerGroup", "PPtr<AudioMixerGroup>", 12, 0},
        {"m_audioClip", "PPtr<AudioClip>", 12, 0},
        {"m_PlayOnAwake", "bool", 1, 0x800 | kMetaAlignBytes},
        {"Spatialize", "bool", 1, kMetaAlignBytes},
        {"rolloffMode", "int", 4, 0},
        {"BypassReverbZones", "bool", 1, kMetaAlignBytes},
        {"reverbZoneMixCustomCurve", "AnimationCurve", -1, 0},
        {"spreadCustomCurve.m_Curve.Array.data.inSlope", "float", 4, 1},
    };
    for (const auto& c : cases)
    {
        const TypeTreeIterator node = FindChildByPath(tree.Root(), c.path);
        ASSERT_FALSE(node.IsNull()) << c.path;
        EXPECT_STREQ(node.Type(), c.type) << c.path;
        EXPECT_EQ(node.Node().m_ByteSize, c.size) << c.path;
        EXPECT_EQ(node.Node().m_MetaFlag & ~uint32_t(kMetaAnyChildAligned), c.flags) << c.path;
    }
}

TEST_F(AudioSourceLayoutTests, CurrentAndVersion3DataReadEveryField)
{
    AudioSourceLayout written = Configured();
    TypeTree tree = BuildTree(written);
    const std::vector<uint8_t> bytes = WriteBytes(written);

    AudioSourceLayout current;
    ReadWithTree(current, tree, bytes);
    ExpectSameFields(current, written);
    EXPECT_EQ(current.m_OlderData, 0);

    // The root's version is the one thing that changes; the nodes and the bytes keep the current
    // layout.
    tree.Nodes()[0].m_Version = 3;
    AudioSourceLayout older;
    ReadWithTree(older, tree, bytes);
    ExpectSameFields(older, written);
    EXPECT_EQ(older.m_OlderData, 1);
    // Version 3 curve times are kept as stored, unlike those of version 2.
    EXPECT_EQ(older.m_RolloffCustomCurve.GetKey(0).time, 0.5f);
}

TEST_F(AudioSourceLayoutTests, Version2CurvesAreRescaledFromDistances)
{
    AudioSourceLayout written = Configured();
    // With a maximum distance of 500, time 250 becomes 250 / 500 = 0.5. Slopes are per unit of
    // time and scale the other way: 0.002 * 500 = 1 and -0.004 * 500 = -2. Key values stay.
    written.m_MaxDistance = 500.0f;
    Keyframe key(250.0f, 0.5f);
    key.inSlope = 0.002f;
    key.outSlope = -0.004f;
    // Assign takes a range, here of one key, and replaces the key that Configured added.
    for (AnimationCurve* curve : {&written.m_RolloffCustomCurve, &written.m_PanLevelCustomCurve,
             &written.m_SpreadCustomCurve, &written.m_ReverbZoneMixCustomCurve})
        curve->Assign(&key, &key + 1);
    TypeTree tree = BuildTree(written);
    tree.Nodes()[0].m_Version = 2;

    AudioSourceLayout read;
    ReadWithTree(read, tree, WriteBytes(written));
    EXPECT_EQ(read.m_OlderData, 1);
    for (const AnimationCurve* curve :
        {&read.m_RolloffCustomCurve, &read.m_PanLevelCustomCurve, &read.m_SpreadCustomCurve})
    {
        ASSERT_EQ(curve->GetKeyCount(), 1);
        EXPECT_FLOAT_EQ(curve->GetKey(0).time, 0.5f);
        EXPECT_FLOAT_EQ(curve->GetKey(0).value, 0.5f);
        EXPECT_FLOAT_EQ(curve->GetKey(0).inSlope, 1.0f);
        EXPECT_FLOAT_EQ(curve->GetKey(0).outSlope, -2.0f);
    }
    // The reverb zone curve is left out of the rescaling.
    EXPECT_EQ(read.m_ReverbZoneMixCustomCurve.GetKey(0).time, 250.0f);

    // A maximum distance of 0 leaves the stored times rather than making them infinite.
    written.m_MaxDistance = 0.0f;
    AudioSourceLayout zero;
    ReadWithTree(zero, tree, WriteBytes(written));
    EXPECT_EQ(zero.m_RolloffCustomCurve.GetKey(0).time, 250.0f);
}

TEST_F(AudioSourceLayoutTests, Version1DataEndsAfterLoopAndBecomesACustomRolloff)
{
    AudioSourceLayout::SetLegacyRolloffConversion(
        [](AudioSourceLayout&, float factor, float minVolume, float maxVolume) {
            // Counts the calls as well as keeping the arguments, so a second conversion would
            // show.
            s_LegacyCall = {factor, minVolume, maxVolume, s_LegacyCall.calls + 1};
        });
    s_LegacyCall = {};
    AudioSourceVersion1 stored;
    stored.clip.SetInstanceID(5);

    // Starts from a filled source so that fields absent from version 1 can be seen to keep their
    // values, while stored ones such as m_PlayOnAwake, false here, must change.
    AudioSourceLayout read = Configured();
    read.m_Mute = true;
    read.m_BypassEffects = true;
    ReadWithTree(read, BuildTree(stored), WriteBytes(stored));
    EXPECT_EQ(read.m_AudioClip.GetInstanceID(), 5);
    EXPECT_EQ(read.m_PlayOnAwake, true);
    EXPECT_EQ(read.m_Volume, 0.8f);
    EXPECT_EQ(read.m_Pitch, 1.5f);
    EXPECT_EQ(read.m_Loop, true);
    EXPECT_EQ(read.m_RolloffMode, AudioSourceLayout::kRolloffModeCustom);
    EXPECT_EQ(read.m_OlderData, 1);
    // Not stored in version 1: left as they were.
    EXPECT_EQ(read.m_OutputAudioMixerGroup.GetInstanceID(), 7);
    EXPECT_TRUE(read.m_Mute);
    EXPECT_TRUE(read.m_BypassEffects);
    EXPECT_EQ(read.m_SpreadCustomCurve.GetKeyCount(), 1);
    EXPECT_EQ(s_LegacyCall.calls, 1);
    EXPECT_EQ(s_LegacyCall.factor, 3.0f);
    EXPECT_EQ(s_LegacyCall.minVolume, 0.1f);
    EXPECT_EQ(s_LegacyCall.maxVolume, 0.9f);
}
