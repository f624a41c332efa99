#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/AnimationClips/Legacy/AnimationStateNetworkProvider.h"
#include "Runtime/AnimationClips/Legacy/AnimationUpdateLists.h"
#include "Runtime/AnimationClips/Legacy/LegacyAnimationSampling.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// A root with an "Arm" child, an Animation on the root, and clips that hold the arm still.
class LegacyAnimationTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Root = &NewGameObject("Root");
        m_Arm = &NewGameObject("Arm");
        m_Arm->GetTransform()->SetParent(m_Root->GetTransform());
        CoreString error;
        m_Animation = static_cast<Animation*>(AddComponent(*m_Root, Animation::kClassID, nullptr, &error));
        ASSERT_NE(m_Animation, nullptr) << error.c_str();
    }

    // The whole hierarchy with its components, which leave the update lists on the way.
    void TearDown() override
    {
        DestroyObjectWithChecks(m_Root, true);
        AnimationClipTest::TearDown();
    }

    // A legacy clip holding the arm at `position` from time 0 to `length`.
    AnimationClip& HoldClip(const char* name, const Vector3f& position, float length = 1.0f, const char* path = "Arm")
    {
        AnimationClip& clip = NewClip(name);
        clip.m_Legacy = true;
        Vector3Curve curve;
        curve.path = path;
        curve.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, position));
        curve.curve.AddKey(KeyframeTpl<Vector3f>(length, position));
        clip.m_PositionCurves.push_back(curve);
        clip.OnAfterLoad(kAwakeNewObject);
        return clip;
    }

    AnimationState& StateOf(AnimationClip& clip) { return *m_Animation->FindStateByClip(&clip); }

    void Use(std::initializer_list<AnimationClip*> clips)
    {
        for (AnimationClip* clip : clips)
            m_Animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
        m_Animation->BuildAnimationStates();
        m_Now = m_Animation->GetStateAtIndex(0)->lastGlobalTime;
    }

    // Plays every state at the weight and layer given, then samples once without advancing time.
    void Blend(std::initializer_list<std::tuple<AnimationClip*, int32_t, float>> states)
    {
        for (auto [clip, layer, weight] : states)
        {
            AnimationState& state = StateOf(*clip);
            state.SetFlag(AnimationState::kEnabled, true);
            state.lastGlobalTime = m_Now;
            state.layer = layer;
            state.weight = weight;
            state.dirtyFlags |= AnimationState::kResortStates; // a new layer takes a new place
        }
        m_Animation->UpdateAnimation(m_Now);
    }

    void Step(double seconds)
    {
        m_Now += seconds;
        m_Animation->UpdateAnimation(m_Now);
    }

    Vector3f ArmPosition() const { return m_Arm->GetTransform()->GetLocalPosition(); }

    Radir::GameObject* m_Root = nullptr;
    Radir::GameObject* m_Arm = nullptr;
    Animation* m_Animation = nullptr;
    double m_Now = 0.0;
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(LegacyCurveKeys, TheStringHashTakesSignedBytesAndKeysAvoidTheReservedBuckets)
{
    struct Case
    {
        const char* text;
        uint32_t hash;
    };
    const Case cases[] = {
        {"", 0u},
        {"a", 0x61u},
        {"ab", 0x672u},
        {"Arm/Hand", 0x903e4c4u},
        // A byte of 0x80 and up counts as negative (unsigned it would give 0xE9).
        {"\xE9", 0xFFFFF19u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElfStringHash(c.text), c.hash) << c.text;
    EXPECT_EQ(ComputeCurveKeyHash("", "m_LocalPosition"), ElfStringHash("m_LocalPosition") ^ 4u);
    // h = 4 ^ 4 = 0 and 1 ^ ... : both move to 2.
    EXPECT_EQ(ComputeCurveKeyHash("", "\x04"), 2u);
    EXPECT_EQ(ComputeCurveKeyHash("\x05", ""), 2u);
}

TEST(LegacyMaterialCurves, AttributesNameAMaterialAPropertyAndAComponent)
{
    struct Case
    {
        const char* attribute;
        bool parsed;
        int32_t materialIndex;
        uint32_t kind;
        int32_t component;
    };
    const Case cases[] = {
        {"_Glossiness", true, 0, kBoundMaterialFloat, 0},
        {"[1]._Color.a", true, 1, kBoundMaterialVectorComponent, 3},
        {"_Color.r", true, 0, kBoundMaterialVectorComponent, 0},
        {"_Color.g", true, 0, kBoundMaterialVectorComponent, 1},
        {"_Color.z", true, 0, kBoundMaterialVectorComponent, 2},
        {"_MainTex.offset.x", true, 0, kBoundMaterialScaleOffsetComponent, 2},
        {"_MainTex.offset.y", true, 0, kBoundMaterialScaleOffsetComponent, 3},
        {"[2]._MainTex.scale.x", true, 2, kBoundMaterialScaleOffsetComponent, 0},
        {"_MainTex.scale.y", true, 0, kBoundMaterialScaleOffsetComponent, 1},
        {"_Color.red", false, 0, kBoundUnbound, 0},
        {"_Color.q", false, 0, kBoundUnbound, 0},
        {"[1]_Color", false, 1, kBoundUnbound, 0},
        // A built-in name's tagged id does not fit the packed kind word: unbound, not truncated.
        {"_Time.x", false, 0, kBoundUnbound, 0},
    };
    for (const Case& c : cases)
    {
        MaterialCurveTarget target;
        EXPECT_EQ(ParseMaterialCurveAttribute(c.attribute, target), c.parsed) << c.attribute;
        if (!c.parsed)
            continue;
        EXPECT_EQ(target.materialIndex, c.materialIndex) << c.attribute;
        EXPECT_EQ(target.kind, c.kind) << c.attribute;
        EXPECT_EQ(target.component, c.component) << c.attribute;
        EXPECT_LE(uint32_t(target.propertyID), 0xFFFFFFu) << c.attribute;
    }
}

TEST(LegacyLayerWeights, HigherLayersTakeWeightFirstAndTheResultSumsToOne)
{
    struct Case
    {
        std::vector<std::pair<int32_t, float>> states; // sorted: higher layer first
        std::vector<bool> takesPart;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{{0, 0.3f}}, {true}, {1.0f}},
        {{{1, 0.6f}, {0, 1.0f}}, {true, true}, {0.6f, 0.4f}},
        {{{1, 1.0f}, {1, 1.0f}, {0, 1.0f}}, {true, true, true}, {0.5f, 0.5f, 0.0f}},
        {{{0, 0.25f}, {0, 0.25f}}, {true, true}, {0.5f, 0.5f}},
        {{{1, 0.5f}, {0, 1.0f}}, {false, true}, {0.0f, 1.0f}},
        {{{0, 0.00001f}}, {true}, {0.0f}},
    };
    for (const Case& c : cases)
    {
        std::vector<AnimationState> states(c.states.size());
        std::vector<AnimationState*> pointers;
        for (size_t i = 0; i < states.size(); ++i)
        {
            states[i].layer = c.states[i].first;
            states[i].weight = c.states[i].second;
            pointers.push_back(&states[i]);
        }
        bool takesPart[8] = {};
        for (size_t i = 0; i < c.takesPart.size(); ++i)
            takesPart[i] = c.takesPart[i];
        std::vector<float> weights(states.size());
        ComputeLayerWeights(pointers.data(), int(pointers.size()), takesPart, weights.data());
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.expected[i], 1e-6f) << i;
    }
}

TEST_F(LegacyAnimationTest, TwoStatesOnOnePathShareABoundCurveAndUnknownPathsStayUnbound)
{
    AnimationClip& walk = HoldClip("Walk", {1, 0, 0});
    AnimationClip& run = HoldClip("Run", {2, 0, 0});
    Vector3Curve lost;
    lost.path = "Nowhere";
    lost.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(5, 5, 5)));
    run.m_PositionCurves.push_back(lost);
    Use({&walk, &run});
    m_Animation->RebuildBoundCurves();

    const dynamic_array<BoundCurve>& bound = m_Animation->GetBoundCurves();
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound[0].GetKind(), kBoundLocalPosition);
    EXPECT_EQ(bound[0].target, m_Arm->GetTransform());
    EXPECT_EQ(bound[1].GetKind(), kBoundUnbound);
    EXPECT_EQ(StateOf(walk).curveSlots[0], &walk.m_PositionCurves[0]);
    EXPECT_EQ(StateOf(run).curveSlots[0], &run.m_PositionCurves[0]);
    EXPECT_EQ(StateOf(walk).curveSlots[1], nullptr);
    ASSERT_EQ(m_Animation->GetAnimatedTransforms().size(), 1u);
    EXPECT_EQ(m_Animation->GetAnimatedTransforms()[0], m_Arm->GetTransform());
    EXPECT_EQ(m_Animation->GetChannelMask(), 1);

    Blend({{&run, 0, 1.0f}});
    ExpectNear(ArmPosition(), {2, 0, 0});
}

TEST_F(LegacyAnimationTest, MaterialCurvesBindToTheFirstRendererWithTheirPackedKind)
{
    CoreString error;
    ASSERT_NE(AddComponent(*m_Arm, kSpriteRendererClassID, nullptr, &error), nullptr) << error.c_str();
    AnimationClip& tint = HoldClip("Tint", {0, 0, 0});
    for (const char* attribute : {"[1]._Color.a", "_MainTex.offset.x"})
    {
        FloatCurve curve;
        curve.path = "Arm";
        curve.classID = 21;
        curve.attribute = attribute;
        curve.curve.AddKey(KeyframeTpl<float>(0.0f, 0.5f));
        tint.m_FloatCurves.push_back(curve);
    }
    Use({&tint});
    m_Animation->RebuildBoundCurves();
    const dynamic_array<BoundCurve>& bound = m_Animation->GetBoundCurves();
    ASSERT_EQ(bound.size(), 3u);
    int32_t color = -1;
    int32_t mainTex = -1;
    FastPropertyName::Init(color, "_Color");
    FastPropertyName::Init(mainTex, "_MainTex");
    EXPECT_EQ(bound[1].kind, kBoundMaterialVectorComponent | (uint32_t(color) << 4) | (3u << 28));
    EXPECT_EQ(reinterpret_cast<intptr_t>(bound[1].targetField), 1);
    EXPECT_EQ(bound[2].kind, kBoundMaterialScaleOffsetComponent | (uint32_t(mainTex) << 4) | (2u << 28));
    EXPECT_EQ(reinterpret_cast<intptr_t>(bound[2].targetField), 0);
    EXPECT_EQ(bound[1].target, m_Arm->GetComponentByClass(Renderer::kClassID));

    // A curve naming a material slot the renderer lacks sets nothing, and above all makes no
    // instance there: that would grow the renderer's list to the index the clip names.
    auto* renderer = static_cast<Renderer*>(bound[1].target);
    const int materials = renderer->GetMaterialCount();
    ASSERT_LE(materials, 1);
    for (const intptr_t index : {intptr_t(1), intptr_t(40)})
    {
        BoundCurve beyond = bound[1];
        beyond.targetField = reinterpret_cast<void*>(index);
        EXPECT_FALSE(ApplyBoundFloat(beyond, 0.25f)) << index;
        EXPECT_EQ(renderer->GetMaterialCount(), materials) << index;
    }
}

TEST_F(LegacyAnimationTest, BlendShapeCurvesDriveTheNamedChannelOfTheSkinnedMesh)
{
    auto* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(mesh->GetInstanceID());
    BlendShapeData shapes;
    shapes.channels.resize_initialized(2);
    shapes.channels[0].name.assign("Blink", kMemString);
    shapes.channels[1].name.assign("Smile", kMemString);
    mesh->SetBlendShapes(shapes);
    CoreString error;
    auto* renderer
        = static_cast<SkinnedMeshRenderer*>(AddComponent(*m_Arm, SkinnedMeshRenderer::kClassID, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    renderer->SetMesh(mesh);

    AnimationClip& face = HoldClip("Face", {0, 0, 0});
    for (const char* attribute : {"blendShape.Smile", "blendShape.Frown"})
    {
        FloatCurve curve;
        curve.path = "Arm";
        curve.classID = SkinnedMeshRenderer::kClassID;
        curve.attribute = attribute;
        curve.curve.AddKey(KeyframeTpl<float>(0.0f, 70.0f));
        face.m_FloatCurves.push_back(curve);
    }
    Use({&face});
    Blend({{&face, 0, 1.0f}});
    const dynamic_array<BoundCurve>& bound = m_Animation->GetBoundCurves();
    ASSERT_EQ(bound.size(), 3u);
    EXPECT_EQ(bound[1].kind, kBoundBlendShapeWeight | (1u << 4));
    EXPECT_EQ(bound[2].GetKind(), kBoundUnbound) << "no channel of that name";
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(1), 70.0f);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
}

TEST_F(LegacyAnimationTest, LayersBlendByPriorityAndManyStatesUseTheAllStatesPass)
{
    AnimationClip& a = HoldClip("A", {1, 0, 0});
    AnimationClip& b = HoldClip("B", {0, 1, 0});
    AnimationClip& c = HoldClip("C", {0, 0, 1});
    Use({&a, &b, &c});
    Blend({{&a, 1, 0.6f}, {&b, 0, 1.0f}});
    ExpectNear(ArmPosition(), {0.6f, 0.4f, 0.0f});
    Blend({{&a, 1, 1.0f}, {&b, 1, 1.0f}, {&c, 0, 1.0f}});
    ExpectNear(ArmPosition(), {0.5f, 0.5f, 0.0f});
}

TEST_F(LegacyAnimationTest, OppositeQuaternionsOfOneRotationBlendToItAndAConstantAdditiveAddsNothing)
{
    const float half = std::sqrt(0.5f);
    auto turnClip = [this](const char* name, const Quaternionf& rotation)
    {
        AnimationClip& clip = NewClip(name);
        clip.m_Legacy = true;
        QuaternionCurve curve;
        curve.path = "Arm";
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, rotation));
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, rotation));
        clip.m_RotationCurves.push_back(curve);
        clip.OnAfterLoad(kAwakeNewObject);
        return &clip;
    };
    AnimationClip* turn = turnClip("Turn", Quaternionf(0, half, 0, half));
    AnimationClip* flipped = turnClip("Flipped", Quaternionf(0, -half, 0, -half));
    AnimationClip* still = turnClip("Still", Quaternionf(half, 0, 0, half));
    Use({turn, flipped, still});
    StateOf(*still).blendMode = 1;
    Blend({{turn, 0, 1.0f}, {flipped, 0, 1.0f}, {still, 0, 1.0f}});
    const Quaternionf rotation = m_Arm->GetTransform()->GetLocalRotation();
    EXPECT_NEAR(std::fabs(rotation.y), half, 1e-5f);
    EXPECT_NEAR(std::fabs(rotation.w), half, 1e-5f);
    EXPECT_NEAR(rotation.x, 0.0f, 1e-5f);
    EXPECT_NEAR(rotation.z, 0.0f, 1e-5f);
}

TEST_F(LegacyAnimationTest, MoreThanThirtyTwoActiveStatesStillAllContribute)
{
    std::vector<AnimationClip*> clips;
    std::vector<std::string> names;
    for (int i = 0; i < 33; ++i)
        names.push_back("Clip" + std::to_string(100 + i));
    for (int i = 0; i < 33; ++i)
        clips.push_back(&HoldClip(names[size_t(i)].c_str(), {float(i), 0, 0}));
    for (AnimationClip* clip : clips)
        m_Animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
    m_Animation->BuildAnimationStates();
    m_Now = m_Animation->GetStateAtIndex(0)->lastGlobalTime;
    for (AnimationClip* clip : clips)
        Blend({{clip, 0, 1.0f}});
    // The mean of 0..32, each state at 1/33.
    ExpectNear(ArmPosition(), {16.0f, 0, 0});
    EXPECT_FALSE(m_Animation->UpdateActiveStates());
}

TEST_F(LegacyAnimationTest, NonLegacyClipsAreReportedAndGetNoState)
{
    AnimationClip& walk = HoldClip("Walk", {1, 0, 0});
    AnimationClip& modern = HoldClip("Modern", {2, 0, 0});
    modern.m_Legacy = false;
    m_Root->SetName("Hero");
    Use({&walk, &modern});
    EXPECT_EQ(m_Animation->GetStateCount(), 1);
    EXPECT_EQ(m_Animation->FindStateByClip(&modern), nullptr);
    EXPECT_TRUE(Logged("The AnimationClip 'Modern' used by the Animation component 'Hero' must be marked as Legacy."));
}

TEST_F(LegacyAnimationTest, CullingLeavesTheUpdateListWhileNoRendererIsVisible)
{
    CoreString error;
    auto* renderer = static_cast<Renderer*>(AddComponent(*m_Arm, kSpriteRendererClassID, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    m_Animation->m_CullingType = Animation::kCullBasedOnRenderers;
    AnimationClip& walk = HoldClip("Walk", {3, 0, 0});
    Use({&walk});
    EXPECT_FALSE(m_Animation->IsInUpdateList());
    m_Animation->Play(StateOf(walk), Animation::kStopSameLayer);

    renderer->NotifyBecameVisible();
    EXPECT_TRUE(m_Animation->IsInUpdateList());
    ExpectNear(ArmPosition(), {3, 0, 0}); // updated at once
    renderer->NotifyBecameInvisible();
    EXPECT_FALSE(m_Animation->IsInUpdateList());
}

// Older Animation layouts: version 2 kept renderer culling as one flag.
struct StoredAnimation
{
    static const char* GetTypeString() { return "Animation"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(wrapMode, "m_WrapMode");
        if (withOnlyIfVisible)
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
        transfer.Align();
        if (withCullingType)
            transfer.Transfer(cullingType, "m_CullingType");
    }
    int version;
    bool withOnlyIfVisible;
    bool onlyIfVisible;
    bool withCullingType;
    int32_t cullingType;
    int32_t wrapMode = 2;
};

TEST_F(LegacyAnimationTest, TheCullingTypeOfOlderLayoutsLoadsAsRendererCulling)
{
    const struct
    {
        StoredAnimation stored;
        int32_t expected;
    } cases[] = {
        {{2, true, true, false, 0}, Animation::kCullBasedOnRenderers},
        {{2, true, false, false, 0}, Animation::kCullAlwaysAnimate},
        {{2, true, true, true, 0}, Animation::kCullAlwaysAnimate}, // a stored type overrides the flag
        {{3, false, false, true, 2}, Animation::kCullBasedOnRenderers},
        {{3, false, false, true, 3}, Animation::kCullBasedOnRenderers},
        {{3, true, true, false, 0}, Animation::kCullAlwaysAnimate}, // the flag counts only in version 2
    };
    for (auto c : cases)
    {
        m_Animation->m_CullingType = Animation::kCullAlwaysAnimate;
        ReadObjectThroughStoredLayout(*m_Animation, c.stored);
        EXPECT_EQ(m_Animation->m_CullingType, c.expected) << c.stored.version << c.stored.cullingType;
        EXPECT_EQ(m_Animation->m_WrapMode, 2);
    }
}

TEST_F(LegacyAnimationTest, ACrossFadeFadesTheTargetInAndTheOthersOutUntilTheyStop)
{
    AnimationClip& walk = HoldClip("Walk", {1, 0, 0}, 10.0f);
    AnimationClip& run = HoldClip("Run", {0, 1, 0}, 10.0f);
    Use({&walk, &run});
    m_Animation->Play(StateOf(walk), Animation::kStopSameLayer);
    Step(0.0);
    m_Animation->CrossFade(StateOf(run), Animation::kStopSameLayer, true, 0.5f);
    EXPECT_FLOAT_EQ(StateOf(run).endFadeLength, 0.5f);
    Step(0.25);
    EXPECT_NEAR(StateOf(walk).weight, 0.5f, 1e-5f);
    EXPECT_NEAR(StateOf(run).weight, 0.5f, 1e-5f);
    ExpectNear(ArmPosition(), {0.5f, 0.5f, 0});
    Step(0.3);
    EXPECT_FALSE(StateOf(walk).IsEnabled());
    EXPECT_FLOAT_EQ(StateOf(walk).weight, 0.0f);
    EXPECT_TRUE(StateOf(run).IsEnabled());
    EXPECT_FLOAT_EQ(StateOf(run).weight, 1.0f);
}

TEST_F(LegacyAnimationTest, AQueuedCloneStartsWhenAtMostItsFadeLengthIsLeft)
{
    AnimationClip& walk = HoldClip("Walk", {1, 0, 0});
    AnimationClip& wave = HoldClip("Wave", {0, 1, 0});
    walk.m_WrapMode = kWrapOnce;
    Use({&walk, &wave});
    m_Animation->Play(StateOf(walk), Animation::kStopSameLayer);
    AnimationState* clone = m_Animation->QueueCrossFade(StateOf(wave), false, Animation::kStopSameLayer, 0.3f);
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "Wave - Queued Clone");
    EXPECT_EQ(clone->parentName, CoreString("Wave"));
    Step(0.5);
    EXPECT_FALSE(clone->IsEnabled());
    EXPECT_EQ(m_Animation->GetQueue().size(), 1u);
    Step(0.25);
    EXPECT_TRUE(clone->IsEnabled());
    EXPECT_TRUE(m_Animation->GetQueue().empty());

    // A state of another component is refused with the error and no clone.
    AnimationState stranger;
    stranger.Init("Stranger", &wave, kWrapLoop, false, 0.0);
    EXPECT_EQ(m_Animation->QueueCrossFade(stranger, false, Animation::kStopSameLayer, 0.3f), nullptr);
    EXPECT_TRUE(Logged("The animation state Stranger could not be played because it is not attached to the animation "
                       "component!\nYou have to provide an animation state that is attached to the same animation "
                       "component."));
}

TEST_F(LegacyAnimationTest, AOnceStateIsSampledAtTheClipStopInTheFrameItStops)
{
    AnimationClip& reach = NewClip("Reach");
    reach.m_Legacy = true;
    Vector3Curve curve;
    curve.path = "Arm";
    curve.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
    curve.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(4, 0, 0)));
    reach.m_PositionCurves.push_back(curve);
    reach.m_WrapMode = kWrapOnce;
    reach.OnAfterLoad(kAwakeNewObject);
    Use({&reach});
    m_Animation->Play(StateOf(reach), Animation::kStopSameLayer);
    Step(0.5);
    ExpectNear(ArmPosition(), {2, 0, 0});
    Step(0.75);
    EXPECT_FALSE(StateOf(reach).IsEnabled());
    ExpectNear(ArmPosition(), {4, 0, 0});
}

TEST_F(LegacyAnimationTest, TheNetworkProviderWritesTwelveByteRecordsAndReadsThemBack)
{
    AnimationClip& walk = HoldClip("Walk", {1, 0, 0});
    AnimationClip& run = HoldClip("Run", {0, 1, 0});
    m_Animation->m_Animations.push_back(PPtr<AnimationClip>(&walk));
    m_Animation->m_Animations.push_back(PPtr<AnimationClip>(&run));
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    // The provider builds the states first.
    EXPECT_EQ(provider->GetStateCount(*m_Animation), 2);
    StateOf(walk).SetFlag(AnimationState::kEnabled, true);
    StateOf(walk).weight = 0.75f;
    StateOf(walk).time = 1.5;

    uint8_t records[24];
    std::memset(records, 0xAB, sizeof(records));
    provider->WriteStates(*m_Animation, records, 2);
    EXPECT_EQ(records[0], 1);
    EXPECT_EQ(records[1], 0xAB);
    EXPECT_EQ(records[2], 0xAB);
    EXPECT_EQ(records[3], 0xAB);
    float weight = 0.0f;
    float time = 0.0f;
    std::memcpy(&weight, records + 4, 4);
    std::memcpy(&time, records + 8, 4);
    EXPECT_FLOAT_EQ(weight, 0.75f);
    EXPECT_FLOAT_EQ(time, 1.5f);
    EXPECT_EQ(records[12], 0);

    // Reading into the disabled state enables it and restarts its time base.
    AnimationState& second = *m_Animation->GetStateAtIndex(1);
    second.lastGlobalTime = -100.0;
    provider->ReadStates(*m_Animation, records, 1);
    std::memcpy(records + 12, records, 12);
    provider->ReadStates(*m_Animation, records, 2);
    EXPECT_TRUE(second.IsEnabled());
    EXPECT_NE(second.lastGlobalTime, -100.0);
    EXPECT_FLOAT_EQ(second.weight, 0.75f);
    EXPECT_DOUBLE_EQ(second.time, 1.5);
}

TEST_F(LegacyAnimationTest, RemoteRecordsAreClampedToTheStatesAndNonFiniteValuesRefused)
{
    AnimationClip& walk = HoldClip("Walk", {1, 0, 0});
    Use({&walk});
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    uint8_t records[36] = {};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    records[0] = 1;
    std::memcpy(records + 4, &nan, 4);
    // Three records for one state: the two past it are never read.
    provider->ReadStates(*m_Animation, records, 3);
    EXPECT_FALSE(StateOf(walk).IsEnabled());
    EXPECT_FLOAT_EQ(StateOf(walk).weight, 0.0f);
}
} // namespace

namespace
{
// Real player-loop frames, whose animation hook walks the update lists.
// The record of the update lists is counted under the animation label, not the global new's.
TEST(AnimationUpdateListsRecord, IsCountedUnderTheAnimationLabel)
{
    EnsureMemoryManagerReady();
    AnimationUpdateLists* existing = GetAnimationUpdateLists();
    if (existing != nullptr && !(existing->frameList.empty() && existing->fixedList.empty()))
        GTEST_SKIP() << "components are still listed";
    if (existing != nullptr)
        DestroyAnimationUpdateLists();
    CreateAnimationUpdateLists();
    const MemoryManager& memory = GetMemoryManager();
    ASSERT_NE(memory.GetAllocator(kMemAnimation), memory.GetAllocator(kMemNewDelete));
    EXPECT_EQ(memory.GetAllocatorContainingPtr(GetAnimationUpdateLists()), memory.GetAllocator(kMemAnimation));
    if (existing == nullptr)
        DestroyAnimationUpdateLists();
}

class LegacyAnimationFrames : public LegacyAnimationTest, protected PlayerFrameDriver
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        GetPlayerLoopHooks().AnimationUpdate = &UpdateAnimationLists;
    }
};

TEST_F(LegacyAnimationFrames, ComponentsJoinTheirUpdateListAndAdvanceWithThePlayerLoop)
{
    AnimationClip& walk = HoldClip("Walk", {1, 0, 0}, 10.0f);
    walk.m_WrapMode = kWrapLoop;
    Use({&walk});
    m_Animation->Play(StateOf(walk), Animation::kStopSameLayer);
    AnimationUpdateLists& lists = *GetAnimationUpdateLists();
    EXPECT_EQ(lists.frameList.size(), 1u);
    EXPECT_TRUE(lists.fixedList.empty());

    Frame(0.25);
    EXPECT_NEAR(StateOf(walk).time, 0.25, 1e-4);
    ExpectNear(ArmPosition(), {1, 0, 0});

    m_Animation->m_AnimatePhysics = true;
    m_Animation->AddToManager();
    EXPECT_TRUE(lists.frameList.empty());
    EXPECT_EQ(lists.fixedList.size(), 1u);
    Frame(0.1);
    EXPECT_NEAR(StateOf(walk).time, 0.35, 0.021) << "advanced in the fixed steps";

    m_Animation->SetEnabled(false);
    EXPECT_FALSE(m_Animation->IsInUpdateList());
    const double stopped = StateOf(walk).time;
    Frame(0.1);
    EXPECT_EQ(StateOf(walk).time, stopped);
}
} // namespace
