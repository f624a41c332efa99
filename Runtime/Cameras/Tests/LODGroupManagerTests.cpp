/*
 * Checks how levels of detail are chosen, faded and handed to the camera's cull. The first tests
 * call the selection functions directly with a distance and the previous mask and fade. The
 * fixture tests go through a manager, which keeps masks and fades for each camera and reads the
 * time from a clock that the tests move by hand. The last tests use the engine's own manager,
 * which outlives them, so they put back what they change.
 */
#include "Platform/System/MonotonicClock.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"

#include <bit>
#include <cmath>

namespace
{
// The clock is a plain function, so its time lives in a global. Time moves only when a test adds
// to it, which makes the 1 ms and 0.5 s limits testable to the exact value.
double gNow = 0.0;
double TestClock()
{
    return gNow;
}

// Three levels ending at relative distances 2, 4 and 8, culled beyond 8.
LODGroupRecord ThreeLevels()
{
    LODGroupRecord record;
    record.levelCount = 3;
    record.bandEnds[0] = 2.0f;
    record.bandEnds[1] = 4.0f;
    record.bandEnds[2] = 8.0f;
    record.cullLimit = 8.0f;
    return record;
}

// A fade slot holds either a band width or a special code recognized by its bits. A numeric
// conversion would change the bits, so they are copied as they are.
float Code(uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

class LODGroupManagerTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        gNow = 100.0;
        m_Manager.SetClock(&TestClock);
    }
    // An orthographic camera of size s sees every group at relative distance 2s (bias 1).
    static CameraLODParameters AtRelativeDistance(float distance)
    {
        CameraLODParameters parameters;
        parameters.orthographic = true;
        parameters.orthographicSize = distance / 2.0f;
        return parameters;
    }
    LODGroupManager m_Manager;
};
} // namespace

TEST(LODSelection, LevelsMasksAndFadesByDistance)
{
    struct Case
    {
        const char* what;
        float distance;
        int forcedMask;
        float fadeMode1; // the fade slot of level 1
        int mask;
        float fade;
    };
    // Bit n of a mask stands for level n. With a fade width of 1, level 1 crossfades from 4 - 1 =
    // 3 up to 4: at 3.5 the mask is 0x6 and the fade (4 - 3.5) / 1 = 0.5, while 2.5 lies before
    // the band. In percentage mode, 3 is halfway between the band ends 2 and 4, which gives 0.5.
    const Case cases[] = {
        {"level 0", 1.0f, 0, 0.0f, 0x1, 0.0f},
        {"a forced mask wins over distance", 1.0f, 0x4, 0.0f, 0x4, 0.0f},
        {"a band end belongs to the next level", 2.0f, 0, 0.0f, 0x2, 0.0f},
        {"fade band: crossfade with the next level", 3.5f, 0, 1.0f, 0x6, 0.5f},
        {"outside the fade band: one level", 2.5f, 0, 1.0f, 0x2, 0.0f},
        {"percentage from the previous band end", 3.0f, 0, Code(kLODFadePercentage), 0x2, 0.5f},
        {"beyond the cull limit: nothing", 9.0f, 0, 0.0f, 0x0, 0.0f},
    };
    for (const Case& c : cases)
    {
        LODGroupRecord record = ThreeLevels();
        record.forcedMask = c.forcedMask;
        record.fadeModes[1] = c.fadeMode1;
        // Mask and fade go in as the previous state and come out as the new one. Zeros mean that
        // nothing showed before.
        uint8_t mask = 0;
        float fade = 0.0f;
        SelectLODLevels(record, 0, 1u, c.distance, 0.0f, mask, fade);
        EXPECT_EQ(mask, c.mask) << c.what;
        EXPECT_FLOAT_EQ(fade, c.fade) << c.what;
    }
    // The maximum LOD level starts the walk further on.
    uint8_t mask = 0;
    float fade = 0.0f;
    // The third argument is the bit of the starting level, 1u for level 0 and 2u for level 1.
    // Distance 1 would select level 0, but the walk no longer begins there.
    SelectLODLevels(ThreeLevels(), 1, 2u, 1.0f, 0.0f, mask, fade);
    EXPECT_EQ(mask, 0x2);
}

TEST(LODSelection, AnAnimatedLastLevelFadesOutOverHalfASecondOfSteps)
{
    LODGroupRecord record = ThreeLevels();
    record.fadeModes[2] = Code(kLODFadeAnimated);
    uint8_t mask = 0x4; // the last level showed
    float fade = 0.0f;
    const float step = 0.125f / LODGroupManager::kCrossfadeDuration; // 0.125 s frames
    // The first call only starts the fade, at 1. With a step of 0.125 / 0.5 = 0.25 the next calls
    // give 0.75, 0.5, 0.25 and 0, so the fourth one ends it.
    SelectLODLevels(record, 0, 1u, 9.0f, step, mask, fade);
    EXPECT_EQ(mask, 0xC) << "the last level and the one after it";
    EXPECT_EQ(fade, 1.0f);
    int frames = 0;
    // The limit of 20 keeps a fade that never ends from hanging the test.
    while (mask == 0xC && frames < 20)
    {
        SelectLODLevels(record, 0, 1u, 9.0f, step, mask, fade);
        ++frames;
    }
    EXPECT_EQ(frames, 4) << "0.5 s";
    EXPECT_EQ(mask, 0x8) << "the level after the last: nothing of the group shows";

    // Coming back closer animates the crossfade in from the coarser level.
    mask = 0x8;
    // Distance 5 falls in level 2, so the crossfade runs the other way: from 0 upwards, as the
    // fade is the share of the finer level.
    SelectLODLevels(record, 0, 1u, 5.0f, step, mask, fade);
    EXPECT_EQ(mask, 0xC);
    EXPECT_EQ(fade, 0.0f);
    SelectLODLevels(record, 0, 1u, 5.0f, step, mask, fade);
    EXPECT_EQ(fade, 0.25f);
}

TEST(LODSelection, RendererFadesOfOneTwoAndThreeLevels)
{
    // The group number indexes both arrays. Entry 0 is the empty group, and entries 2, 3 and 5
    // have the same two levels with different fades.
    const uint8_t masks[] = {0, 0x1, 0x6, 0x6, 0x7, 0x6};
    const float fades[] = {0.0f, 0.3f, 0.3f, 0.49999f, 0.5f, 0.00001f};
    struct Case
    {
        const char* what;
        int group;
        uint32_t rendererMask;
        float fade;
    };
    // A renderer in one of two crossfading levels gets F or 1 - F, kept 0.0001 away from 0, 0.5
    // and 1. For F = 0.49999 the finer one gets 0.4999 and the coarser one 0.5001, so the pair
    // stays on opposite sides of 0.5. A single level's percentage is negated, which sets it apart
    // from a crossfade.
    const Case cases[] = {
        {"no group", 1, 0x0, 0.0f},
        {"one level: the negated percentage", 1, 0x1, -0.3f},
        {"finer of two: F", 2, 0x2, 0.3f},
        {"coarser of two: 1 - F kept below 1", 2, 0x4, 0.7f},
        {"coarser of two: 1 - F kept above 0.5", 3, 0x4, 0.5001f},
        {"finer of two: F kept below 0.5", 3, 0x2, 0.4999f},
        {"in both levels: whole", 2, 0x6, 0.0f},
        {"three levels: whole", 4, 0x1, 0.0f},
        {"finer of two: F kept above 0", 5, 0x2, 0.0001f},
        {"coarser of two: 1 - F kept below 1", 5, 0x4, 0.9999f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GetRendererLODFade(c.group, c.rendererMask, masks, fades), c.fade) << c.what;
}

TEST_F(LODGroupManagerTest, RecordZeroIsNoGroupAndQualityValuesStartNeutral)
{
    // Slot 0 is taken from the start, so a renderer whose group is 0 can look up its mask and fade
    // like any other and finds zeros.
    EXPECT_EQ(m_Manager.GetLODGroupCount(), 1);
    EXPECT_EQ(m_Manager.GetLODBias(), 1.0f);
    EXPECT_EQ(m_Manager.GetMaximumLODLevel(), 0);
    Camera& camera = MakeCamera("lod");
    const LODCullResult result = m_Manager.ComputeCameraLOD(AtRelativeDistance(1.0f), camera, 0.0f);
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.masks[0], 0);
    EXPECT_EQ(result.fades[0], 0.0f);
}

TEST_F(LODGroupManagerTest, PerspectiveDistanceFollowsFieldOfViewAndBias)
{
    LODGroupRecord record = ThreeLevels();
    // The reference point is 3 units away, so k = 2 gives 3 * 2 = 6, in level 2, and k = 1 gives
    // 3, in level 1.
    record.worldReferencePoint[2] = 3.0f;
    const int group = m_Manager.AddLODGroup(record);
    Camera& camera = MakeCamera("perspective");
    CameraLODParameters parameters;
    parameters.fieldOfView = 90.0f; // k = 2 tan 45 = 2: relative distance 6
    EXPECT_EQ(m_Manager.ComputeCameraLOD(parameters, camera, 0.0f).masks[group], 0x4);
    m_Manager.SetLODBias(2.0f); // k = 1: relative distance 3
    // Without moving the clock the camera would get its stored masks back, and the new bias would
    // not show.
    gNow += 1.0;
    EXPECT_EQ(m_Manager.ComputeCameraLOD(parameters, camera, 0.0f).masks[group], 0x2);
    // The distance is still 3, but level 1 may no longer be chosen, so the walk starts at level 2.
    m_Manager.SetMaximumLODLevel(2);
    gNow += 1.0;
    EXPECT_EQ(m_Manager.ComputeCameraLOD(parameters, camera, 0.0f).masks[group], 0x4);
}

TEST_F(LODGroupManagerTest, ComputationIsThrottledPerCameraAndCamerasKeepTheirOwnState)
{
    const int group = m_Manager.AddLODGroup(ThreeLevels());
    Camera& near = MakeCamera("near");
    Camera& far = MakeCamera("far");
    EXPECT_EQ(m_Manager.ComputeCameraLOD(AtRelativeDistance(1.0f), near, 0.0f).masks[group], 0x1);
    EXPECT_EQ(m_Manager.ComputeCameraLOD(AtRelativeDistance(5.0f), far, 0.0f).masks[group], 0x4);
    gNow += 0.0009;
    EXPECT_EQ(m_Manager.ComputeCameraLOD(AtRelativeDistance(5.0f), near, 0.0f).masks[group], 0x1)
        << "within 1 ms the stored masks";
    // 1.1 ms have now passed since the last real computation. The throttled call above must not
    // restart the interval, or only 0.2 ms would count here and the old mask would come back.
    gNow += 0.0002;
    EXPECT_EQ(m_Manager.ComputeCameraLOD(AtRelativeDistance(5.0f), near, 0.0f).masks[group], 0x4);
    EXPECT_EQ(m_Manager.GetCameraCount(), 2);
}

TEST_F(LODGroupManagerTest, ACameraNotCulledForHalfASecondLosesItsState)
{
    m_Manager.AddLODGroup(ThreeLevels());
    Camera& idle = MakeCamera("idle");
    Camera& busy = MakeCamera("busy");
    m_Manager.ComputeCameraLOD(AtRelativeDistance(1.0f), idle, 0.0f);
    m_Manager.ComputeCameraLOD(AtRelativeDistance(1.0f), busy, 0.0f);
    // Stale cameras are dropped while another camera computes. At 100.5 the idle one is exactly
    // 0.5 s old and stays; at 100.51 it goes, while the busy one was seen 0.01 s ago.
    gNow += 0.5;
    m_Manager.ComputeCameraLOD(AtRelativeDistance(1.0f), busy, 0.0f);
    EXPECT_EQ(m_Manager.GetCameraCount(), 2) << "exactly 0.5 s is not stale";
    gNow += 0.01;
    m_Manager.ComputeCameraLOD(AtRelativeDistance(1.0f), busy, 0.0f);
    EXPECT_EQ(m_Manager.GetCameraCount(), 1);
    m_Manager.RemoveCamera(busy);
    EXPECT_EQ(m_Manager.GetCameraCount(), 0);
}

TEST_F(LODGroupManagerTest, GroupsAddedAfterACameraComputedGrowItsArrays)
{
    Camera& camera = MakeCamera("growing");
    m_Manager.ComputeCameraLOD(AtRelativeDistance(1.0f), camera, 0.0f);
    const int group = m_Manager.AddLODGroup(ThreeLevels());
    // The clock has to pass the throttle interval, or the stored result, made when only slot 0
    // existed, would be returned.
    gNow += 1.0;
    const LODCullResult result = m_Manager.ComputeCameraLOD(AtRelativeDistance(3.0f), camera, 0.0f);
    ASSERT_EQ(result.count, 2);
    EXPECT_EQ(result.masks[group], 0x2);
}

TEST_F(LODGroupManagerTest, AQualityLevelSetsTheEngineManagersBiasAndMaximumLevel)
{
    LODGroupManager& engine = *GetLODGroupManagerPtr();
    const QualitySettingsAppliers& appliers = GetQualitySettingsAppliers();
    ASSERT_NE(appliers.setLODBias, nullptr);
    ASSERT_NE(appliers.setMaximumLODLevel, nullptr);
    // The appliers act on the engine's manager and not on the fixture's, so its values are saved
    // here and restored at the end for later tests.
    const float bias = engine.GetLODBias();
    const int level = engine.GetMaximumLODLevel();
    appliers.setLODBias(0.5f);
    appliers.setMaximumLODLevel(2);
    EXPECT_EQ(engine.GetLODBias(), 0.5f);
    EXPECT_EQ(engine.GetMaximumLODLevel(), 2);
    engine.SetLODBias(bias);
    engine.SetMaximumLODLevel(level);
}

TEST_F(LODGroupManagerTest, TheCullingSetsHoldTheEngineManagerAtItsIndex)
{
    LODGroupManager* engine = GetLODGroupManagerPtr();
    ASSERT_NE(engine, nullptr) << "made at start-up";
    dynamic_array<LODGroupManager*> sets;
    SetupCullingLODData(MakeCamera("sets"), sets, false);
    // The list is indexed by each manager's set index, so it must be longer than that index.
    ASSERT_GT(sets.size(), size_t(engine->GetLODSetIndex()));
    EXPECT_EQ(sets[size_t(engine->GetLODSetIndex())], engine);
    EXPECT_EQ(engine->GetLODSetIndex(), 0) << "the first manager";
    EXPECT_EQ(m_Manager.GetLODSetIndex(), 1);
}

namespace
{
// A renderer with just enough behavior to be culled. It draws nothing, and its bounds stay fixed
// around z = 10, the same point that the test below gives its group.
class LODProbeRenderer : public BaseRenderer
{
public:
    LODProbeRenderer()
        : BaseRenderer(kRendererTypeMesh)
    {
    }
    void Render(int, const VertexChannelBinding&) override { }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    void UpdateTransformInfo() override { m_WorldAABB = AABB(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(1.0f, 1.0f, 1.0f)); }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    int m_Handle = -1;
};

// Returns a pointer into the output's own nodes, so it is valid only while that output exists
// unchanged. Null means that the renderer was culled.
const VisibleNode* FindVisible(const CullingOutput& output, const BaseRenderer& renderer)
{
    for (const VisibleNode& node : output.visibleNodes)
    {
        if (node.renderer == &renderer)
            return &node;
    }
    return nullptr;
}
} // namespace

// The camera's cull asks the engine manager for its masks: the node filter drops levels that do
// not show and the visible node carries its fade.
TEST_F(LODGroupManagerTest, TheEngineManagersMasksAndFadesReachTheCull)
{
    LODGroupManager& engine = *GetLODGroupManagerPtr();
    engine.SetClock(&TestClock);
    LODGroupRecord record;
    record.worldReferencePoint[2] = 10.0f;
    record.levelCount = 2;
    record.bandEnds[0] = 5.0f;
    record.bandEnds[1] = 20.0f;
    // A width of 10 makes level 1 fade from 20 - 10 = 10 up to 20. The group is 10 units away, so
    // its relative distance is 10 * k and the fade (20 - 10 * k) / 10.
    record.fadeModes[1] = 10.0f;
    record.cullLimit = 100.0f;
    const int group = engine.AddLODGroup(record);

    LODProbeRenderer renderer;
    RendererScene& scene = GetRendererScene();
    renderer.m_Handle = scene.AddRenderer(renderer);
    SceneNode& node = scene.GetNode(renderer.m_Handle);
    node.lodGroup = int16_t(group);
    // The node shows only while its group's mask includes bit 1.
    node.lodMask = 0x2; // level 1

    Radir::GameObject* gameObject = CreateGameObject("lod cull", "Transform", "Camera", nullptr);
    Camera& camera = *static_cast<Camera*>(gameObject->GetComponentByClass(Camera::kClassID));
    // Degrees times pi / 360 is half the angle in radians, so this is 2 * tan(fov / 2); 90 degrees
    // would give 2.
    const float k = 2.0f * std::tan(camera.GetFov() * float(M_PI) / 360.0f);
    {
        CullingOutput output;
        Camera::Cull(camera, output);
        const VisibleNode* visible = FindVisible(output, renderer);
        ASSERT_NE(visible, nullptr);
        EXPECT_NEAR(visible->lodFade, (20.0f - 10.0f * k) / 10.0f, 1e-5f) << "the finer of two crossfading levels";
    }
    // Forcing level 0 leaves no bit in common with the node's mask 0x2. The clock then moves on,
    // so that the cull computes new masks instead of reusing the stored ones.
    engine.GetLODGroup(group).forcedMask = 0x1;
    gNow += 1.0;
    {
        CullingOutput output;
        Camera::Cull(camera, output);
        EXPECT_EQ(FindVisible(output, renderer), nullptr) << "level 1 is not shown";
    }
    EXPECT_EQ(engine.GetCameraCount(), 1);
    DestroyObjectWithChecks(gameObject, true);
    EXPECT_EQ(engine.GetCameraCount(), 0) << "a destroyed camera is forgotten";

    // The scene and the engine's manager outlive this test. The local renderer has to leave the
    // scene before it is destroyed, the group's slot gets a default record, and the real clock
    // returns.
    scene.RemoveRenderer(renderer.m_Handle);
    engine.GetLODGroup(group) = LODGroupRecord();
    engine.SetClock(&GetMonotonicSeconds);
}
