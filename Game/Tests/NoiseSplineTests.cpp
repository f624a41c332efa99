#include "Game/Play/Procedural/Bezier.h"
#include "Game/Play/Procedural/BezierCurve.h"
#include "Game/Play/Procedural/BezierSpline.h"
#include "Game/Play/Procedural/FractalNoise.h"
#include "Game/Play/Procedural/PerlinNoise.h"
#include "Game/Play/Procedural/SplineWalker.h"
#include "Game/Tests/GameTestSupport.h"
#include "Game/Tests/ReferenceNoise.h"
#include "Runtime/CoreServices/Jobs/GlobalRandom.h"
#include "ScriptApi/Core/Transform.h"

#include <cmath>
#include <vector>

namespace NoiseSplineCases
{
using Game::BezierSpline;
using Game::FractalNoise;
using Game::PerlinNoise;
using RadirEngine::Vector3;

class NoiseAndSplines : public GameTests::GameTest
{
protected:
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
    static void LoadReference(PerlinNoise* noise)
    {
        ReferenceNoiseLoad(noise->permutation->Data(), &noise->gradients2->Data()[0].x);
    }
};

TEST_F(NoiseAndSplines, GradientNoiseMatchesThePublishedCodeOnTheSameTables)
{
    auto* noise = managed::New<PerlinNoise>();
    ASSERT_EQ(noise->permutation->GetLength(), 514u);
    ASSERT_EQ(noise->gradients3->GetLength(), 514u);
    for (uint32_t i = 0; i < 514; ++i)
    {
        const RadirEngine::Vector2 g2 = (*noise->gradients2)[i];
        const Vector3 g3 = (*noise->gradients3)[i];
        EXPECT_NEAR(std::sqrt(g2.x * g2.x + g2.y * g2.y), 1.0f, 1e-6f) << i;
        EXPECT_NEAR(Vector3::LengthOf(g3), 1.0f, 1e-6f) << i;
        if (i >= 256)
        {
            EXPECT_EQ((*noise->permutation)[i], (*noise->permutation)[i - 256]) << i;
        }
    }

    LoadReference(noise);
    float largest = 0.0f;
    for (float x = -37.3f; x < 41.0f; x += 0.731f)
    {
        for (float y = -29.1f; y < 33.0f; y += 0.613f)
        {
            const float value = noise->Noise2(x, y);
            ASSERT_NEAR(value, ReferenceNoise2(x, y), 1e-6f) << x << ", " << y;
            largest = std::max(largest, std::fabs(value));
        }
    }
    EXPECT_GT(largest, 0.1f) << "not flat";

    // Zero on the lattice in every dimension; one period is 256 along each axis.
    for (const float at : {-7.0f, 0.0f, 3.0f, 255.0f, 1000.0f})
    {
        EXPECT_EQ(noise->Noise1(at), 0.0f) << at;
        EXPECT_EQ(noise->Noise2(at, at + 5.0f), 0.0f) << at;
        EXPECT_EQ(noise->Noise3(at, 2.0f, at - 1.0f), 0.0f) << at;
    }
    for (const float x : {0.37f, 5.5f, 17.81f})
    {
        EXPECT_NEAR(noise->Noise2(x, 2.25f), noise->Noise2(x + 256.0f, 2.25f), 1e-4f) << x;
        EXPECT_NEAR(noise->Noise2(x, 2.25f), noise->Noise2(x, 2.25f + 256.0f), 1e-4f) << x;
        EXPECT_NEAR(noise->Noise3(x, 1.5f, 0.5f), noise->Noise3(x, 1.5f, 256.5f), 1e-4f) << x;
    }

    // Each instance draws tables of its own, from the engine's random numbers: the same start
    // of those (the player's --seed) gives the same tables.
    auto* other = managed::New<PerlinNoise>();
    EXPECT_NE(noise->Noise2(0.5f, 0.5f), other->Noise2(0.5f, 0.5f));
    GetGlobalRandom() = SeedGlobalRandom(7);
    auto* first = managed::New<PerlinNoise>();
    GetGlobalRandom() = SeedGlobalRandom(7);
    auto* again = managed::New<PerlinNoise>();
    for (float x : {0.3f, 1.7f, 5.1f})
        EXPECT_EQ(first->Noise2(x, 0.5f), again->Noise2(x, 0.5f)) << x;
}

// About one table in a thousand draws a gradient whose components are all 0; dividing it by its
// length gave NaN, and every sample near that lattice point with it.
TEST_F(NoiseAndSplines, NoSeedDrawsAGradientWithoutADirection)
{
    int zeroVectorsSeen = 0;
    for (uint32_t seed = 1; seed <= 4000 && zeroVectorsSeen == 0; ++seed)
    {
        GetGlobalRandom() = SeedGlobalRandom(seed);
        auto* noise = managed::New<PerlinNoise>();
        for (uint32_t i = 0; i < 256; ++i)
        {
            const RadirEngine::Vector2 g2 = (*noise->gradients2)[i];
            const Vector3 g3 = (*noise->gradients3)[i];
            if (!std::isfinite(g2.x) || !std::isfinite(g2.y) || !std::isfinite(Vector3::LengthOf(g3)))
            {
                ADD_FAILURE() << "seed " << seed << ", gradient " << i;
                ++zeroVectorsSeen;
            }
        }
    }
}

TEST_F(NoiseAndSplines, FractalNoiseWeightsEveryOctaveAlikeAndAddsTheRemainder)
{
    auto* source = managed::New<PerlinNoise>();
    const float h = 1.27f;
    const float lacunarity = 2.04f;
    const float weight = std::pow(lacunarity, -h);
    const float x = 3.3f;
    const float y = 7.9f;
    const float offset = 0.58f;
    const auto n = [&](int octave)
    {
        const float scale = std::pow(lacunarity, static_cast<float>(octave));
        return source->Noise2(x * scale, y * scale);
    };

    struct Case
    {
        float octaves;
        int32_t count;
        float expected;
    };
    const float first = (n(0) + offset) * weight;
    float third = first;
    {
        float w = first;
        for (int i = 1; i < 3; ++i)
        {
            w = std::min(w, 1.0f) * ((n(i) + offset) * weight);
            third += w;
        }
        third += 0.25f * n(3) * weight;
    }
    const Case cases[] = {
        {1.5f, 1, first + 0.5f * n(1) * weight}, // the loop does not run; the remainder reads weights[1]
        {3.25f, 3, third}, {0.0f, 0, first}, // the first octave always counts
        {-1.5f, -1, first - 0.5f * n(1) * weight}, // below zero: a defined value, no index error
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.octaves);
        FractalNoise* fractal = FractalNoise::Make(h, lacunarity, c.octaves, source);
        EXPECT_EQ(fractal->octaveCount, c.count);
        for (float w : *fractal->weights)
            EXPECT_FLOAT_EQ(w, weight);
        EXPECT_NEAR(fractal->Hybrid(x, y, offset), c.expected, 2e-5f);
    }

    // The shared instance moves with the game time and stays put while it stands still.
    const Vector3 before = FractalNoise::NoiseVector(0.2f);
    EXPECT_TRUE(Vector3::op_Equality(before, FractalNoise::NoiseVector(0.2f)));
    m_Frames->Frame(0.3);
    EXPECT_FALSE(Vector3::op_Equality(before, FractalNoise::NoiseVector(50.0f)));
}

TEST_F(NoiseAndSplines, CurveFormulasClampTheirParameterExceptTheQuadraticDerivative)
{
    const Vector3 a {0, 0, 0};
    const Vector3 b {1, 2, 0};
    const Vector3 c {3, 2, 0};
    const Vector3 d {4, 0, 1};
    ExpectNear(Game::Bezier::GetPoint(a, b, c, d, 1.7f), d);
    ExpectNear(Game::Bezier::GetPoint(a, b, c, d, -2.0f), a);
    ExpectNear(Game::Bezier::GetPoint(a, b, c, d, 0.5f), {2.0f, 1.5f, 0.125f});
    ExpectNear(Game::Bezier::GetFirstDerivative(a, b, c, d, 0.0f), {3.0f, 6.0f, 0.0f});
    ExpectNear(Game::Bezier::GetFirstDerivative(a, b, c, d, 9.0f), {3.0f, -6.0f, 3.0f});
    ExpectNear(Game::Bezier::GetPoint(a, b, c, 2.0f), c);
    // 2(1 - t)(p1 - p0) + 2t(p2 - p1) at t = 2, unclamped.
    ExpectNear(Game::Bezier::GetFirstDerivative(a, b, c, 2.0f), {6.0f, -4.0f, 0.0f});

    // One segment on an object: world-space points, and a velocity that ignores the position.
    auto* curve = NewComponent<Game::BezierCurve>("Curve");
    curve->get_transform()->set_position({0.0f, 5.0f, 0.0f});
    curve->get_transform()->set_localScale({2.0f, 2.0f, 2.0f});
    curve->Reset();
    ExpectNear(curve->GetPoint(1.0f), {8.0f, 5.0f, 0.0f});
    ExpectNear(curve->GetVelocity(0.5f), {6.0f, 0.0f, 0.0f});
    ExpectNear(curve->GetDirection(0.5f), {1.0f, 0.0f, 0.0f});
}

TEST_F(NoiseAndSplines, ASplineAnswersInWorldSpaceAndKeepsItsJoinsConstrained)
{
    auto* spline = NewComponent<BezierSpline>("Spline");
    spline->get_transform()->set_position({10.0f, 0.0f, 0.0f});
    spline->Reset();
    EXPECT_EQ(spline->get_CurveCount(), 1);
    ExpectNear(spline->GetPoint(0.0f), {11.0f, 0.0f, 0.0f});
    ExpectNear(spline->GetPoint(1.0f), {14.0f, 0.0f, 0.0f});
    ExpectNear(spline->GetDirection(0.5f), {1.0f, 0.0f, 0.0f});

    spline->AddCurve();
    EXPECT_EQ(spline->get_ControlPointCount(), 7);
    EXPECT_EQ(spline->get_CurveCount(), 2);
    ExpectNear(spline->GetControlPoint(6), {7.0f, 0.0f, 0.0f});
    ExpectNear(spline->GetPoint(0.5f), {14.0f, 0.0f, 0.0f}); // the join between the segments

    // Moving a join of an open spline carries its handles.
    spline->SetControlPoint(3, {4.0f, 2.0f, 0.0f});
    ExpectNear(spline->GetControlPoint(2), {3.0f, 2.0f, 0.0f});
    ExpectNear(spline->GetControlPoint(4), {5.0f, 2.0f, 0.0f});

    // An aligned join turns the opposite handle and keeps its length; a mirrored one copies it.
    spline->SetControlPointMode(3, BezierSpline::kAligned);
    spline->SetControlPoint(2, {4.0f, 0.0f, 0.0f});
    ExpectNear(spline->GetControlPoint(4), {4.0f, 3.0f, 0.0f});
    spline->SetControlPointMode(4, BezierSpline::kMirrored);
    ExpectNear(spline->GetControlPoint(2), {4.0f, 1.0f, 0.0f}); // the edited handle leads
    EXPECT_EQ(spline->GetControlPointMode(2), BezierSpline::kMirrored);

    // Loop: the last join is the first one, mode and point.
    spline->SetControlPointMode(0, BezierSpline::kMirrored);
    spline->set_Loop(true);
    ExpectNear(spline->GetControlPoint(6), spline->GetControlPoint(0));
    EXPECT_EQ(spline->GetControlPointMode(6), BezierSpline::kMirrored);
    const Vector3 join = spline->GetControlPoint(0);
    ExpectNear(Vector3::op_Subtraction(spline->GetControlPoint(1), join),
        Vector3::op_Subtraction(join, spline->GetControlPoint(5)));
}

// On a loop the first and the last point are one join: moving either moves both and the handles
// on each side of it, a new curve closes back onto the first point, and a constrained join
// reaches across the seam to the handle before the end.
TEST_F(NoiseAndSplines, ALoopedSplineKeepsItsEndsOneJoinThroughEdits)
{
    auto* spline = NewComponent<BezierSpline>("Loop");
    spline->Reset();
    spline->AddCurve();
    spline->set_Loop(true);
    ExpectNear(spline->GetControlPoint(6), {1.0f, 0.0f, 0.0f});
    const struct
    {
        int32_t moved;
        Vector3 to;
    } moves[] = {{0, {1.0f, 1.0f, 0.0f}}, {6, {1.0f, 2.0f, 0.0f}}};
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.moved);
        spline->SetControlPoint(move.moved, move.to);
        ExpectNear(spline->GetControlPoint(0), move.to);
        ExpectNear(spline->GetControlPoint(6), move.to);
        ExpectNear(spline->GetControlPoint(1), {2.0f, move.to.y, 0.0f});
        ExpectNear(spline->GetControlPoint(5), {6.0f, move.to.y, 0.0f});
    }

    spline->AddCurve();
    EXPECT_EQ(spline->get_CurveCount(), 3);
    ExpectNear(spline->GetControlPoint(9), spline->GetControlPoint(0));
    ExpectNear(spline->GetControlPoint(8), {3.0f, 2.0f, 0.0f});

    spline->SetControlPointMode(1, BezierSpline::kMirrored);
    EXPECT_EQ(spline->GetControlPointMode(9), BezierSpline::kMirrored);
    // The handle across the seam mirrors the edited one.
    ExpectNear(spline->GetControlPoint(8), {0.0f, 2.0f, 0.0f});
    ExpectNear(spline->GetControlPoint(1), {2.0f, 2.0f, 0.0f});
}

TEST_F(NoiseAndSplines, AnEmptySplineAnswersItsPositionAndGrowsFromAReset)
{
    auto* spline = NewComponent<BezierSpline>("Empty");
    spline->get_transform()->set_position({2.0f, 3.0f, 0.0f});
    EXPECT_EQ(spline->get_ControlPointCount(), 0);
    EXPECT_EQ(spline->get_CurveCount(), 0);
    ExpectNear(spline->GetPoint(0.5f), {2.0f, 3.0f, 0.0f});
    ExpectNear(spline->GetVelocity(0.5f), Vector3::ZeroVector());
    spline->set_Loop(true);
    spline->AddCurve();
    EXPECT_EQ(spline->get_ControlPointCount(), 4);
    ExpectNear(spline->GetPoint(1.0f), {6.0f, 3.0f, 0.0f});
    ExpectNear(spline->GetPoint(std::nanf("")), {3.0f, 3.0f, 0.0f}); // NaN reads as the start
}

TEST_F(NoiseAndSplines, WalkersRunOnceRoundOrBackAndForth)
{
    auto* spline = NewComponent<BezierSpline>("Path");
    spline->Reset();
    const struct
    {
        int32_t mode;
        float afterOne;
        float afterThree;
        float afterFour;
    } cases[] = {
        {Game::SplineWalker::kOnce, 0.5f, 1.0f, 1.0f},
        {Game::SplineWalker::kLoop, 0.5f, 0.5f, 0.0f},
        {Game::SplineWalker::kBackAndForth, 0.5f, 0.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        auto* walker = NewComponent<Game::SplineWalker>("Walker");
        EXPECT_TRUE(walker->goingForward);
        walker->spline = spline;
        walker->duration = 2.0f;
        walker->mode = c.mode;
        const auto run = [&](int frames)
        {
            for (int i = 0; i < frames; ++i)
                m_Frames->Frame();
        };
        run(30);
        EXPECT_NEAR(walker->progress, c.afterOne, 1e-4f);
        ExpectNear(walker->get_transform()->get_position(), spline->GetPoint(walker->progress));
        run(60);
        EXPECT_NEAR(walker->progress, c.afterThree, 1e-4f);
        EXPECT_EQ(walker->goingForward, c.mode != Game::SplineWalker::kBackAndForth);
        run(30);
        // Round and round, 1 and 0 are one place; back and forth, 0 is the start and 1 the far end.
        if (c.mode == Game::SplineWalker::kLoop)
            EXPECT_NEAR(std::remainder(walker->progress - c.afterFour, 1.0f), 0.0f, 1e-4f) << walker->progress;
        else
            EXPECT_NEAR(walker->progress, c.afterFour, 1e-4f);
        walker->set_enabled(false);
    }
}
} // namespace NoiseSplineCases
