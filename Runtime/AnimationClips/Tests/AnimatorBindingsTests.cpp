#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"
#include "Runtime/AnimationClips/Binding/TransformPathHash.h"
#include "Runtime/AnimationClips/Tests/AnimatedFieldProbe.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/Animator/Evaluation/EvaluationAllocation.h"
#include "Runtime/Animator/Evaluation/ValueArrayOperations.h"
#include "Runtime/Animator/Human/Skeleton.h"
#include "Runtime/Animator/Memory/AnimRuntimeAllocator.h"
#include "Runtime/Animator/Records/AnimationSet.h"
#include "Runtime/Animator/Records/AvatarConstant.h"
#include "Runtime/Animator/Records/SkeletonPoseValues.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cmath>
#include <vector>

namespace
{
using animrt::memory::AllocateElements;

// A hand-made animation set: floats, then references, then transform channels in order; the
// transform bindings from `firstConstant` on are constant with `constants`.
struct SetBuilder
{
    std::vector<GenericBinding> floats;
    std::vector<GenericBinding> pptrs;
    std::vector<TransformBinding> transforms;
    std::vector<float> constants;
    size_t firstConstant = ~size_t(0);
};

class AnimatorBindingsTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Avatar = CreateDefaultAvatarConstant(m_Allocator);
        m_Root = &NewGameObject("root");
    }
    void TearDown() override
    {
        DestroyControllerBindings(m_Controller, m_Allocator);
        DestroyAvatarTransformBindings(m_AvatarBindings, m_Allocator);
        DestroyValueArray(m_Values, m_Allocator);
        if (m_Set.animationSet != nullptr)
            DestroyAnimationSet(m_Set.animationSet, m_Allocator);
        DestroyAvatarConstant(m_Avatar, m_Allocator);
        for (void* block : m_Blocks)
            m_Allocator.Deallocate(block);
        AnimationClipTest::TearDown();
    }

    Transform& Child(Radir::GameObject& parent, const char* name)
    {
        Radir::GameObject& child = NewGameObject(name);
        child.GetTransform()->SetParent(parent.GetTransform());
        return *child.GetTransform();
    }
    static GenericBinding Field(const char* path, uint16_t classID, const char* attribute)
    {
        GenericBinding binding;
        binding.path = AnimationNameHash(path);
        binding.attribute = AnimationNameHash(attribute);
        binding.classID = classID;
        return binding;
    }
    static TransformBinding Channel(const char* path, uint32_t attribute)
    {
        return TransformBinding {AnimationNameHash(path), int32_t(attribute)};
    }

    const AnimationSetBindings& Build(SetBuilder& builder)
    {
        m_Builder = builder;
        SetBuilder& b = m_Builder;
        m_Set = AnimationSetBindings {};
        m_Set.floatCount = b.floats.size();
        m_Set.floatBindings = b.floats.data();
        m_Set.pptrCount = b.pptrs.size();
        m_Set.pptrBindings = b.pptrs.data();
        m_Set.transformCount = b.transforms.size();
        m_Set.transformBindings = b.transforms.data();
        m_Set.firstConstantTransform = std::min(b.firstConstant, b.transforms.size());
        m_Set.constantValueCount = b.constants.size();
        m_Set.constantValues = b.constants.data();
        AnimationSet* set = CreateAnimationSet(0, 1, 0, m_Allocator);
        const uint32_t count = uint32_t(b.floats.size() + b.pptrs.size() + b.transforms.size());
        set->valueConstant = CreateValueArrayConstant(kFloatType, count, m_Allocator);
        uint32_t at = 0;
        for (size_t k = 0; k < b.floats.size(); ++k)
            set->valueConstant->m_ValueArray[at++] = {b.floats[k].attribute, 0, kFloatType, uint32_t(k)};
        for (size_t k = 0; k < b.pptrs.size(); ++k)
            set->valueConstant->m_ValueArray[at++] = {b.pptrs[k].attribute, 0, kIntType, uint32_t(k)};
        uint32_t position = 0, rotation = 0, scale = 0;
        for (const TransformBinding& t : b.transforms)
        {
            const uint32_t type = t.attribute == 1 ? kPositionType : t.attribute == 3 ? kScaleType : kQuaternionType;
            uint32_t& counter = type == kPositionType ? position : type == kScaleType ? scale : rotation;
            set->valueConstant->m_ValueArray[at++] = {t.path, 0, type, counter++};
        }
        m_Set.animationSet = set;
        return m_Set;
    }
    ControllerBindings& Bind(bool trim = false)
    {
        DestroyControllerBindings(m_Controller, m_Allocator);
        m_Controller = CreateControllerBindings(m_Set, *m_Root->GetTransform(), *m_Avatar, nullptr, trim, m_Allocator);
        DestroyValueArray(m_Values, m_Allocator);
        m_Values = CreateValueArray(*m_Controller->valueBindings->valueConstant, m_Allocator);
        ValueArrayCopy(*m_Controller->valueBindings->defaultValues, *m_Values);
        return *m_Controller;
    }
    void* Block(size_t size)
    {
        m_Blocks.push_back(m_Allocator.Allocate(size, 16));
        std::memset(m_Blocks.back(), 0, size);
        return m_Blocks.back();
    }

    animrt::memory::AnimRuntimeAllocator m_Allocator {kMemAnimation};
    AvatarConstant* m_Avatar = nullptr;
    Radir::GameObject* m_Root = nullptr;
    SetBuilder m_Builder;
    AnimationSetBindings m_Set {};
    ControllerBindings* m_Controller = nullptr;
    AvatarTransformBindings* m_AvatarBindings = nullptr;
    ValueArray* m_Values = nullptr;
    std::vector<void*> m_Blocks;
};
} // namespace

TEST(TransformPathHash, PathsHashAsTheirJoinedNames)
{
    const uint32_t child = AppendPathHash(kRootPathState, "arm");
    EXPECT_EQ(~child, AnimationNameHash("arm"));
    EXPECT_EQ(~AppendPathHash(child, "hand"), AnimationNameHash("arm/hand"));
    EXPECT_EQ(~kRootPathState, 0u) << "the root's empty path";
}

TEST_F(AnimatorBindingsTest, AGenericAvatarBindsNoNodeButCurvesBindByPath)
{
    Transform& arm = Child(*m_Root, "arm");
    Transform& hand = Child(arm.GetGameObject(), "hand");
    // A skeleton of the root and the arm, without a human.
    auto* skeleton = static_cast<Skeleton*>(Block(sizeof(Skeleton)));
    auto* nodes = static_cast<SkeletonNode*>(Block(2 * sizeof(SkeletonNode)));
    auto* ids = static_cast<uint32_t*>(Block(2 * sizeof(uint32_t)));
    nodes[0] = {-1, -1};
    nodes[1] = {0, -1};
    ids[1] = AnimationNameHash("arm");
    skeleton->m_NodeCount = 2;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    DestroyAvatarConstant(m_Avatar, m_Allocator);
    m_Avatar
        = CreateAvatarConstant(skeleton, nullptr, nullptr, nullptr, nullptr, -1, animrt::math::xform(), m_Allocator);

    m_AvatarBindings = CreateAvatarTransformBindings(*m_Root->GetTransform(), *m_Avatar, m_Allocator);
    EXPECT_EQ(m_AvatarBindings->nodeCount, 2u);
    EXPECT_EQ(m_AvatarBindings->boundMask, 0);
    EXPECT_EQ(m_AvatarBindings->nodeTransforms[0], nullptr);
    EXPECT_EQ(m_AvatarBindings->nodeTransforms[1], nullptr);

    SetBuilder builder;
    builder.transforms = {Channel("arm", 1), Channel("arm/hand", 2), Channel("", 3), Channel("arm/missing", 1)};
    builder.floats = {Field("arm/hand", AnimatedFieldProbe::kClassID, "m_Speed")}; // no such component there
    Build(builder);
    ControllerBindings& bindings = Bind();
    ASSERT_EQ(bindings.transformCount, 4u);
    EXPECT_EQ(bindings.transforms[0].targetObject, &arm);
    EXPECT_EQ(bindings.transforms[1].targetObject, &hand);
    EXPECT_EQ(bindings.transforms[2].targetObject, m_Root->GetTransform());
    EXPECT_EQ(bindings.transforms[3].targetObject, nullptr) << "a missing path stays unbound";
    EXPECT_EQ(bindings.floats[0].bindType, GenericBoundCurve::kUnbound) << "a missing class stays unbound";
    EXPECT_EQ(bindings.rootScaleIndex, 0);
    EXPECT_EQ(bindings.rootPositionIndex, -1);
    EXPECT_EQ(bindings.changeMask, 11);
    EXPECT_EQ(bindings.valueBindings->skeletonValueIndices[1].positionIndex, 0);
    EXPECT_EQ(bindings.valueBindings->skeletonValueIndices[0].scaleIndex, 0);

    // Unbound records write nothing; bound ones reach their transforms.
    m_Values->m_PositionValues[0] = animrt::math::float4(4, 5, 6, 0);
    m_Values->m_PositionValues[1] = animrt::math::float4(9, 9, 9, 0);
    m_Values->m_FloatValues[0] = 3.0f;
    WriteBoundFloatValues(bindings, *m_Values);
    WriteTransformValues(bindings, *m_Values, nullptr);
    EXPECT_EQ(arm.GetLocalPosition(), (Vector3f {4, 5, 6}));
    EXPECT_NE(arm.GetPendingChanges() & kPositionChanged, 0);
}

TEST_F(AnimatorBindingsTest, OfTwoTransformsWithOnePathTheFirstInPreOrderGetsTheCurves)
{
    Transform& first = Child(*m_Root, "twin");
    Transform& nested = Child(first.GetGameObject(), "leaf");
    Transform& second = Child(*m_Root, "twin");
    Child(second.GetGameObject(), "leaf");
    SetBuilder builder;
    builder.transforms = {Channel("twin", 1), Channel("twin/leaf", 1)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    EXPECT_EQ(bindings.transforms[0].targetObject, &first);
    EXPECT_EQ(bindings.transforms[1].targetObject, &nested);
}

TEST_F(AnimatorBindingsTest, TrimmingDropsTrailingConstantsThatEqualTheDefaults)
{
    const struct
    {
        float offset;
        bool dropped;
    } cases[] = {{0.00002f, false}, {0.000005f, true}, {0.0f, true}};
    Transform& arm = Child(*m_Root, "arm");
    arm.SetLocalPosition(Vector3f {1, 2, 3});
    Transform& turned = Child(*m_Root, "turned");
    turned.SetLocalRotation(EulerToQuaternion(Vector3f {0, 1.5707964f, 0}, kOrderZXY));
    for (const auto& c : cases)
    {
        SetBuilder builder;
        builder.transforms = {Channel("arm", 2), Channel("turned", 4), Channel("arm", 1)};
        builder.firstConstant = 1;
        builder.constants = {0, 90, 0, 1 + c.offset, 2, 3};
        Build(builder);
        ControllerBindings& bindings = Bind(true);
        EXPECT_EQ(bindings.transformCount, c.dropped ? 1u : 3u) << c.offset;
        EXPECT_EQ(bindings.constantsTrimmed, c.dropped ? 1 : 0) << c.offset;
        EXPECT_EQ(bindings.valueBindings->valueConstant->m_ValueArray.count, c.dropped ? 1u : 3u);
    }
}

TEST_F(AnimatorBindingsTest, ChangedFieldsOfOneComponentNotifyItOnceAfterTheirWrites)
{
    Transform& child = Child(*m_Root, "child");
    CoreString error;
    auto* probe = static_cast<AnimatedFieldProbe*>(
        AddComponent(child.GetGameObject(), AnimatedFieldProbe::kClassID, nullptr, &error));
    ASSERT_NE(probe, nullptr) << error.c_str();
    ASSERT_NE(GetAnimationBindingCache(), nullptr);
    SetBuilder builder;
    builder.floats = {Field("child", AnimatedFieldProbe::kClassID, "m_Speed"),
        Field("child", AnimatedFieldProbe::kClassID, "m_Tint.g")};
    builder.floats[1].attribute
        = CreateGenericBinding(*GetAnimationBindingCache(), "child", AnimatedFieldProbe::kClassID, 0, "m_Tint.g", false)
              .attribute;
    builder.floats[0].attribute
        = CreateGenericBinding(*GetAnimationBindingCache(), "child", AnimatedFieldProbe::kClassID, 0, "m_Speed", false)
              .attribute;
    Build(builder);
    ControllerBindings& bindings = Bind();
    ASSERT_NE(bindings.floats[0].bindType, GenericBoundCurve::kUnbound);
    ASSERT_NE(bindings.floats[1].bindType, GenericBoundCurve::kUnbound);

    m_Values->m_FloatValues[0] = 2.0f;
    m_Values->m_FloatValues[1] = 0.5f;
    WriteBoundFloatValues(bindings, *m_Values);
    EXPECT_EQ(probe->m_Speed, 2.0f);
    EXPECT_EQ(probe->m_Tint.g, 0.5f);
    EXPECT_EQ(probe->m_AnimatedNotifications, 1);
    WriteBoundFloatValues(bindings, *m_Values);
    EXPECT_EQ(probe->m_AnimatedNotifications, 1) << "unchanged values notify nobody";

    // Destroyed, the component's records are cleared and skipped.
    DestroyObjectNow(probe);
    EXPECT_EQ(bindings.floats[0].bindType, GenericBoundCurve::kUnbound);
    EXPECT_EQ(bindings.floats[0].targetObject, nullptr);
    m_Values->m_FloatValues[0] = 4.0f;
    WriteBoundFloatValues(bindings, *m_Values);
}

TEST_F(AnimatorBindingsTest, ADestroyedTransformsRecordsAreClearedAndSkipped)
{
    Transform& arm = Child(*m_Root, "arm");
    SetBuilder builder;
    builder.transforms = {Channel("arm", 1), Channel("arm", 2)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    ASSERT_EQ(bindings.transforms[0].targetObject, &arm);
    DestroyGameObjectHierarchy(arm.GetGameObject());
    for (size_t i = 0; i < bindings.transformCount; ++i)
    {
        EXPECT_EQ(bindings.transforms[i].targetObject, nullptr);
        EXPECT_EQ(bindings.transforms[i].bindType, GenericBoundCurve::kUnbound);
    }
    WriteTransformValues(bindings, *m_Values, nullptr);
}

TEST_F(AnimatorBindingsTest, AZeroLengthRotationWritesTheIdentity)
{
    Transform& arm = Child(*m_Root, "arm");
    SetBuilder builder;
    builder.transforms = {Channel("arm", 2)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    for (const animrt::math::float4& q : {animrt::math::float4(0, 0, 0, 0), animrt::math::float4(0, 0, 0, 1e-6f)})
    {
        arm.SetLocalRotation(Quaternionf {0, 0.6f, 0, 0.8f});
        m_Values->m_QuaternionValues[0] = q;
        WriteTransformValues(bindings, *m_Values, nullptr);
        const Quaternionf written = arm.GetLocalRotation();
        EXPECT_EQ(written.x, 0.0f);
        EXPECT_EQ(written.y, 0.0f);
        EXPECT_EQ(written.w, 1.0f) << q.w;
    }
    m_Values->m_QuaternionValues[0] = animrt::math::float4(0, 0, 0, 2);
    WriteTransformValues(bindings, *m_Values, arm.GetParent());
    EXPECT_EQ(arm.GetLocalRotation().w, 1.0f) << "divided by its length";
}

TEST_F(AnimatorBindingsTest, RootCurvesCountByWhetherRootMotionIsApplied)
{
    const struct
    {
        uint32_t attribute;
        bool withRootMotion;
        bool without;
    } cases[] = {{1, false, true}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases)
    {
        SetBuilder builder;
        builder.transforms = {Channel("", c.attribute)};
        Build(builder);
        ControllerBindings& bindings = Bind();
        EXPECT_EQ(RootHasCurveValues(bindings, true), c.withRootMotion) << c.attribute;
        EXPECT_EQ(RootHasCurveValues(bindings, false), c.without) << c.attribute;
    }
}

TEST_F(AnimatorBindingsTest, AnAnimatedLayoutFieldMarksItsPendingPosition)
{
    Radir::GameObject* panel = CreateGameObject("panel", "RectTransform", nullptr);
    ASSERT_NE(panel, nullptr);
    m_Objects.push_back(panel->GetInstanceID());
    Transform& layout = *panel->GetTransform();
    layout.SetParent(m_Root->GetTransform());
    SetBuilder builder;
    // The size moves no pivot, so the layout sends nothing of its own and the pending bit stays.
    builder.floats = {CreateGenericBinding(*GetAnimationBindingCache(), "panel", 224, 0, "m_SizeDelta.x", false)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    ASSERT_NE(bindings.floats[0].bindType, GenericBoundCurve::kUnbound);
    layout.FlushPendingTransformChanges();
    ASSERT_EQ(layout.GetPendingChanges() & kPositionChanged, 0);

    m_Values->m_FloatValues[0] = 12.0f;
    WriteBoundFloatValues(bindings, *m_Values);
    EXPECT_NE(layout.GetPendingChanges() & kPositionChanged, 0);
}
