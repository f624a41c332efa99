/*
 * Checks the sampling of animation clips built from streamed cubic keys, dense sample rows and
 * constants. A test fills a clip through the fixture, creates the sampling memory and output, then
 * samples at chosen times. The memory carries the stream reader's position from one sample to the
 * next, so the order of the times is part of what is tested. Expected streamed values come mostly
 * from a slow search over the key tables that the streams are built from, dense ones from worked
 * numbers or the single-curve evaluation.
 */
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Coefficients of a cubic in the time since the key's frame: a multiplies the cube, and d is the
// value at the frame itself.
struct Key
{
    uint32_t curve;
    float a, b, c, d;
};
// A frame may key only some of the curves; a curve it leaves out goes on with its earlier key.
struct KeyFrame
{
    float time;
    std::vector<Key> keys;
};

// Lays out each frame as 32-bit words: the time's bits, the key count, then five words per key
// (curve, a, b, c, d). A frame of n keys thus takes 2 + 5n words. Tests that patch a stream
// compute their word positions from this layout.
std::vector<uint32_t> KeyStream(const std::vector<KeyFrame>& frames)
{
    std::vector<uint32_t> words;
    for (const KeyFrame& frame : frames)
    {
        words.push_back(std::bit_cast<uint32_t>(frame.time));
        words.push_back(uint32_t(frame.keys.size()));
        for (const Key& key : frame.keys)
        {
            for (uint32_t word : {key.curve, std::bit_cast<uint32_t>(key.a), std::bit_cast<uint32_t>(key.b),
                     std::bit_cast<uint32_t>(key.c), std::bit_cast<uint32_t>(key.d)})
                words.push_back(word);
        }
    }
    return words;
}

// The value a plain search gives: the cubic of the curve's last key at or before time.
float ReferenceValue(const std::vector<KeyFrame>& frames, uint32_t curve, float time)
{
    // A curve with no key yet evaluates to 0, as all its coefficients are 0.
    Key key {curve, 0, 0, 0, 0};
    float keyTime = 0.0f;
    for (const KeyFrame& frame : frames)
    {
        // Needs the frames in rising time order. A frame exactly at the time still counts.
        if (frame.time > time)
            break;
        for (const Key& k : frame.keys)
        {
            if (k.curve == curve)
            {
                key = k;
                keyTime = frame.time;
            }
        }
    }
    // Time counts from the key's own frame. Curve 4 of kFrames at 0.25 has u = 0.25 and gives 4 +
    // 0.25 * (0.5 + 0.25 * (-1 + 0.25 * 2)) = 4.09375.
    const float u = time - keyTime;
    return key.d + u * (key.c + u * (key.b + u * key.a));
}

// A clip whose key stream lives in a vector of exactly its size, so that a read past the stream
// is a read past the heap block.
struct ClipFixture
{
    // Stays declared ahead of clip, whose initialiser allocates from it.
    animrt::memory::ChainedAllocator blobs;
    TrackingAllocator allocator;
    Clip* clip = blob::NewRecord<Clip>(blobs);
    // The clip reads these words in place, so they must live as long as it is sampled, and a test
    // can change them under the reader.
    std::vector<uint32_t> stream;
    ClipMemory* memory = nullptr;
    ClipOutput* output = nullptr;

    void SetStream(std::vector<uint32_t> words, uint32_t curveCount)
    {
        stream = std::vector<uint32_t>(words.begin(), words.end()); // capacity = size
        clip->m_StreamedClip.data.Set(stream.empty() ? nullptr : stream.data(), uint32_t(stream.size()));
        clip->m_StreamedClip.curveCount = curveCount;
    }
    // Samples run frame by frame with one value per curve: for two curves, {0, 100, 1, 200} is the
    // row (0, 100) followed by the row (1, 200).
    void SetDense(int32_t frameCount, uint32_t curveCount, float rate, float begin, std::initializer_list<float> samples)
    {
        DenseClip& dense = clip->m_DenseClip;
        dense.m_FrameCount = frameCount;
        dense.m_CurveCount = curveCount;
        dense.m_SampleRate = rate;
        dense.m_BeginTime = begin;
        FillArray(dense.m_SampleArray, blobs, samples);
    }
    // Memory and output, made once the clip is complete.
    void Start()
    {
        // The curve count is taken here, so streamed, dense and constant data must be set before
        // this call.
        memory = CreateClipMemory(*clip, GetClipCurveCount(*clip), allocator);
        output = CreateClipOutput(*clip, allocator);
    }
    // Returns a copy, since the next sample writes into the same output. Samples share one memory,
    // so an earlier call affects where the reader starts.
    std::vector<float> Sample(float time)
    {
        EvaluateClip(*clip, time, *memory, *output);
        return std::vector<float>(output->m_Values, output->m_Values + GetClipCurveCount(*clip));
    }
    // Memory and output are released before the live count is checked, so a leak in either fails
    // the test that used the fixture.
    ~ClipFixture()
    {
        DestroyClipMemory(memory, allocator);
        DestroyClipOutput(output, allocator);
        EXPECT_EQ(allocator.LiveCount(), 0u);
    }
};

// Five curves (four at a time, then one), keyed in three frames and ended by a late frame.
const std::vector<KeyFrame> kFrames = {
    {0.0f, {{0, 1, 0, 0, 0}, {1, 0, 1, 0, 1}, {2, 0, 0, 1, 2}, {3, 0, 0, 0, 3}, {4, 2, -1, 0.5f, 4}}},
    {0.5f, {{1, 0, 0, -1, 5}, {4, 0, 0, 0, 9}}},
    {1.0f, {{0, 0, 0, 0, -1}, {2, 1, 1, 1, 1}}},
    {1e9f, {{0, 0, 0, 0, 0}}},
};

// The times only rise, and fall on frames, between them and past the last near one. The stream is
// 27 + 12 + 12 + 7 = 58 words, or 232 bytes, so the reader should end at byte 204.
TEST(ClipSampling, ForwardPlaybackMatchesAPlainSearchOfTheKeys)
{
    ClipFixture f;
    f.SetStream(KeyStream(kFrames), 5);
    f.Start();
    for (float time : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 3.5f})
    {
        const std::vector<float> values = f.Sample(time);
        for (uint32_t curve = 0; curve < 5; ++curve)
        {
            EXPECT_FLOAT_EQ(values[curve], ReferenceValue(kFrames, curve, time)) << time << " curve " << curve;
            // The single-curve form uses the memory that the full sample has just brought to this
            // time.
            EXPECT_FLOAT_EQ(EvaluateClipCurve(*f.clip, time, *f.memory, curve), values[curve]) << time << " curve " << curve;
        }
    }
    // Stopped in front of the late frame: its 8 + 20 bytes were never read.
    EXPECT_EQ(size_t(f.memory->m_ReadByteOffset), f.stream.size() * 4 - 28);
}

TEST(ClipSampling, GoingBackRestartsTheReaderAndTheSameTimeReadsNothing)
{
    ClipFixture f;
    f.SetStream(KeyStream(kFrames), 5);
    f.Start();
    f.Sample(0.5f);
    const std::vector<float> rewound = f.Sample(0.4f);
    // A fixture that has never been past 0.4 shows what a correct rewind must give. Without the
    // restart, curves 1 and 4 would still hold their keys from 0.5.
    ClipFixture fresh;
    fresh.SetStream(KeyStream(kFrames), 5);
    fresh.Start();
    EXPECT_EQ(rewound, fresh.Sample(0.4f));

    // Change the d of curve 1's key at 0.5 behind the reader's back: a second sample at 0.75 keeps
    // what was read, a rewind reads the stream again.
    const std::vector<float> before = f.Sample(0.75f);
    // Skips frame 0 (2 header words and 5 keys of 5 words) and the header of frame 1, which gives
    // word 29, the curve index of that frame's first key. Its d lies four words further on, at 33.
    const size_t keyAt = 2 + 5 * 5 + 2;
    ASSERT_EQ(f.stream[keyAt], 1u);
    f.stream[keyAt + 4] = std::bit_cast<uint32_t>(50.0f);
    EXPECT_EQ(f.Sample(0.75f), before);
    // Going back to 0 forces the restart; the next sample then reads the changed word. At 0.75 the
    // key is 0.25 old with slope -1, hence 50 - 0.25.
    f.Sample(0.0f);
    EXPECT_FLOAT_EQ(f.Sample(0.75f)[1], 50.0f - 0.25f);
}

TEST(ClipSampling, AStreamWithoutItsLastFrameHoldsItsLastKeys)
{
    const struct
    {
        const char* what;
        std::vector<uint32_t> words;
    } cases[] = {
        {"no final late frame", KeyStream({kFrames[0], kFrames[1], kFrames[2]})},
        // A final frame that announces three keys and holds one.
        {"a frame cut short", [] {
             std::vector<uint32_t> words = KeyStream({kFrames[0], kFrames[1], kFrames[2], {1.5f, {{3, 0, 0, 0, 7}}}});
             // The last frame is 7 words (time, count, one key), so its count sits 6 words from
             // the end. The count now asks for 15 key words where 5 remain.
             words[words.size() - 6] = 3;
             return words;
         }()},
        // Only half a frame header.
        {"a header cut short", [] {
             std::vector<uint32_t> words = KeyStream({kFrames[0], kFrames[1], kFrames[2]});
             words.push_back(std::bit_cast<uint32_t>(1.5f));
             return words;
         }()},
    };
    for (const auto& c : cases)
    {
        ClipFixture f;
        f.SetStream(c.words, 5);
        f.Start();
        // The first time runs into the end of the stream, the second samples again from there. In
        // the cut frame, curve 3's key of 7 must not be applied: the reference table lacks that
        // frame and expects 3.
        for (float time : {2.0f, 5.0f})
        {
            const std::vector<float> values = f.Sample(time);
            for (uint32_t curve = 0; curve < 5; ++curve)
                EXPECT_FLOAT_EQ(values[curve], ReferenceValue(kFrames, curve, time)) << c.what << " curve " << curve;
        }
        // A stream that merely ends early still passes the load check.
        EXPECT_TRUE(CheckClipCurves(*f.clip)) << c.what;
    }
}

TEST(ClipSampling, DenseCurvesInterpolateFramesAndHoldTheirEnds)
{
    // Two curves, three frames at 10 per second from time 1.
    ClipFixture f;
    f.SetDense(3, 2, 10.0f, 1.0f, {0, 100, 1, 200, 3, 400});
    f.Start();
    // The position is (time - 1) * 10. At 1.15 it is 1.5, halfway from the row (1, 200) to (3,
    // 400), which gives (2, 300). Times before 1 hold the first row and times past 1.2 the last;
    // the huge ones put the position far outside the range of a 32-bit index.
    const struct
    {
        float time;
        float first;
        float second;
    } cases[] = {{1.0f, 0, 100}, {1.05f, 0.5f, 150}, {1.15f, 2, 300}, {1.2f, 3, 400}, {9.0f, 3, 400}, {1e10f, 3, 400},
        {0.99f, 0, 100}, {0.5f, 0, 100}, {-1e10f, 0, 100}};
    for (const auto& c : cases)
    {
        const std::vector<float> values = f.Sample(c.time);
        EXPECT_NEAR(values[0], c.first, 1e-4f) << c.time;
        EXPECT_NEAR(values[1], c.second, 1e-2f) << c.time;
    }
    // Far past the end the next frame's index wraps and counts as frame 0; the fraction is 0.
    const DenseClipFrames far = SampleDenseClipFrames(f.clip->m_DenseClip, 1e10f);
    EXPECT_EQ(far.frame0, 2);
    EXPECT_EQ(far.frame1, 0);
    EXPECT_EQ(far.fraction, 0.0f);
}

TEST(ClipSampling, DenseRowsOfEveryWidthMatchTheSingleCurveForm)
{
    // Widths about the eight- and four-curve steps the two rows are interpolated in.
    for (uint32_t count : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 12u, 13u, 16u, 19u, 50u})
    {
        ClipFixture f;
        DenseClip& dense = f.clip->m_DenseClip;
        float* samples = blob::NewElements<float>(f.blobs, 3 * count);
        // The uneven pattern makes a value taken from a wrong column or row likely to show. Sample
        // 5, for example, is 25 % 17 - 1.25 = 6.75.
        for (uint32_t i = 0; i < 3 * count; ++i)
            samples[i] = float(i * i % 17) - 0.25f * float(i);
        dense.m_SampleArray.Set(samples, 3 * count);
        dense.m_FrameCount = 3;
        dense.m_CurveCount = count;
        dense.m_SampleRate = 10.0f;
        f.Start();
        for (float time : {0.0f, 0.03f, 0.15f, 0.2f, 0.5f})
        {
            const std::vector<float> values = f.Sample(time);
            // Compared exactly, with no tolerance: the row steps and the single-curve form must
            // round alike.
            for (uint32_t curve = 0; curve < count; ++curve)
                EXPECT_EQ(values[curve], EvaluateClipCurve(*f.clip, time, *f.memory, curve))
                    << count << " curves at " << time << ", curve " << curve;
        }
    }
}

TEST(ClipSampling, WholeAndFractionAreModfsToTheBit)
{
    // Both parts carry the value's sign, a zero part too; the interpolation's sum and the clip
    // time keep it. At 1 sample per second from time 0 the dense position is the time.
    DenseClip dense;
    dense.m_FrameCount = 4;
    dense.m_SampleRate = 1.0f;
    const float inf = std::numeric_limits<float>::infinity();
    // From 8388608 (2 to the 23rd) upwards a float has no fraction bits, so the values on either
    // side of it test that limit. 3e9 does not fit a signed 32-bit integer, and an infinity has a
    // zero fraction with its own sign.
    for (float x : {0.0f, -0.0f, 0.25f, 2.75f, 3.0f, -3.0f, -0.5f, -2.25f, 8388607.5f, -8388607.5f, 8388608.0f,
             -8388608.0f, 3e9f, -3e9f, inf, -inf, std::numeric_limits<float>::denorm_min()})
    {
        float expectedWhole = 0.0f;
        const float expected = std::modf(x, &expectedWhole);
        float whole = 0.0f;
        // Bits are compared because 0.0f == -0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(SplitWhole(x, whole)), std::bit_cast<uint32_t>(expected)) << x;
        EXPECT_EQ(std::bit_cast<uint32_t>(whole), std::bit_cast<uint32_t>(expectedWhole)) << x;
        EXPECT_EQ(std::bit_cast<uint32_t>(SampleDenseClipFrames(dense, x).fraction), std::bit_cast<uint32_t>(expected))
            << x;
    }
    float whole = 0.0f;
    // NaN is tested apart from the loop, as only its being NaN matters here, not its bits.
    EXPECT_TRUE(std::isnan(SplitWhole(std::numeric_limits<float>::quiet_NaN(), whole)));
    EXPECT_TRUE(std::isnan(whole));
}

TEST(ClipSampling, ADenseClipOfOneFrameGivesThatFrameAlways)
{
    ClipFixture f;
    f.SetDense(1, 1, 30.0f, 0.0f, {7});
    f.Start();
    // At 30 per second, 0.02 is position 0.6, which would lie between frame 0 and a frame that
    // does not exist.
    for (float time : {-3.0f, 0.0f, 0.02f, 0.5f, 1e9f})
        EXPECT_EQ(f.Sample(time)[0], 7.0f) << time;
}

TEST(ClipSampling, WithoutStreamedCurvesDenseValuesComeFirstThenConstants)
{
    ClipFixture f;
    f.SetDense(2, 2, 1.0f, 0.0f, {1, 2, 3, 4});
    FillArray(f.clip->m_ConstantClip.data, f.blobs, {8.0f, 9.0f});
    f.Start();
    EXPECT_EQ(f.memory->m_Caches, nullptr);
    EXPECT_EQ(f.memory->m_ConstantCount, 2u);
    // Halfway between the rows (1, 2) and (3, 4) is (2, 3); the two constants follow at indices 2
    // and 3.
    EXPECT_EQ(f.Sample(0.5f), (std::vector<float> {2, 3, 8, 9}));
    EXPECT_EQ(EvaluateClipCurve(*f.clip, 0.5f, *f.memory, 3), 9.0f);

    // All three kinds: streamed, then dense, then constants.
    ClipFixture all;
    // The only streamed curve has slope 1 from 0, so its value equals the time. The frame at 100
    // ends the stream.
    all.SetStream(KeyStream({{0.0f, {{0, 0, 0, 1, 0}}}, {100.0f, {{0, 0, 0, 0, 0}}}}), 1);
    all.SetDense(2, 1, 1.0f, 0.0f, {10, 20});
    FillArray(all.clip->m_ConstantClip.data, all.blobs, {5.0f});
    all.Start();
    EXPECT_EQ(all.Sample(0.5f), (std::vector<float> {0.5f, 15, 5}));
}

// Two dense curves need frameCount * 2 samples: 2 frames fit the 4 given, 3 frames would need 6.
// The clips are checked but never sampled, so Start is not called.
TEST(ClipSampling, TheLoadCheckRefusesKeysOfCurvesTheClipDoesNotHave)
{
    const struct
    {
        const char* what;
        uint32_t streamedCount;
        int32_t frameCount;
        uint32_t sampleCount;
        bool good;
    } cases[] = {
        {"well formed", 5, 2, 4, true},
        {"a key of curve 4 in a clip of 4 streamed curves", 4, 2, 4, false},
        {"dense samples short of the frames", 5, 3, 4, false},
        {"dense curves without frames", 5, 0, 4, false},
    };
    for (const auto& c : cases)
    {
        TransferLogCapture log;
        ClipFixture f;
        f.SetStream(KeyStream(kFrames), c.streamedCount);
        f.clip->m_DenseClip.m_FrameCount = c.frameCount;
        f.clip->m_DenseClip.m_CurveCount = 2;
        f.clip->m_DenseClip.m_SampleArray.Set(blob::NewElements<float>(f.blobs, c.sampleCount), c.sampleCount);
        EXPECT_EQ(CheckClipCurves(*f.clip), c.good) << c.what;
        // A refused clip logs exactly one message and a good one logs none.
        EXPECT_EQ(log.Count(), c.good ? 0u : 1u) << c.what;
    }
}
} // namespace
