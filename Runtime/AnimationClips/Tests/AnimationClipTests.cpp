/*
 * Checks an AnimationClip as an asset: its class registration, its cached time range, its answers
 * as a motion, and whom it notifies when it changes or dies. Most tests fill the clip's public
 * curve and event members directly and then call OnAfterLoad, which computes the range and sends
 * the notifications. WriteObject is also used for its side effect of giving a clip a muscle clip.
 * Dependents are observed through MotionUserProbe's shared list and state users through a static
 * callback, so tests clear these records between steps.
 */
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"

#include <cmath>
#include <limits>

namespace
{
using Range = AnimationClip::Range;

class AnimationClipAsset : public AnimationClipTest
{
protected:
    // The keys hold null references, as the range depends on their times alone. An empty list
    // gives a curve without keys.
    static PPtrCurve ObjectCurve(std::initializer_list<float> times)
    {
        PPtrCurve curve;
        for (float time : times)
            curve.curve.push_back(PPtrKeyframe {time, PPtr<Object>()});
        return curve;
    }
    // A curve with a single key, bound to the Animator class, so that the attribute name decides
    // whether it counts as a muscle.
    static FloatCurve AnimatorCurve(const char* attribute)
    {
        FloatCurve curve;
        curve.classID = kAnimatorClassID;
        curve.attribute = attribute;
        curve.curve.AddKey(Keyframe(0.0f, 1.0f));
        return curve;
    }
    static void ExpectRange(AnimationClip& clip, float start, float stop)
    {
        const Range range = clip.GetRange();
        EXPECT_FLOAT_EQ(range.first, start);
        EXPECT_FLOAT_EQ(range.second, stop);
    }
};

TEST_F(AnimationClipAsset, RegisteredAsConcreteClipUnderAbstractMotion)
{
    const ClassRegistryEntry* clip = Object::GetClassInfo(74);
    const ClassRegistryEntry* motion = Object::GetClassInfo(207);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(motion, nullptr);
    EXPECT_STREQ(clip->name, "AnimationClip");
    EXPECT_FALSE(clip->isAbstract);
    EXPECT_EQ(clip->base, motion);
    EXPECT_STREQ(motion->name, "Motion");
    EXPECT_TRUE(motion->isAbstract);
    EXPECT_EQ(motion->base->classID, 130);
    // An abstract class cannot be created by its ID: the result is null, not an object of a
    // derived class.
    EXPECT_EQ(Object::CreateByClassID(207, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
}

TEST_F(AnimationClipAsset, RangeFromCurvesObjectKeysAndEventsComputedOncePerLoad)
{
    AnimationClip& empty = NewClip();
    ExpectRange(empty, 0.0f, 0.0f); // not loaded yet
    empty.OnAfterLoad(kAwakeFromFileLoad);
    // A loaded clip without any keys or events gets the range 0 to 1, unlike the 0 to 0 reported
    // before the load.
    ExpectRange(empty, 0.0f, 1.0f);

    AnimationClip& objects = NewClip();
    objects.m_SampleRate = 30.0f;
    objects.m_PPtrCurves.push_back(ObjectCurve({0.0f, 2.0f}));
    objects.m_PPtrCurves.push_back(ObjectCurve({})); // no keys: ignored
    objects.OnAfterLoad(kAwakeFromFileLoad);
    // Object curves reach one sample past their last key: at 30 samples per second, a last key at
    // 2 gives 2 + 1/30, about 2.033.
    ExpectRange(objects, 0.0f, 2.0f + 1.0f / 30.0f);

    // The cache survives run-time edits until the next load.
    FloatCurve late;
    late.curve.AddKey(Keyframe(-1.0f, 0.0f));
    late.curve.AddKey(Keyframe(5.0f, 0.0f));
    objects.m_FloatCurves.push_back(late);
    ExpectRange(objects, 0.0f, 2.0f + 1.0f / 30.0f);
    objects.OnAfterLoad(kAwakeFromFileLoad);
    // The new load merges both kinds of curve: the start is min(0, -1) = -1 and the stop is
    // max(2.033, 5) = 5. The float curve's last key gets no extra sample.
    ExpectRange(objects, -1.0f, 5.0f);

    AnimationClip& events = NewClip();
    events.m_Events.resize_initialized(2);
    events.m_Events[0].time = 0.25f;
    events.m_Events[1].time = 3.0f;
    Vector3Curve position;
    position.curve.AddKey(KeyframeTpl<Vector3f>(0.5f, Vector3f(0, 0, 0)));
    position.curve.AddKey(KeyframeTpl<Vector3f>(1.5f, Vector3f(0, 0, 0)));
    events.m_PositionCurves.push_back(position);
    events.OnAfterLoad(kAwakeFromFileLoad);
    // The events at 0.25 and 3 lie outside the position keys at 0.5 and 1.5, so they set both
    // ends. An event at the end adds no extra sample either.
    ExpectRange(events, 0.25f, 3.0f);
}

TEST_F(AnimationClipAsset, MotionQueriesAnswerFromTheMuscleClip)
{
    AnimationClip& clip = NewClip();
    // Without a muscle clip the queries answer zero, false or null instead of failing.
    EXPECT_EQ(clip.GetDuration(), 0.0f);
    EXPECT_EQ(clip.GetAverageAngularSpeed(), 0.0f);
    EXPECT_EQ(clip.GetApparentSpeed(), 0.0f);
    EXPECT_FALSE(clip.IsLooping());
    EXPECT_EQ(clip.GetMuscleClipConstant(), nullptr);

    // A write gives the clip its default muscle clip; that one was never built (size 0).
    WriteObject(clip);
    ASSERT_NE(clip.GetMuscleClip(), nullptr);
    EXPECT_EQ(clip.GetMuscleClipConstant(), nullptr);
    ClipMuscleConstant& muscle = *clip.GetMuscleClip();
    muscle.m_StartTime = 0.5f;
    muscle.m_StopTime = 2.0f;
    muscle.m_LoopTime = true;
    muscle.m_AverageSpeed = animrt::math::float4(3.0f, 4.0f, 0.0f, 0.0f);
    muscle.m_AverageAngularSpeed = 2.0f;
    // Duration is stop minus start: 2.0 - 0.5 = 1.5. The values are read from the muscle clip on
    // each query, so the direct edits above show without a reload.
    EXPECT_FLOAT_EQ(clip.GetDuration(), 1.5f);
    EXPECT_TRUE(clip.IsLooping());
    // The expected 10 equals the length of (3, 4, 0), which is 5, times the angular speed of 2.
    EXPECT_FLOAT_EQ(clip.GetApparentSpeed(), 10.0f);
    const Vector3f speed = clip.GetAverageSpeed();
    EXPECT_EQ(speed.x, 3.0f);
    EXPECT_EQ(speed.y, 4.0f);

    // As a motion, a clip lists just itself.
    const dynamic_array<int> ids = clip.GetAnimationClipInstanceIDs();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], int(clip.GetInstanceID()));
}

TEST_F(AnimationClipAsset, HumanMotionOnlyFromMuscleCurvesOrAnimatorBindings)
{
    AnimationClip& root = NewClip();
    root.m_FloatCurves.push_back(AnimatorCurve("RootT.x"));
    root.m_FloatCurves.push_back(AnimatorCurve("MotionQ.w"));
    // Root and motion curves are bound to the Animator too, but they do not make a clip human.
    EXPECT_FALSE(root.IsHumanMotion());

    AnimationClip& muscle = NewClip();
    muscle.m_FloatCurves.push_back(AnimatorCurve("Spine Front-Back"));
    EXPECT_TRUE(muscle.IsHumanMotion());
    muscle.m_FloatCurves[0].classID = 114; // a script property of that name is not a muscle
    EXPECT_FALSE(muscle.IsHumanMotion());

    // A class-95 binding counts only when the clip has a muscle clip.
    AnimationClip& bound = NewClip();
    GenericBinding binding;
    binding.classID = kAnimatorClassID;
    bound.m_ClipBindingConstant.genericBindings.push_back(binding);
    EXPECT_FALSE(bound.IsHumanMotion());
    // Writing creates the missing muscle clip. The binding stays the same, so this alone turns the
    // answer to true.
    WriteObject(bound);
    EXPECT_TRUE(bound.IsHumanMotion());
}

TEST_F(AnimationClipAsset, DependentsHearOfRenamesLoadsAndDeletion)
{
    AnimationClip& clip = NewClip("Run");
    MotionUserProbe& controller = NewUser("controller");
    MotionUserProbe& animator = NewUser("animator");
    // The order of these two links matters, because the expected messages below come in reverse.
    clip.LinkDependency(controller.links);
    clip.LinkDependency(animator.links);

    clip.SetName("Run");
    EXPECT_TRUE(MotionUserProbe::Received().empty()); // the same name sends nothing
    clip.SetName("Walk");
    // The list is walked from its last link to its first.
    EXPECT_EQ(MotionUserProbe::Received(),
        (std::vector<std::string> {"animator:OnDidModifyMotion", "controller:OnDidModifyMotion"}));
    MotionUserProbe::Received().clear();

    clip.OnAfterLoad(kAwakeFromFileLoad);
    // A load notifies each dependent once, even though nothing in the clip was changed since the
    // rename.
    EXPECT_EQ(MotionUserProbe::Received().size(), 2u);
    MotionUserProbe::Received().clear();

    // The clip's ID stays in the fixture's list; TearDown finds no object for it and moves on.
    DestroyObjectNow(&clip);
    EXPECT_EQ(MotionUserProbe::Received(),
        (std::vector<std::string> {"animator:OnDidDeleteMotion", "controller:OnDidDeleteMotion"}));
    // The users' lists no longer point at the destroyed clip.
    EXPECT_EQ(controller.links.GetCount(), 0);
    EXPECT_EQ(animator.links.GetCount(), 0);
}

// The legacy component's hook hears of loads with the clip and of deletion with null; the clip
// unlinks the states still listed.
struct HookRecord
{
    // Static because the callback is a plain function without a context argument. The pointers are
    // kept to be compared, not followed.
    static inline std::vector<AnimationClip*> calls;
    static void Record(AnimationClip* clip, List<AnimationState>& users)
    {
        calls.push_back(clip);
        // Checked on both calls, so it also proves that on deletion the hook runs before the
        // states are unlinked.
        EXPECT_FALSE(users.empty());
    }
};

TEST_F(AnimationClipAsset, DidModifyHookSeesLoadsAndDeletionThenStatesAreUnlinked)
{
    AnimationClip& clip = NewClip();
    ListNode<AnimationState> state;
    // The node lives on the stack, and the clip's list refers to it until the clip is destroyed
    // below.
    clip.GetAnimationStateUsers().push_back(state);
    AnimationClip::SetDidModifyClipCallback(&HookRecord::Record);
    clip.OnAfterLoad(kAwakeFromFileLoad);
    DestroyObjectNow(&clip);
    // The callback is shared by all clips, so it is removed before the assertions. A failing
    // ASSERT returns early and would otherwise leave it set for later tests, whose clips have no
    // listed states and would fail the check in Record.
    AnimationClip::SetDidModifyClipCallback(nullptr);
    ASSERT_EQ(HookRecord::calls.size(), 2u);
    // The clip is already destroyed here; just its address is compared.
    EXPECT_EQ(HookRecord::calls[0], &clip);
    EXPECT_EQ(HookRecord::calls[1], nullptr);
    EXPECT_FALSE(state.IsInList());
    HookRecord::calls.clear();
}
} // namespace
