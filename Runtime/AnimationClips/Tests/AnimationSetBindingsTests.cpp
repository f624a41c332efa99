/*
 * Builds animation sets from small hand-made clips and checks how their curves are merged into one
 * binding order, one value layout and one curve table per clip. A test describes its curves with
 * TransformCurve or PropertyCurve, turns them into clips with MakeClip and passes those to Build,
 * which makes the bindings with or without a controller. The fixture holds one set of bindings at
 * a time, so a second Build frees what the first returned.
 */
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Binding/AnimationSetClipMemory.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Evaluation/ClipMemory.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"

#include <vector>

namespace
{
// The attribute decides how many curves a binding takes from its clip: 3 for a position (1), a
// scale (3) or Euler angles (4), 4 for a rotation (2), and 1 for an attribute such as 9. The curve
// numbers the tests expect are running sums of these counts.
GenericBinding TransformCurve(const char* path, uint32_t attribute, uint8_t customType = 0)
{
    GenericBinding binding;
    binding.path = AnimationNameHash(path);
    binding.attribute = attribute;
    binding.classID = 4;
    binding.customType = customType;
    return binding;
}

// The path is the same for every property curve, so two of them differ only by class, attribute,
// reference flag and custom type.
GenericBinding PropertyCurve(uint16_t classID, const char* attribute, bool isPPtrCurve = false, uint8_t customType = 0)
{
    GenericBinding binding;
    binding.path = AnimationNameHash("body");
    binding.attribute = AnimationNameHash(attribute);
    binding.classID = classID;
    binding.isPPtrCurve = isPPtrCurve;
    binding.customType = customType;
    return binding;
}

// A null array becomes an empty vector, so a table that was not made fails the comparison instead
// of being read through null.
std::vector<int16_t> Curves(const int16_t* curves, size_t count)
{
    return curves != nullptr ? std::vector<int16_t>(curves, curves + count) : std::vector<int16_t>();
}

class AnimationSetBindingsTest : public AnimationClipTest
{
protected:
    void TearDown() override
    {
        DestroyAnimationSetBindings(m_Bindings, m_Allocator);
        AnimationClipTest::TearDown();
    }

    // A clip whose first `sampled` curves are dense and the rest constant with these values.
    AnimationClip& MakeClip(
        const std::vector<GenericBinding>& bindings, uint32_t sampled, const std::vector<float>& constants = {})
    {
        AnimationClip& clip = NewClip();
        animrt::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
        ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
        // Curves are numbered through the clip's bindings in order, so this count is also the
        // index of the first constant curve. With 4 sampled curves, constants[0] is the value of
        // curve 4.
        muscle->m_Clip->m_DenseClip.m_CurveCount = sampled;
        // A clip whose curves are all sampled passes no constants. Otherwise one value is needed
        // for each curve after the sampled ones; the count is not checked here.
        if (!constants.empty())
        {
            // The callers pass temporary vectors, so the values are copied into memory from the
            // allocator that also made the muscle clip.
            float* values = static_cast<float*>(allocator.Allocate(constants.size() * sizeof(float), 4));
            std::copy(constants.begin(), constants.end(), values);
            muscle->m_Clip->m_ConstantClip.data.Set(values, uint32_t(constants.size()));
        }
        clip.SetMuscleClip(muscle, 1);
        clip.m_ClipBindingConstant.genericBindings.assign(bindings.begin(), bindings.end());
        return clip;
    }

    // The list may hold null clips, which keep their place in the set. The returned reference is
    // good until the next Build or the end of the test, as both destroy m_Bindings.
    const AnimationSetBindings& Build(std::vector<AnimationClip*> clips, const ControllerConstant* controller = nullptr)
    {
        // On the first call m_Bindings is still null; later calls free the earlier set here, so a
        // test may build more than once.
        DestroyAnimationSetBindings(m_Bindings, m_Allocator);
        m_Bindings = controller != nullptr
            ? CreateAnimationSetBindingsFromClips(controller, clips.data(), uint32_t(clips.size()), m_Allocator)
            : CreateClipOnlyAnimationSetBindings(clips.data(), uint32_t(clips.size()), m_Allocator);
        return *m_Bindings;
    }

    // Whatever is made with this allocator, bindings and clip memory alike, has to be destroyed
    // with it too.
    animrt::memory::AnimRuntimeAllocator m_Allocator {kMemAnimation};
    AnimationSetBindings* m_Bindings = nullptr;
};
} // namespace

// The first clip numbers its curves rotation 0-3, right 4-6, left 7-9; the second has left 0-2 and
// right 3-5. Only left holds equal values in both, so its three values are stored once in the set.
// A transform that is constant within each clip but differs between them, like right, still counts
// as animated.
TEST_F(AnimationSetBindingsTest, TransformsConstantAlikeInEveryClipSortLastAndKeepTheirValues)
{
    // "hip" rotation is animated; "left" is (1, 2, 3) in both clips; "right" is (1, 2, 3), then (1, 2, 4).
    const GenericBinding rotation = TransformCurve("hip", 2);
    const GenericBinding left = TransformCurve("left", 1);
    const GenericBinding right = TransformCurve("right", 1);
    AnimationClip& first = MakeClip({rotation, right, left}, 4, {1, 2, 3, 1, 2, 3});
    AnimationClip& second = MakeClip({left, right}, 0, {1, 2, 3, 1, 2, 4});
    const AnimationSetBindings& set = Build({&first, &second});

    ASSERT_EQ(set.transformCount, 3u);
    // Among the animated bindings, positions come before rotations. The other position, left,
    // follows the rotation only because it is constant.
    EXPECT_EQ(set.transformBindings[0].path, right.path);
    EXPECT_EQ(set.transformBindings[1].path, rotation.path);
    EXPECT_EQ(set.transformBindings[2].path, left.path);
    EXPECT_EQ(set.firstConstantTransform, 2u);
    EXPECT_EQ(std::vector<float>(set.constantValues, set.constantValues + set.constantValueCount),
        (std::vector<float> {1, 2, 3}));

    const AnimationSet& animationSet = *set.animationSet;
    // One entry per position value of the set, right then left, holds its first curve in that
    // clip: 4 and 7 here, but 3 and 0 in the second clip, which lists the two the other way round.
    EXPECT_EQ(Curves(animationSet.clips[0].positionCurves, 2), (std::vector<int16_t> {4, 7}));
    EXPECT_EQ(Curves(animationSet.clips[0].rotationCurves, 1), (std::vector<int16_t> {0}));
    EXPECT_EQ(Curves(animationSet.clips[1].positionCurves, 2), (std::vector<int16_t> {3, 0}));
    // -1 marks a value the clip has no curve for; the second clip does not touch "hip".
    EXPECT_EQ(Curves(animationSet.clips[1].rotationCurves, 1), (std::vector<int16_t> {-1}));
    // A kind of which the clip animates every value is written without a look for defaults.
    EXPECT_EQ(animationSet.clips[0].animatedKinds, kAnimatedPositions | kAnimatedRotations);
    EXPECT_EQ(animationSet.clips[1].animatedKinds, kAnimatedPositions);
    // Trailing constant curves need no sampling: the last animated binding ends at curve 7.
    EXPECT_EQ(animationSet.clips[0].usedCurveCount, 7);
    // Here the constant curves 0-2 come first, so they cannot be cut off: right starts at curve 3
    // and ends the count at 3 + 3 = 6.
    EXPECT_EQ(animationSet.clips[1].usedCurveCount, 6);

    const ValueArrayConstant& values = *animationSet.valueConstant;
    ASSERT_EQ(values.m_ValueArray.count, 3u);
    // The columns are ID, type and index. The index counts within one type: right and left are
    // positions 0 and 1, while the rotation starts its own count at 0.
    const uint32_t expected[3][3] = {{right.path, 6, 0}, {rotation.path, 7, 0}, {left.path, 6, 1}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(values.m_ValueArray[i].m_ID, expected[i][0]);
        EXPECT_EQ(values.m_ValueArray[i].m_Type, expected[i][1]);
        EXPECT_EQ(values.m_ValueArray[i].m_Index, expected[i][2]);
    }
    EXPECT_EQ(animationSet.clipValueParameter, 4);
    EXPECT_FALSE(animationSet.hasRootMotionCurves);
}

TEST_F(AnimationSetBindingsTest, ValuesFollowTheSetOrderAndEachClipMapsItsCurves)
{
    // Path hashes: "b" < "a" (unsigned).
    const GenericBinding scale = TransformCurve("b", 3);
    // The custom type 12 given here comes back below as Euler order 2.
    const GenericBinding euler = TransformCurve("a", 4, 12);
    const GenericBinding position = TransformCurve("c", 1);
    const GenericBinding rotation = TransformCurve("b", 2);
    const GenericBinding tint = PropertyCurve(212, "m_Color.r");
    const GenericBinding sprite = PropertyCurve(212, "m_Sprite", true, 23);
    const GenericBinding speed = PropertyCurve(95, "Speed");
    const GenericBinding gravity = PropertyCurve(95, "GravityWeight");
    // The muscle curve takes up curve 16 in the clip but gets no float value, which is why tint,
    // speed, gravity and muscle together give a floatCount of 3.
    GenericBinding muscle = PropertyCurve(95, "", false, 8);
    muscle.attribute = 3;
    const GenericBinding odd = TransformCurve("d", 9);
    const std::vector<GenericBinding> bindings
        = {scale, euler, tint, sprite, position, rotation, speed, muscle, gravity, odd};
    // Curves: scale 0-2, euler 3-5, tint 6, sprite 7, position 8-10, rotation 11-14, speed 15,
    // muscle 16, gravity 17, odd 18.
    AnimationClip& clip = MakeClip(bindings, 19);
    ClipMuscleConstant& muscleClip = *clip.GetMuscleClipConstant();
    // This has to be set before Build. Index 30 lies past the clip's 19 curves and raises the used
    // count to 30 + 1 = 31.
    muscleClip.m_IndexArray[0] = 30; // a motion curve
    const AnimationSetBindings& set = Build({&clip, nullptr});
    const AnimationSet& animationSet = *set.animationSet;

    ASSERT_EQ(set.transformCount, 5u);
    // Kinds go position, rotation, scale, then the rest, and by path hash within a kind.
    // Quaternion and Euler bindings are one kind, so the attributes run 1, 2, 4, 3, 9.
    const uint32_t order[5][2]
        = {{position.path, 1}, {rotation.path, 2}, {euler.path, 4}, {scale.path, 3}, {odd.path, 9}};
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(set.transformBindings[i].path, order[i][0]) << i;
        EXPECT_EQ(uint32_t(set.transformBindings[i].attribute), order[i][1]) << i;
    }
    ASSERT_EQ(set.floatCount, 3u);
    EXPECT_EQ(set.floatBindings[0].classID, 95) << "classes in order, transforms before all";
    EXPECT_EQ(set.floatBindings[2], tint);
    ASSERT_EQ(set.pptrCount, 1u);
    EXPECT_EQ(set.pptrBindings[0], sprite);

    const AnimationSetClip& record = animationSet.clips[0];
    EXPECT_EQ(Curves(record.positionCurves, 1), (std::vector<int16_t> {8}));
    // Both rotation tables cover the same two slots: slot 0 is "b", read as a quaternion from
    // curve 11, and slot 1 is "a", read as Euler angles from curve 3. Each table holds -1 where
    // the other one applies.
    EXPECT_EQ(Curves(record.rotationCurves, 2), (std::vector<int16_t> {11, -1}));
    EXPECT_EQ(Curves(record.eulerCurves, 2), (std::vector<int16_t> {-1, 3}));
    EXPECT_EQ(Curves(record.eulerOrders, 2), (std::vector<int16_t> {-1, 2}));
    EXPECT_EQ(Curves(record.scaleCurves, 1), (std::vector<int16_t> {0}));
    EXPECT_EQ(record.animatedKinds, kAnimatedPositions | kAnimatedScales) << "a rotation by Euler curves takes a look";
    EXPECT_EQ(Curves(record.pptrCurves, 1), (std::vector<int16_t> {7}));
    // Tint is the last float, since class 212 sorts after 95, and it reads curve 6.
    EXPECT_EQ(record.floatCurves[2], 6);
    EXPECT_EQ(record.usedCurveCount, 31) << "a muscle index past the curves counts";
    EXPECT_TRUE(animationSet.hasRootMotionCurves);

    // A missing clip keeps its record empty.
    EXPECT_EQ(animationSet.clips[1].clip, nullptr);
    EXPECT_EQ(animationSet.clips[1].floatCurves, nullptr);

    // Floats, references, then transforms in the value layout; the gravity weight found by name.
    const ValueArrayConstant& values = *animationSet.valueConstant;
    ASSERT_EQ(values.m_ValueArray.count, 3u + 1u + 5u);
    // Index 3 follows the three floats and is the sprite reference; index 8 is the last transform,
    // the one with attribute 9.
    EXPECT_EQ(values.m_ValueArray[3].m_Type, 3u);
    EXPECT_EQ(values.m_ValueArray[8].m_Type, 10u) << "a channel no value kind holds";
    EXPECT_EQ(animationSet.gravityWeightIndex, FindValueIndex(&values, AnimationNameHash("GravityWeight")));
    EXPECT_NE(animationSet.gravityWeightIndex, -1);

    // This call destroys the bindings that set, animationSet, record and values refer to, so none
    // of them may be read past here. A set without the gravity curve reports -1.
    const AnimationSetBindings& plain = Build({&MakeClip({position}, 3)});
    EXPECT_EQ(plain.animationSet->gravityWeightIndex, -1);
}

// The clip's curves are position 0-2, rotation 3-6 and speed 7. The controller is put together by
// hand from separately allocated records, and the test has to free each of them itself.
TEST_F(AnimationSetBindingsTest, ParametersAndLayerMasksComeFromTheController)
{
    const GenericBinding speed = PropertyCurve(95, "Speed");
    const GenericBinding position = TransformCurve("arm", 1);
    const GenericBinding root = TransformCurve("", 2);
    AnimationClip& clip = MakeClip({position, root, speed}, 8);

    animrt::memory::AnimRuntimeAllocator& allocator = m_Allocator;
    ControllerConstant* controller = blob::NewRecord<ControllerConstant>(allocator);
    ValueArrayConstant* parameters = CreateValueArrayConstant(kFloatType, 2, allocator);
    // No curve matches Jump, so its entry must be -1. Speed matches the only float curve and gets
    // float value 0.
    parameters->m_ValueArray[0].m_ID = AnimationNameHash("Jump");
    parameters->m_ValueArray[1].m_ID = AnimationNameHash("Speed");
    controller->m_Values.Set(parameters);
    // Layer 0 masks nothing; layer 1 lists "arm" with weight 0 only.
    SkeletonMask* skeleton = blob::NewRecord<SkeletonMask>(allocator);
    SkeletonMaskElement* element = blob::NewRecord<SkeletonMaskElement>(allocator);
    element->m_PathHash = position.path;
    skeleton->m_Data.Set(element, 1);
    OffsetPtr<LayerConstant>* layers
        = static_cast<OffsetPtr<LayerConstant>*>(allocator.Allocate(2 * sizeof(OffsetPtr<LayerConstant>), 8));
    // Allocate returns raw memory, so each pointer is constructed in place before Set is called on
    // it.
    new (&layers[0]) OffsetPtr<LayerConstant>();
    new (&layers[1]) OffsetPtr<LayerConstant>();
    layers[0].Set(blob::NewRecord<LayerConstant>(allocator));
    layers[1].Set(blob::NewRecord<LayerConstant>(allocator));
    layers[1]->m_SkeletonMask.Set(skeleton);
    controller->m_LayerArray.Set(layers, 2);

    const AnimationSet& set = *Build({&clip}, controller).animationSet;
    EXPECT_EQ(set.parameterCount, 2u);
    EXPECT_EQ(set.parameterCurveIndex[0], -1);
    EXPECT_EQ(set.parameterCurveIndex[1], 0);
    ASSERT_EQ(set.layerCount, 2u);
    // A layer without a skeleton mask lets all values through. The mask of layer 1 shuts off both
    // transforms but leaves the float on.
    const ValueArrayMask& open = *set.layerMasks[0];
    const ValueArrayMask& masked = *set.layerMasks[1];
    EXPECT_EQ(open.m_FloatValues[0], 1);
    EXPECT_EQ(open.m_PositionValues[0], 1);
    EXPECT_EQ(open.m_QuaternionValues[0], 1);
    EXPECT_EQ(masked.m_FloatValues[0], 1);
    EXPECT_EQ(masked.m_PositionValues[0], 0);
    EXPECT_EQ(masked.m_QuaternionValues[0], 0) << "the root is in only with a weighted path";

    // A null controller without clips gives null, not an empty set of bindings.
    EXPECT_EQ(CreateAnimationSetBindingsFromClips(nullptr, nullptr, 0, m_Allocator), nullptr);
    // The bindings were made from the controller, so they go before its parts are freed. Clearing
    // the pointer keeps TearDown from destroying them a second time.
    DestroyAnimationSetBindings(m_Bindings, m_Allocator);
    m_Bindings = nullptr;
    // The layer records are reached through the layers array, so they are freed before the array
    // is.
    allocator.Deallocate(layers[0].Get());
    allocator.Deallocate(layers[1].Get());
    allocator.Deallocate(layers);
    allocator.Deallocate(element);
    allocator.Deallocate(skeleton);
    DestroyValueArrayConstant(parameters, allocator);
    allocator.Deallocate(controller);
}

// With one position fewer, 10922 * 3 = 32766 curves end at index 32765, below the int16 maximum of
// 32767. A clip over the limit does not fail the build: it keeps its place in the set with null
// tables, and its bindings are not merged.
TEST_F(AnimationSetBindingsTest, AClipWhoseCurveIndicesPassInt16TakesNoPart)
{
    // 10923 positions take 32769 curves: the last index would not fit an int16.
    std::vector<GenericBinding> many;
    for (int i = 0; i < 10923; ++i)
        many.push_back(TransformCurve(std::to_string(i).c_str(), 1));
    AnimationClip& tooLarge = MakeClip(many, 32769);
    // MakeClip has copied the bindings, so the first clip keeps all 10923.
    many.pop_back();
    AnimationClip& fits = MakeClip(many, 32766);
    const AnimationSetBindings& set = Build({&tooLarge, &fits});
    // The one path that only the large clip has is not in the count.
    EXPECT_EQ(set.transformCount, 10922u);
    EXPECT_EQ(set.animationSet->clips[0].positionCurves, nullptr);
    ASSERT_NE(set.animationSet->clips[1].positionCurves, nullptr);
    EXPECT_EQ(set.animationSet->clips[1].usedCurveCount, 32766);
}

// The dense position takes curves 0-2 and the constant one 3-5, so only 3 curves need sampling.
// The null clip keeps its slot in the memory record, but the slot stays null.
TEST_F(AnimationSetBindingsTest, ClipMemoryIsMadeForClipsWithAMuscleClipOnly)
{
    const GenericBinding animated = TransformCurve("arm", 1);
    const GenericBinding constant = TransformCurve("leg", 1);
    AnimationClip& clip = MakeClip({animated, constant}, 3, {1, 2, 3});
    const AnimationSetBindings& set = Build({&clip, nullptr});
    EXPECT_EQ(set.animationSet->clips[0].usedCurveCount, 3);
    // The same checks hold for both values of the flag. Each round frees its own memory, while the
    // set is shared.
    for (bool stored : {false, true})
    {
        AnimationSetClipMemory* memory = CreateAnimationSetClipMemory(*set.animationSet, stored, m_Allocator);
        ASSERT_EQ(memory->clipCount, 2u);
        EXPECT_NE(memory->clipMemories[0], nullptr);
        EXPECT_EQ(memory->clipMemories[1], nullptr);
        EXPECT_NE(memory->clipOutput->m_Values, nullptr);
        DestroyAnimationSetClipMemory(memory, m_Allocator);
    }
}
