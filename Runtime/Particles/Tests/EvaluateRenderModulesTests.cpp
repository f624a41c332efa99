/*
 * Runs EvaluateRenderModules over a small particle system and compares the packed colours, sizes
 * and sheet positions it writes for drawing. The fixture appends the particles, then acquires a
 * render share. Each test edits module settings on the live system and evaluates through that same
 * share, so later edits show up without acquiring it again. The last test needs no system: it
 * calls CheckConsistency on separate modules and checks how out-of-range settings are repaired.
 */
#include "Runtime/Particles/EvaluateRenderModules.h"
#include "Runtime/Particles/Modules/ColorBySpeedModule.h"
#include "Runtime/Particles/Modules/ColorModule.h"
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/ParticleColor32.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/ParticleTemplate.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Three particles of ages 0, 50 and 100 percent with speeds 0, 1 and 3.
class EvaluateRenderModulesTests : public testing::Test
{
protected:
    // Age is the used part of startLifetime: with 2 seconds in total, 2, 1 and 0 seconds remaining
    // give 0, 50 and 100 percent. The particles are appended before the share is acquired, so the
    // share is taken from a filled system.
    void SetUp() override
    {
        m_System = &NewParticleSystem();
        const float remaining[] = {2.0f, 1.0f, 0.0f};
        const float speeds[] = {0.0f, 1.0f, 3.0f};
        for (int i = 0; i < 3; ++i)
        {
            ParticleTemplate particle;
            particle.startLifetime = 2.0f;
            particle.lifetime = remaining[i];
            particle.velocity = Vector3f(speeds[i], 0.0f, 0.0f);
            particle.size = 2.0f;
            particle.color = ColorRGBA32(200, 100, 50, 255);
            particle.randomSeed = uint32_t(1000 + i * 77);
            m_System->GetParticles().Append(&particle, 1, Vector3f());
        }
        m_Share = m_System->AcquireRenderShare();
    }
    void TearDown() override
    {
        // The share came from the system, so it is given back while the system still exists.
        ReleaseParticleRenderShare(m_Share);
        DestroyObjectNow(m_System);
    }
    // Evaluates rows first to end, excluding end. The output arrays are sized to that window, so
    // row first lands at index 0, not at index first.
    void Evaluate(size_t first = 0, size_t end = 3)
    {
        colors.assign(end - first, 0);
        // The size and frame arrays start at -1, a value none of the tests expect, so a row that
        // was not written is noticed.
        sizes.assign(end - first, -1.0f);
        frames.assign(end - first, -1.0f);
        EvaluateRenderModules(m_Share, first, end, colors.data(), sizes.data(), frames.data());
    }

    ParticleSystem* m_System = nullptr;
    ParticleRenderShare m_Share;
    std::vector<uint32_t> colors;
    std::vector<float> sizes;
    std::vector<float> frames;
};
} // namespace

TEST_F(EvaluateRenderModulesTests, DisabledModulesAreSkippedAndTheFramesZeroed)
{
    // Every module configured to change something, none enabled.
    m_System->GetColorModule().gradient.maxColor = ColorRGBA32(0, 0, 0, 0);
    m_System->GetColorBySpeedModule().gradient.maxColor = ColorRGBA32(0, 0, 0, 0);
    m_System->GetSizeModule().curve.scalar = 0.5f;
    m_System->GetSizeBySpeedModule().curve.scalar = 0.25f;
    m_System->GetUVModule().frameOverTime.scalar = 0.5f;
    Evaluate();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(colors[i], PackColor32(ColorRGBA32(200, 100, 50, 255))) << i;
        EXPECT_EQ(sizes[i], 2.0f) << i;
        // With the sheet module off, the frame must still be written as 0, replacing the -1 that
        // Evaluate put there.
        EXPECT_EQ(frames[i], 0.0f) << i;
    }

    // Each one enabled applies in its turn.
    m_System->GetSizeModule().enabled = true;
    Evaluate();
    // The particle's size 2 times the curve constant 0.5.
    EXPECT_EQ(sizes[1], 1.0f);
    m_System->GetSizeBySpeedModule().enabled = true;
    m_System->GetUVModule().enabled = true;
    m_System->GetColorModule().enabled = true;
    Evaluate();
    // The two size modules multiply: 2 * 0.5 * 0.25 = 0.25.
    EXPECT_EQ(sizes[1], 0.25f);
    EXPECT_EQ(frames[1], 0.5f);
    EXPECT_EQ(colors[1], 0u);
}

TEST_F(EvaluateRenderModulesTests, TintsMultiplyInOrderAndSizesNeverGoNegative)
{
    ColorModule& color = m_System->GetColorModule();
    color.enabled = true;
    color.gradient.minMaxState = kMinMaxGradientOneGradient;
    // The gradient runs from red at age 0 to blue at the end of life. Multiplied into (200, 100,
    // 50), red keeps only the 200 and blue only the 50.
    color.gradient.maxGradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    color.gradient.maxGradient.m_Keys[1] = ColorRGBA32(0, 0, 255, 255);
    ColorBySpeedModule& bySpeed = m_System->GetColorBySpeedModule();
    bySpeed.enabled = true;
    // White with alpha 127 leaves the colour channels alone and brings alpha from 255 to 127, so
    // the result shows that both tints were applied.
    bySpeed.gradient.maxColor = ColorRGBA32(255, 255, 255, 127);
    SizeModule& size = m_System->GetSizeModule();
    size.enabled = true;
    size.curve.minMaxState = kMinMaxCurveCurve;
    // The curve falls from 1 to -1 and crosses 0 at half life. The sizes would be 2, 0 and -2
    // without the lower limit.
    const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, -1.0f)};
    size.curve.maxCurve.Assign(keys, keys + 2);
    // Assigning keys to the inner curve does not refresh the fast form derived from it, so the
    // form and its flag are rebuilt before evaluating.
    size.curve.isOptimized = size.curve.BuildOptimized();

    Evaluate();
    // The newest particle takes the gradient's start, the oldest its end, then the half alpha.
    EXPECT_EQ(UnpackColor32(colors[0]), ColorRGBA32(200, 0, 0, 127));
    EXPECT_EQ(UnpackColor32(colors[2]), ColorRGBA32(0, 0, 50, 127));
    EXPECT_EQ(sizes[0], 2.0f);
    EXPECT_EQ(sizes[1], 0.0f);
    EXPECT_EQ(sizes[2], 0.0f) << "a negative curve value draws size 0";

    // A window of rows writes from the start of the job's arrays.
    Evaluate(2, 3);
    EXPECT_EQ(UnpackColor32(colors[0]), ColorRGBA32(0, 0, 50, 127));
}

TEST_F(EvaluateRenderModulesTests, SheetPositionsPerAnimationType)
{
    UVModule& uv = m_System->GetUVModule();
    uv.enabled = true;
    // Constant 1 with one cycle wraps to the first frame.
    Evaluate();
    for (float frame : frames)
        EXPECT_EQ(frame, 0.0f);

    uv.animationType = UVModule::SingleRow;
    uv.tilesX = 2;
    uv.tilesY = 4;
    // With four rows, row 2 covers 0.5 to 0.75 of the sheet. A frame position of 0.5 lies half way
    // along it: 0.5 + 0.5 * 0.25 = 0.625.
    uv.rowIndex = 2;
    // Turns off the per-particle row choice, so rowIndex decides the row for all three particles.
    uv.randomRow = false;
    uv.frameOverTime.scalar = 0.5f;
    Evaluate();
    for (float frame : frames)
    {
        EXPECT_GE(frame, 0.5f);
        EXPECT_LE(frame, 0.75f);
    }
    EXPECT_FLOAT_EQ(frames[0], 0.625f);
}

// The colour module is enabled with its default gradient first, then with a fixed colour of zero
// in every channel, alpha included.
TEST_F(EvaluateRenderModulesTests, FixedTintsAndTheEndOfTheGradient)
{
    ColorModule& color = m_System->GetColorModule();
    color.enabled = true;
    Evaluate();
    EXPECT_EQ(UnpackColor32(colors[1]), ColorRGBA32(200, 100, 50, 255)) << "white changes nothing";
    color.gradient.maxColor = ColorRGBA32(0, 0, 0, 0);
    Evaluate();
    EXPECT_EQ(colors[1], 0u) << "black clears every channel";
}

// A particle whose random row value is exactly 1.0 would start a row past the sheet's last one.
TEST_F(EvaluateRenderModulesTests, ARandomRowOfValueOneStaysOnTheSheet)
{
    UVModule& uv = m_System->GetUVModule();
    uv.enabled = true;
    uv.animationType = UVModule::SingleRow;
    uv.tilesX = 2;
    uv.tilesY = 4;
    uv.randomRow = true;
    uv.frameOverTime.scalar = 0.5f;
    // Chosen so that its row fraction is 1.0.
    m_System->GetParticles().randomSeed[0] = 1361301319u;
    Evaluate();
    // The last of four rows starts at 0.75, and half of its 0.25 gives 0.875. A row index of 4
    // would have given 1.125, beyond the sheet.
    EXPECT_FLOAT_EQ(frames[0], 0.875f) << "half way through the last row";
    // The other two particles keep their seeds from SetUp, so their rows are checked only for
    // staying within the sheet.
    for (float frame : frames)
    {
        EXPECT_GE(frame, 0.0f);
        EXPECT_LE(frame, 1.0f);
    }
}

TEST(RenderModuleConsistencyTests, StoredRangesAndTileCountsAreRepaired)
{
    // One stored range and what each of the three modules makes of it. An empty or reversed range
    // is widened to 0.001, but from different ends: the colour and size modules keep the end and
    // lower the start, while the rotation module keeps the start and raises the end.
    struct RangeCase
    {
        Vector2f stored;
        Vector2f colorBySpeed;
        Vector2f sizeBySpeed;
        Vector2f rotationBySpeed;
    };
    // For example, {2, 1} becomes {0.999, 1} for colour and size but {2, 2.001} for rotation. The
    // valid range {0, 1} passes through unchanged.
    const RangeCase ranges[] = {
        {{5.0f, 5.0f}, {4.999f, 5.0f}, {4.999f, 5.0f}, {5.0f, 5.001f}},
        {{0.5f, 0.5f}, {0.499f, 0.5f}, {0.499f, 0.5f}, {0.5f, 0.501f}},
        {{2.0f, 1.0f}, {0.999f, 1.0f}, {0.999f, 1.0f}, {2.0f, 2.001f}},
        {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}},
    };
    for (const RangeCase& c : ranges)
    {
        ColorBySpeedModule color;
        SizeBySpeedModule size;
        RotationBySpeedModule rotation;
        color.range = size.range = rotation.range = c.stored;
        color.CheckConsistency();
        size.CheckConsistency();
        rotation.CheckConsistency();
        EXPECT_FLOAT_EQ(color.range.x, c.colorBySpeed.x) << c.stored.x << " " << c.stored.y;
        EXPECT_FLOAT_EQ(color.range.y, c.colorBySpeed.y);
        EXPECT_FLOAT_EQ(size.range.x, c.sizeBySpeed.x);
        EXPECT_FLOAT_EQ(size.range.y, c.sizeBySpeed.y);
        EXPECT_FLOAT_EQ(rotation.range.x, c.rotationBySpeed.x);
        EXPECT_FLOAT_EQ(rotation.range.y, c.rotationBySpeed.y);
    }

    // Stored sheet settings followed by their repaired values.
    struct SheetCase
    {
        int32_t tilesX, tilesY, rowIndex, animationType;
        float cycles;
        int32_t expectedX, expectedY, expectedRow, expectedType;
        float expectedCycles;
    };
    // Tile counts are at least 1, and the row is limited to 0..tilesY - 1, so row 5 of 4 becomes
    // 3. Animation types outside 0..1 move to the nearer end. Cycles drop their fraction and are
    // at least 1: 2.7 becomes 2, while 0.5 and -4 both become 1.
    const SheetCase sheets[] = {
        {0, -3, 0, 0, 1.0f, 1, 1, 0, 0, 1.0f},
        {3, 4, 5, 1, 2.7f, 3, 4, 3, 1, 2.0f},
        {2, 2, -1, 7, 0.5f, 2, 2, 0, 1, 1.0f},
        {1, 1, 0, -2, -4.0f, 1, 1, 0, 0, 1.0f},
    };
    for (const SheetCase& c : sheets)
    {
        UVModule uv;
        uv.tilesX = c.tilesX;
        uv.tilesY = c.tilesY;
        uv.rowIndex = c.rowIndex;
        uv.animationType = c.animationType;
        uv.cycles = c.cycles;
        // Above the allowed maximum in every case, so each one also checks that the constant is
        // brought down to 1.
        uv.frameOverTime.scalar = 3.0f;
        uv.CheckConsistency();
        EXPECT_EQ(uv.tilesX, c.expectedX) << c.tilesX;
        EXPECT_EQ(uv.tilesY, c.expectedY) << c.tilesY;
        EXPECT_EQ(uv.rowIndex, c.expectedRow) << c.rowIndex;
        EXPECT_EQ(uv.animationType, c.expectedType) << c.animationType;
        EXPECT_EQ(uv.cycles, c.expectedCycles) << c.cycles;
        EXPECT_EQ(uv.frameOverTime.scalar, 1.0f);
    }
}
