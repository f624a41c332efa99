/*
 * Checks how the bindings between a controller, an avatar and an animation set are derived, and
 * how evaluated values reach the transforms. The fixture writes controller constants and a
 * two-node avatar by hand, so a test decides each mask, parameter and bone. A test first prepares
 * these inputs, then calls Build for the animation set and Bind for the bindings, because the
 * bindings are computed from everything set up before. Where a test loops over cases, it destroys
 * the animation set at the end of each pass so that the next Build starts without one.
 */
#include "Runtime/AnimationClips/Tests/AnimatorBindingsTestSupport.h"
#include "Runtime/AnimationCore/Constants/BlobTransfer.h"
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Constants/LayerConstant.h"
#include "Runtime/AnimationCore/Constants/SkeletonMask.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"

#include <optional>

namespace
{
// A controller constant of hand-made layers and parameters, over an avatar whose skeleton is the
// root and "hips", the root motion bone when asked.
class AnimatorControllerBindingsTest : public AnimatorBindingsTest
{
protected:
    using Mask = std::vector<SkeletonMaskElement>;

    // One layer per entry; no entry (std::nullopt) is a layer without mask.
    void Layers(const std::vector<std::optional<Mask>>& masks)
    {
        // Layers has to run before Parameters, which writes into the constant made here.
        m_Constant = blob::NewRecord<ControllerConstant>(m_Blobs);
        auto* layers = blob::NewElements<OffsetPtr<LayerConstant>>(m_Blobs, uint32_t(masks.size()));
        m_Constant->m_LayerArray.Set(layers, uint32_t(masks.size()));
        for (size_t i = 0; i < masks.size(); ++i)
        {
            LayerConstant* layer = blob::NewRecord<LayerConstant>(m_Blobs);
            layers[i].Set(layer);
            // A layer without an entry keeps a null mask pointer, while an empty Mask gets a real
            // record with zero elements. The two are different inputs and are tested as such.
            if (!masks[i].has_value())
                continue;
            SkeletonMask* mask = blob::NewRecord<SkeletonMask>(m_Blobs);
            auto* elements = blob::NewElements<SkeletonMaskElement>(m_Blobs, uint32_t(masks[i]->size()));
            std::copy(masks[i]->begin(), masks[i]->end(), elements);
            mask->m_Data.Set(elements, uint32_t(masks[i]->size()));
            layer->m_SkeletonMask.Set(mask);
        }
        // The inherited member decides whether Bind sees a controller; a test sets it to null to
        // have none.
        m_ControllerConstant = m_Constant;
    }
    // Parameters of the given kinds, with defaults 2.5, 7 (int) and so on.
    void Parameters(const std::vector<uint32_t>& kinds)
    {
        // The list is created as all floats only to get its size; the loop then overwrites each
        // entry with its own kind.
        ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, uint32_t(kinds.size()), m_Blobs);
        uint32_t floats = 0, ints = 0;
        // The last number of an entry counts within its kind: float, int, float gives 0, 0, 1. Any
        // kind other than kIntType draws from the float counter.
        for (size_t i = 0; i < kinds.size(); ++i)
            values->m_ValueArray[uint32_t(i)]
                = {uint32_t(100 + i), 0, kinds[i], kinds[i] == kIntType ? ints++ : floats++};
        // The defaults are sized from the finished list, so they must be created after the loop.
        ValueArray* defaults = CreateValueArray(*values, m_Blobs);
        // Float defaults rise by one (2.5, 3.5, ...) and none is 0, so a default that was copied
        // can be told from a value left at zero.
        for (uint32_t i = 0; i < defaults->m_FloatValues.count; ++i)
            defaults->m_FloatValues[i] = 2.5f + float(i);
        for (uint32_t i = 0; i < defaults->m_IntValues.count; ++i)
            defaults->m_IntValues[i] = 7;
        m_Constant->m_Values.Set(values);
        m_Constant->m_DefaultValues.Set(defaults);
    }
    // Replaces the fixture's avatar. The argument is a node index: 1 is "hips", -1 means no root
    // motion bone.
    void Avatar(int32_t rootMotionBone)
    {
        auto* skeleton = static_cast<Skeleton*>(Block(sizeof(Skeleton)));
        auto* nodes = static_cast<SkeletonNode*>(Block(2 * sizeof(SkeletonNode)));
        auto* ids = static_cast<uint32_t*>(Block(2 * sizeof(uint32_t)));
        // The first number is the parent's index: the root has none, and node 1 hangs under node
        // 0.
        nodes[0] = {-1, -1};
        nodes[1] = {0, -1};
        // Only the second id is written; the root's stays as Block delivers it, and the tests
        // count on 0 there.
        ids[1] = AnimationNameHash("hips");
        skeleton->m_NodeCount = 2;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(ids);
        // The previous avatar is released before the member is overwritten, so a test can call
        // this once per case.
        DestroyAvatarConstant(m_Avatar, m_Allocator);
        m_Avatar = CreateAvatarConstant(
            skeleton, nullptr, nullptr, nullptr, nullptr, rootMotionBone, animrt::math::xform(), m_Allocator);
    }

    // Holds the records that Layers and Parameters create; m_Constant points into it.
    animrt::memory::ChainedAllocator m_Blobs;
    ControllerConstant* m_Constant = nullptr;
};
} // namespace

TEST_F(AnimatorControllerBindingsTest, LayersCarryRootMotionWhenTheirSkeletonMaskHoldsTheRootMotionBone)
{
    const uint32_t hips = AnimationNameHash("hips");
    const uint32_t arm = AnimationNameHash("arm");
    // No mask, an empty mask, the bone among others, the first element with the bone's hash
    // deciding, the bone absent, the root's empty path.
    const std::vector<std::optional<Mask>> layers = {std::nullopt, Mask {}, Mask {{arm, 1.0f}, {hips, 0.5f}},
        Mask {{hips, 0.0f}, {hips, 1.0f}}, Mask {{arm, 1.0f}}, Mask {{0, 1.0f}}};
    // Without a root motion bone the root's id 0 is looked for.
    const struct
    {
        int32_t rootMotionBone;
        std::vector<uint8_t> expected;
    } cases[] = {{1, {1, 1, 1, 0, 0, 0}}, {-1, {1, 1, 0, 0, 0, 1}}};
    // With bone 1 the third mask gives 1, since a weight of 0.5 is enough, and the fourth gives 0,
    // since its first "hips" element has weight 0 and the later 1.0 is not reached. With -1 only
    // the last mask names id 0, so it alone of the filled masks gives 1.
    for (const auto& c : cases)
    {
        Avatar(c.rootMotionBone);
        Layers(layers);
        SetBuilder empty;
        Build(empty);
        ControllerBindings& bindings = Bind();
        // Stops the test before the loop would index a null list.
        ASSERT_NE(bindings.valueBindings->layerRootMotionFlags, nullptr);
        for (size_t i = 0; i < layers.size(); ++i)
            EXPECT_EQ(bindings.valueBindings->layerRootMotionFlags[i], c.expected[i])
                << "layer " << i << " bone " << c.rootMotionBone;
        DestroyAnimationSet(m_Set.animationSet, m_Allocator);
        // Cleared so that nothing later reaches the freed set.
        m_Set.animationSet = nullptr;
    }
    m_ControllerConstant = nullptr;
    SetBuilder empty;
    Build(empty);
    EXPECT_EQ(Bind().valueBindings->layerRootMotionFlags, nullptr) << "no controller, no layers";
}

TEST_F(AnimatorControllerBindingsTest, CurveDrivenParametersStartFromTheControllersDefaults)
{
    // Only there to create the constant that Parameters fills; the layer itself plays no part.
    Layers({std::nullopt});
    Parameters({kFloatType, kIntType, kFloatType});
    SetBuilder builder;
    builder.floats = {Field("", AnimatedFieldProbe::kClassID, "a"), Field("", AnimatedFieldProbe::kClassID, "b"),
        Field("", AnimatedFieldProbe::kClassID, "c")};
    // The float parameter 0 is driven by value 2, the int parameter by value 0 (kinds differ),
    // the second float parameter by no curve.
    builder.parameterCurves = {2, 0, -1};
    Build(builder);
    ControllerBindings& bindings = Bind();
    const ValueArray& defaults = *bindings.valueBindings->defaultValues;
    // Parameter 0 has default 2.5 and curve 2, so 2.5 appears at index 2 and not at 0. Value 1
    // belongs to no parameter, and the second float parameter's 3.5 has no curve to carry it.
    EXPECT_EQ(defaults.m_FloatValues[2], 2.5f);
    EXPECT_EQ(defaults.m_FloatValues[0], 0.0f) << "an int parameter's default stays out of a float";
    EXPECT_EQ(defaults.m_FloatValues[1], 0.0f);
}

TEST_F(AnimatorControllerBindingsTest, RootChannelsAreWrittenUnlessRootMotionMovesTheRoot)
{
    Transform& root = *m_Root->GetTransform();
    SetBuilder builder;
    // Three channels on the root's empty path, one for each value filled in below.
    builder.transforms = {Channel("", 1), Channel("", 2), Channel("", 3)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    m_Values->m_PositionValues[0] = animrt::math::float4(1, 2, 3, 0);
    // A quaternion of length 2: normalised its w is 1, written as it stands it would be 2.
    m_Values->m_QuaternionValues[0] = animrt::math::float4(0, 0, 0, 2);
    m_Values->m_ScaleValues[0] = animrt::math::float4(2, 2, 2, 1);
    for (bool applyRootMotion : {true, false})
    {
        // The start values differ from the written ones in every channel, and w starts at 0, so a
        // skipped write and a done one give different results.
        root.SetLocalPosition(Vector3f {9, 9, 9});
        root.SetLocalRotation(Quaternionf {0, 1, 0, 0});
        root.SetLocalScale(Vector3f {1, 1, 1});
        // Clears the marks of the setters above, so that any pending change seen later comes from
        // the write under test.
        root.FlushPendingTransformChanges();
        WriteRootTransformValues(bindings, *m_Values, root, applyRootMotion);
        EXPECT_EQ(root.GetLocalPosition(), applyRootMotion ? (Vector3f {9, 9, 9}) : (Vector3f {1, 2, 3}))
            << applyRootMotion;
        EXPECT_EQ(root.GetLocalRotation().w, applyRootMotion ? 0.0f : 1.0f) << applyRootMotion << ": normalised";
        EXPECT_EQ(root.GetLocalScale(), (Vector3f {2, 2, 2})) << applyRootMotion << ": scale always";
        EXPECT_EQ(root.GetPendingChanges(), 0) << applyRootMotion << ": flushed";
    }
}

TEST_F(AnimatorControllerBindingsTest, WithALayoutTransformOnlyChangedChannelsAreMarked)
{
    Transform& arm = Child(*m_Root, "arm");
    // The same position the unchanged cases write, so for them x = 1 is no change.
    arm.SetLocalPosition(Vector3f {1, 2, 3});
    Radir::GameObject* panel = CreateGameObject("panel", "RectTransform", nullptr);
    ASSERT_NE(panel, nullptr);
    m_Objects.push_back(panel->GetInstanceID());
    panel->GetTransform()->SetParent(m_Root->GetTransform());
    const struct
    {
        const char* what;
        bool withLayout;
        float x;
        bool marked;
    } cases[] = {
        {"plain transforms, unchanged", false, 1, true}, // stored straight, always marked
        {"a layout involved, unchanged", true, 1, false},
        {"a layout involved, changed", true, 4, true},
    };
    // The order of the cases matters: the last one moves arm to x = 4, and the unchanged cases
    // need it still at 1.
    for (const auto& c : cases)
    {
        SetBuilder builder;
        builder.transforms = {Channel("arm", 1)};
        // The panel is in the hierarchy in every case; what sets hasRectTransform is that a
        // channel is bound to it.
        if (c.withLayout)
            builder.transforms.push_back(Channel("panel", 3));
        Build(builder);
        ControllerBindings& bindings = Bind();
        EXPECT_EQ(bindings.hasRectTransform, c.withLayout ? 1 : 0) << c.what;
        arm.FlushPendingTransformChanges();
        m_Values->m_PositionValues[0] = animrt::math::float4(c.x, 2, 3, 0);
        // Unlike the root's write, this one leaves its marks pending, which is why they can be
        // read afterwards.
        WriteTransformValues(bindings, *m_Values, nullptr);
        EXPECT_EQ((arm.GetPendingChanges() & kPositionChanged) != 0, c.marked) << c.what;
        EXPECT_EQ(arm.GetLocalPosition().x, c.x) << c.what;
        DestroyAnimationSet(m_Set.animationSet, m_Allocator);
        m_Set.animationSet = nullptr;
    }
}
