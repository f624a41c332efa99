#include "Classes/Tests/PlayerRunTest.h"
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
constexpr int kFrames = 60;
constexpr int kFrameRate = 30;

// A curve between its keys the plain way: the cubic Hermite of the two keys around t, with the
// keys' slopes scaled by the segment's length.
float Hermite(const AnimationCurve& curve, float t)
{
    int i = 0;
    while (i + 2 < curve.GetKeyCount() && t > curve.GetKey(i + 1).time)
        ++i;
    const Keyframe& a = curve.GetKey(i);
    const Keyframe& b = curve.GetKey(i + 1);
    const float length = b.time - a.time;
    const float s = (t - a.time) / length;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * length * a.outSlope + (-2 * s3 + 3 * s2) * b.value
        + (s3 - s2) * length * b.inSlope;
}

struct FrameRecord
{
    float x = 0.0f;
    float alpha = 0.0f;
    int particles = 0;
    int sprite = 0; // 1 while the renderer shows a sprite
};

// The player's frames at a fixed 1/30 s on the sample data with its particle effect: the animation
// module's published interface and the bindings registered with it, then per frame the swaying
// child's local x, its sprite's alpha, whether it shows a sprite and the effect's particle count,
// printed one line each for the parent to read.
int RunSampleFrames(const std::string& bundle)
{
    StartEngineThroughTheHost(bundle);
    HostApiLoadFirstScene();
    Transform* swayer = FindGameObjectByPath("/World/Swing/Swayer");
    Transform* sparks = FindGameObjectByPath("/World/Sparks");
    if (swayer == nullptr || sparks == nullptr)
        return 10;
    auto* renderer
        = static_cast<SpriteRenderer*>(swayer->GetGameObject().GetComponentByClass(SpriteRenderer::kClassID));
    auto* system = static_cast<ParticleSystem*>(sparks->GetGameObject().GetComponentByClass(ParticleSystem::kClassID));
    if (renderer == nullptr || system == nullptr)
        return 11;
    std::printf("module %d\n", GetIAnimation() != nullptr ? 1 : 0);
    if (const AnimationBindingCache* cache = GetAnimationBindingCache())
    {
        for (const auto& registration : cache->GetRegistrations())
            std::printf("binding %d %d\n", int(registration.classID), int(registration.bindingType));
    }
    GetTimeManager().SetCaptureFramerate(kFrameRate);
    for (int frame = 0; frame < kFrames; ++frame)
    {
        RunPlayerLoopOrQuit(0);
        std::printf("record %d %.9g %.9g %d %d\n", frame, swayer->GetLocalPosition().x, renderer->GetColor().a,
            int(system->GetParticles().Count()), renderer->GetSpriteInstanceID() != 0 ? 1 : 0);
    }
    ShutdownPlayer(true);
    StopRuntime();
    return 0;
}

std::vector<FrameRecord> ParseRecords(const std::string& output)
{
    std::vector<FrameRecord> records;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        FrameRecord record;
        int frame = 0;
        if (std::sscanf(line.c_str(), "record %d %f %f %d %d", &frame, &record.x, &record.alpha, &record.particles,
                &record.sprite)
            == 5)
            records.push_back(record);
    }
    return records;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The sample's "Swing" with root motion applied, given no body, a dynamic or a kinematic
// Rigidbody2D (`body` 0, 1, 2; the dynamic one moving right at 3 units a second), animating
// physics. After a frame in
// which the Animator's avatar position was put 5 units right of the root, prints the root's x
// before and after, the avatar's x read back and the body's velocity.
int RunRootMotionFrame(const std::string& bundle, int body)
{
    StartEngineThroughTheHost(bundle);
    HostApiLoadFirstScene();
    Transform* swing = FindGameObjectByPath("/World/Swing");
    if (swing == nullptr)
        return 10;
    auto* animator = static_cast<Animator*>(swing->GetGameObject().GetComponentByClass(Animator::kClassID));
    if (animator == nullptr)
        return 11;
    Rigidbody2D* rigidbody = nullptr;
    if (body != 0)
    {
        CoreString error;
        rigidbody
            = static_cast<Rigidbody2D*>(AddComponent(swing->GetGameObject(), Rigidbody2D::kClassID, nullptr, &error));
        if (rigidbody == nullptr)
            return 12;
        rigidbody->SetGravityScale(0.0f);
        rigidbody->SetIsKinematic(body == 2);
    }
    // Animating physics: root motion is applied in each fixed step before the physics step, which
    // would otherwise write the bodies' poses (and so the avatar position) first.
    animator->SetApplyRootMotion(true);
    animator->SetUpdateMode(Animator::kUpdateAnimatePhysics);
    animator->Rebind();
    GetTimeManager().SetCaptureFramerate(kFrameRate);
    RunPlayerLoopOrQuit(0);
    if (!animator->IsReady())
        return 13;
    if (rigidbody != nullptr && body == 1)
        rigidbody->SetVelocity(Vector2f(3.0f, 0.0f));
    const float before = swing->GetPosition().x;
    animator->GetAvatarState()->m_AvatarX.t.x = before + 5.0f;
    RunPlayerLoopOrQuit(0);
    std::printf("motion %.9g %.9g %.9g %.9g\n", before, swing->GetPosition().x,
        animator->GetAvatarState()->m_AvatarX.t.x, rigidbody != nullptr ? rigidbody->GetVelocity().x : 0.0f);
    ShutdownPlayer(true);
    StopRuntime();
    return 0;
}

class SampleAnimationTest : public PlayerRunTest
{
};
} // namespace

// The milestone: an Animator plays its controller's looping clip on the sample sprite while the
// particle effect runs. Frame by frame the sprite's x and alpha are the clip's source curves at
// the frame's time, its sprite swaps out and back where the clip says, the effect's count grows by
// its rate, and a second run gives the same records.
TEST_F(SampleAnimationTest, TheSampleSpriteSwaysAndFadesAlongItsCurvesBesideTheParticles)
{
    SampleDataOptions options;
    options.particleEffect = true;
    BuildData(options);
    const std::string bundle = m_Bundle;
    const ChildResult first = RunInChild([&] { return RunSampleFrames(bundle); });
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::vector<FrameRecord> records = ParseRecords(first.output);
    ASSERT_EQ(records.size(), size_t(kFrames)) << first.output;
    // The module published its interface before the classes initialised, so the sprite renderer,
    // behaviour and light bindings registered with it.
    EXPECT_NE(first.output.find("module 1\n"), std::string::npos) << first.output;
    for (const char* registration : {"binding 212 23\n", "binding 114 24\n", "binding 108 25\n"})
        EXPECT_NE(first.output.find(registration), std::string::npos) << registration;

    const AnimationCurve x = SampleSwayXCurve();
    const AnimationCurve alpha = SampleSwayAlphaCurve();
    // The clip's time at the first record, in whole frames: the one phase the records leave open.
    const int start = int(std::lround((records[0].x + 2.0f) / 4.0f * kSampleSwayClipLength * kFrameRate));
    int blankFrames = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        float t = std::fmod(float(start + frame) / float(kFrameRate), kSampleSwayClipLength);
        // At the loop's seam the clip's end and its start are the same instant.
        if (t < 1e-4f && records[size_t(frame)].x > 0.0f)
            t = kSampleSwayClipLength;
        EXPECT_NEAR(records[size_t(frame)].x, Hermite(x, t), 1e-5f) << "frame " << frame;
        EXPECT_NEAR(records[size_t(frame)].alpha, Hermite(alpha, t), 1e-5f) << "frame " << frame;
        // The clip's sprite curve blanks the sprite over its blink and shows it again after.
        const long sample = std::lround(t * kSampleSwayClipSampleRate);
        const bool blinks = sample >= kSampleSwayBlinkFirstSample && sample < kSampleSwayBlinkEndSample;
        EXPECT_EQ(records[size_t(frame)].sprite, blinks ? 0 : 1) << "frame " << frame << ", sample " << sample;
        blankFrames += records[size_t(frame)].sprite == 0 ? 1 : 0;
    }
    // The run covers the loop once: every other sample of the blink is a frame.
    EXPECT_EQ(blankFrames, (kSampleSwayBlinkEndSample - kSampleSwayBlinkFirstSample) / 2);
    // The effect emits kSampleParticleRate a second and keeps each particle a second: the count
    // rises by the rate per frame, then holds.
    for (int frame = 1; frame < kFrameRate - 1; ++frame)
    {
        const int step = records[size_t(frame)].particles - records[size_t(frame - 1)].particles;
        EXPECT_NEAR(step, kSampleParticleRate / kFrameRate, 1.0) << "frame " << frame;
    }
    for (int frame = kFrameRate + 1; frame < kFrames; ++frame)
        EXPECT_NEAR(records[size_t(frame)].particles, kSampleParticleRate, 8.0) << "frame " << frame;

    const ChildResult second = RunInChild([&] { return RunSampleFrames(bundle); });
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<FrameRecord> again = ParseRecords(second.output);
    ASSERT_EQ(again.size(), records.size());
    for (size_t frame = 0; frame < records.size(); ++frame)
    {
        EXPECT_EQ(again[frame].x, records[frame].x) << "frame " << frame;
        EXPECT_EQ(again[frame].alpha, records[frame].alpha) << "frame " << frame;
        EXPECT_EQ(again[frame].particles, records[frame].particles) << "frame " << frame;
        EXPECT_EQ(again[frame].sprite, records[frame].sprite) << "frame " << frame;
    }
}

// The program as scripts/play runs it: thirty frames with a screenshot every ten, twice; the
// three PNGs of the two runs are the same bytes and each shows the sprite where the curve puts it.
TEST_F(SampleAnimationTest, ScreenshotsOfTheSwayAreTheSameBytesOnEveryRun)
{
    SampleDataOptions options;
    options.particleEffect = true;
    BuildData(options);
    const std::string shots[2] = {m_Bundle + "/shots-a", m_Bundle + "/shots-b"};
    for (const std::string& folder : shots)
    {
        const ChildResult run = RunPlayer({"--frames", "30", "--screenshot-every", "10", "--screenshot-dir", folder});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const SampleSceneNode* swing = nullptr;
    for (const SampleSceneNode& node : GetSampleSceneNodes())
        swing = node.animated ? &node : swing;
    ASSERT_NE(swing, nullptr);
    const float background[3] = {
        kSampleCameraBackground[0] * 255.0f, kSampleCameraBackground[1] * 255.0f, kSampleCameraBackground[2] * 255.0f};
    for (const char* name : {"frame-000010.png", "frame-000020.png", "frame-000030.png"})
    {
        const std::string a = ReadBytes(shots[0] + "/" + name);
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, ReadBytes(shots[1] + "/" + name)) << name;
        ScenePixels image;
        ASSERT_TRUE(DecodeScreenshot(shots[0] + "/" + name, image)) << name;
        // Frame N of the run shows the clip at (N - 1) / 30 s: the first frame shows its start.
        const float t = float(std::atoi(name + 6) - 1) / float(kFrameRate);
        const float x = Hermite(SampleSwayXCurve(), t);
        const ColorRGBAf tint(1.0f, 1.0f, 1.0f, Hermite(SampleSwayAlphaCurve(), t));
        for (const auto& [tx, ty] : {std::pair {3, 3}, std::pair {1, 12}, std::pair {6, 1}})
            EXPECT_TRUE(SpriteTexelNear(image, x, swing->localPosition.y, tx, ty, tint, background))
                << name << ", texel " << tx << ", " << ty;
        // Where the sprite was a third of a second earlier, the background shows again.
        EXPECT_TRUE(PixelNear(image, x - 0.8f, swing->localPosition.y, background)) << name;
    }
}

// Root motion in the player: without a body the Animator places the root at its avatar position;
// a dynamic Rigidbody2D takes the motion as its velocity and a kinematic one moves itself, both
// handling the message, so the Animator leaves the root where it is and reads it back.
TEST_F(SampleAnimationTest, ARigidbody2DTakesTheAnimatorsRootMotionAndTheRootIsReadBack)
{
    BuildData(SampleDataOptions {});
    const std::string bundle = m_Bundle;
    for (int body : {0, 1, 2})
    {
        SCOPED_TRACE(body == 0 ? "no body" : body == 1 ? "dynamic" : "kinematic");
        const ChildResult run = RunInChild([&] { return RunRootMotionFrame(bundle, body); });
        ASSERT_EQ(run.exitCode, 0) << run.output;
        float before = 0.0f, after = 0.0f, avatar = 0.0f, velocity = 0.0f;
        const size_t line = run.output.find("motion ");
        ASSERT_NE(line, std::string::npos) << run.output;
        ASSERT_EQ(std::sscanf(run.output.c_str() + line, "motion %f %f %f %f", &before, &after, &avatar, &velocity), 4);
        EXPECT_FLOAT_EQ(after, body == 0 ? before + 5.0f : before);
        EXPECT_FLOAT_EQ(avatar, after) << "the root is read back into the avatar position";
        EXPECT_EQ(velocity, 0.0f) << "the frame's root motion (none) as the velocity";
    }
}
