/*
 * Checks how distance, curves and rolloff settings turn into gain, reverb level and stored limits.
 * Some tests ask the source for a gain or build a curve directly; the others place a source, play
 * it and read the result from the mix or the channel. Those need a Frame() after each change,
 * because positions and curves reach the channel during the audio update.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/Channel.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cmath>
#include <limits>

namespace
{
class AudioSpatialTest : public AudioSceneFixture
{
protected:
    // A curve with a single key has the same value everywhere, so the setting no longer depends on
    // distance.
    static void SetSingleKey(AnimationCurve& curve, float value)
    {
        const AnimationCurve::KeyframeType key(0.0f, value);
        curve.Assign(&key, &key + 1);
    }

    // A pan level of 1 makes the source fully 3D; at 0 the distance would not change its gain.
    // Looping keeps the clip from running out during a test.
    AudioSource& PlaceSource(const Vector3f& position)
    {
        AudioSource& source = MakeSource(&MakeClip());
        source.GetGameObject().GetTransform()->SetLocalPosition(position);
        source.SetLoop(true);
        SetSingleKey(source.GetPanLevelCurve(), 1.0f);
        return source;
    }

    // Needs a started main channel. The properties begin as zeros, so a call that fills in nothing
    // returns 0, which no case below expects.
    static int RoomOf(const AudioSource& source)
    {
        AudioKit::ReverbChannelProperties properties {};
        source.GetMainChannel()->GetKitChannel()->getReverbProperties(&properties);
        return properties.room;
    }
};

TEST_F(AudioSpatialTest, RolloffGainFollowsTheModeTheDistancesAndTheManagersScale)
{
    AudioSource& source = MakeSource(nullptr);
    AudioSourceLayout& data = source.GetLayout();
    struct Case
    {
        int mode;
        float minDistance;
        float maxDistance;
        float scale;
        float distance;
        float gain;
    };
    // Mode 0 gives 1 / (1 + scale x (distance - 1)) beyond a minimum distance of 1: at distance 2,
    // scale 1 gives 1/2 and scale 2 gives 1/3. Mode 1 falls in a straight line, (11 - 6) / (11 -
    // 1) = 0.5, and stays at 0 past the maximum. Equal distances in mode 1, a maximum of 0 in mode
    // 2 and the unknown mode 7 all give full gain instead of dividing by zero or going silent.
    const Case cases[] = {
        {0, 1.0f, 500.0f, 1.0f, 0.5f, 1.0f},
        {0, 1.0f, 500.0f, 1.0f, 1.0f, 1.0f},
        {0, 1.0f, 500.0f, 1.0f, 2.0f, 0.5f},
        {0, 1.0f, 500.0f, 1.0f, 100.0f, 0.01f},
        {0, 1.0f, 500.0f, 2.0f, 2.0f, 1.0f / 3.0f},
        {1, 1.0f, 11.0f, 1.0f, 6.0f, 0.5f},
        {1, 1.0f, 11.0f, 1.0f, 12.0f, 0.0f},
        {1, 5.0f, 5.0f, 1.0f, 3.0f, 1.0f},
        {1, 5.0f, 5.0f, 1.0f, 8.0f, 1.0f},
        {2, 1.0f, 0.0f, 1.0f, 3.0f, 1.0f},
        {7, 1.0f, 500.0f, 1.0f, 50.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // Written straight into the layout, because SetMaxDistance() would raise a maximum of 0 to
        // the minimum and the case would never be reached.
        data.m_RolloffMode = c.mode;
        data.m_MinDistance = c.minDistance;
        data.m_MaxDistance = c.maxDistance;
        m_Manager->SetRolloffScale(c.scale);
        EXPECT_FLOAT_EQ(c.gain, source.GetRolloffGain(c.distance))
            << "mode " << c.mode << " min " << c.minDistance << " max " << c.maxDistance << " scale " << c.scale
            << " at " << c.distance;
    }
    m_Manager->SetRolloffScale(1.0f);
}

TEST_F(AudioSpatialTest, FullyThreeDSourceTwoUnitsAwayIsHeardAtHalfTheAmplitude)
{
    AudioListener& listener = AddComponent<AudioListener>(MakeGameObject("Ear"));
    (void)listener;
    AudioSource& near = PlaceSource(Vector3f(0.0f, 0.0f, 0.0f));
    near.Play();
    Frame();
    const float full = Mix(64)[100];
    // Silences the reference source, so the next mix holds the far source alone.
    near.Stop(true);

    AudioSource& far = PlaceSource(Vector3f(0.0f, 2.0f, 0.0f));
    far.Play();
    Frame();
    const std::vector<float> mixed = Mix(64);
    EXPECT_FLOAT_EQ(kBankValue, full);
    EXPECT_FLOAT_EQ(full * 0.5f, mixed[100]);
    EXPECT_FLOAT_EQ(full * 0.5f, mixed[101]) << "both output channels";

    // Moved: the next audio update passes the new distance.
    far.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 4.0f));
    Frame();
    EXPECT_FLOAT_EQ(full * 0.25f, Mix(64)[100]);
}

TEST_F(AudioSpatialTest, PositionThatIsNotANumberPutsNoNumberlessSampleIntoTheMix)
{
    AddComponent<AudioListener>(MakeGameObject("Ear"));
    AudioSource& lost = PlaceSource(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    lost.Play();
    Frame();
    // NaN survives addition, so a single bad gain would spoil the whole mix and not just this
    // source.
    for (float sample : Mix(256))
        ASSERT_FALSE(std::isnan(sample));
}

TEST_F(AudioSpatialTest, ReverbRoomFollowsTheMixCurveTruncatedAndClamped)
{
    AudioSource& source = PlaceSource(Vector3f(0.0f, 0.0f, 0.0f));
    struct Case
    {
        float mix;
        bool bypass;
        int room;
    };
    // 2000 x log10(0.5) is -602.06, which is cut towards zero to -602, not rounded down to -603. A
    // mix of 0, whose logarithm has no finite value, gives the floor of -10000, and 1.5 is held at
    // 1000. Bypassing gives the floor whatever the curve says.
    for (const Case& c : {Case {0.5f, false, -602}, Case {1.1f, false, 1000}, Case {1.5f, false, 1000},
             Case {0.0f, false, -10000}, Case {0.5f, true, -10000}})
    {
        SetSingleKey(source.GetReverbZoneMixCurve(), c.mix);
        source.SetBypassReverbZones(c.bypass);
        source.Play();
        Frame();
        EXPECT_EQ(c.room, RoomOf(source)) << "mix " << c.mix << (c.bypass ? " bypassed" : "");
    }
}

TEST_F(AudioSpatialTest, MaxDistanceBelowTheMinimumStoresTheMinimum)
{
    AudioSource& source = MakeSource(nullptr);
    source.SetMinDistance(4.0f);
    // The minimum of 4 is already stored, so the smaller maximum is raised to it. A negative
    // minimum becomes 0 below.
    source.SetMaxDistance(2.0f);
    EXPECT_EQ(4.0f, source.GetMaxDistance());
    source.SetMinDistance(-1.0f);
    EXPECT_EQ(0.0f, source.GetMinDistance());
}

TEST_F(AudioSpatialTest, PanLevelCurveIsReadAtTheNormalizedDistance)
{
    AddComponent<AudioListener>(MakeGameObject("Ear"));
    AudioSource& source = PlaceSource(Vector3f(25.0f, 0.0f, 0.0f));
    source.GetLayout().m_MaxDistance = 100.0f;
    AnimationCurve::KeyframeType keys[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    // With slopes of 1 the curve is a straight line that returns its own time, so 25 / 100 reads
    // as 0.25. Slopes of 0 would bend it to about 0.156 there.
    keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = 1.0f;
    source.GetPanLevelCurve().Assign(keys, keys + 2);
    source.GetLayout().m_RolloffMode = AudioSource::kRolloffLinear;
    source.GetLayout().m_MinDistance = 0.0f;
    source.Play();
    Frame();
    // Linear gain at 25 of 100 is 0.75; a 3D level of 0.25 blends it to 1 + 0.25 x (0.75 - 1).
    EXPECT_NEAR(kBankValue * 0.9375f, Mix(64)[100], 1e-6f);
}

TEST_F(AudioSpatialTest, LegacyRolloffCurveIsBuiltFromTheFactorAndTheVolumeRange)
{
    AudioSourceLayout data;
    data.m_Volume = 1.0f;
    data.m_MaxDistance = 1.0f;
    AudioSource::BuildLegacyRolloffCurve(data, 0.5f, 0.0f, 4.0f);
    // g(e) = 1 / ((e - 1) x 0.5 + 1): keys at 0, 0.1, 0.2, 0.4, 0.8 and the maximum distance 1.
    const AnimationCurve& curve = data.m_RolloffCustomCurve;
    ASSERT_EQ(6, curve.GetKeyCount());
    // At 0 the formula gives 1 / (1 - 0.5) = 2, which is above 1 but inside the range of 0 to 4
    // and so is not clamped.
    EXPECT_FLOAT_EQ(2.0f, curve.GetKey(0).value);
    EXPECT_FLOAT_EQ(0.1f, curve.GetKey(1).time);
    EXPECT_FLOAT_EQ(1.0f / 0.55f, curve.GetKey(1).value);
    // The slope is a difference taken 0.01 backwards from the key: g(0.1) is 1 / 0.55 and g(0.09)
    // is 1 / 0.545.
    EXPECT_FLOAT_EQ((1.0f / 0.55f - 1.0f / 0.545f) / 0.01f, curve.GetKey(1).inSlope);
    EXPECT_FLOAT_EQ(0.8f, curve.GetKey(4).time);
    // Doubling 0.8 again would give 1.6, past the maximum distance, so the last key sits at the
    // maximum itself.
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(5).time);
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(5).value);
}
} // namespace
