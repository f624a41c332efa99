// The controller lives in Runtime/Animator; its tests need the object model and clips of this
// program's environment.
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"

#include <cstring>

namespace
{
// Creates controllers and clips as registered objects, so references resolve by instance ID and
// destroying an object reaches whatever is linked to it.
class AnimatorControllerTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        // The log is reached through a static call and shared by the probes, so entries left by an
        // earlier test would upset the exact comparisons of received messages.
        MotionUserProbe::Received().clear();
    }

    // Records the instance ID rather than the pointer, so the entry does not dangle when a test
    // destroys the controller itself.
    AnimatorController& NewController(const char* name = "Controller")
    {
        auto* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        controller->SetName(name);
        m_Objects.push_back(controller->GetInstanceID());
        return *controller;
    }

    // A controller with an empty constant playing these clips.
    AnimatorController& ControllerPlaying(std::initializer_list<InstanceID> clips)
    {
        AnimatorController& controller = NewController();
        // OnAfterLoad builds no set for a controller without a constant, so even a minimal one
        // needs this. The constant comes from the allocator of the controller that takes it.
        controller.SetControllerConstant(CreateEmptyControllerConstant(controller.GetAllocator()), 0);
        for (InstanceID clip : clips)
            controller.m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
        return controller;
    }

    // The muscle clip is allocated from the clip that takes it, as the constant is from its
    // controller.
    AnimationClip& ClipWithMuscleClip(const char* name)
    {
        AnimationClip& clip = NewClip(name);
        clip.SetMuscleClip(CreateDefaultMuscleClip(clip.GetMuscleClipAllocator()), 1);
        return clip;
    }
};
} // namespace

TEST_F(AnimatorControllerTest, RegisteredAsAConcreteControllerUnderAnAbstractBase)
{
    EXPECT_TRUE(Object::IsDerivedFromClassID(91, 93));
    EXPECT_TRUE(Object::IsDerivedFromClassID(93, 130));
    EXPECT_EQ(Object::ClassIDOf("AnimatorController"), 91);
    // Class 93 is registered but abstract, so creating it yields null instead of an object.
    EXPECT_EQ(Object::CreateByClassID(93, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
}

// A map cannot hold the same key twice, so the duplicate is made by patching the written bytes of
// a valid table.
TEST_F(AnimatorControllerTest, ARepeatedNameIdKeepsItsFirstText)
{
    AnimatorController& source = NewController();
    source.m_TOS[5] = "Idle";
    source.m_TOS[6] = "Walk";
    std::vector<uint8_t> bytes = WriteObject(source);
    // Turn the second entry's id into 5: the stored table now holds 5 twice.
    const uint8_t walk[] = {4, 0, 0, 0, 'W', 'a', 'l', 'k'};
    // A string is stored as a four-byte length and its letters, with the entry's id in the four
    // bytes before it. The match therefore starts at the length, and at - 4 is the low byte of the
    // id.
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(walk), std::end(walk));
    ASSERT_NE(at, bytes.end());
    // Confirms that the byte about to be patched really is the id 6, so a changed layout fails
    // here and not in a confusing way later.
    ASSERT_EQ(*(at - 4), 6);
    *(at - 4) = 5;

    AnimatorController& copy = NewController("Copy");
    copy.m_TOS[9] = "stale";
    ReadObject<StreamReadTransfer>(copy, bytes);
    // One entry shows two things: the stale 9 is gone, and the second 5 was not added beside the
    // first.
    EXPECT_EQ(copy.m_TOS.size(), 1u);
    EXPECT_STREQ(copy.StringFromID(5).c_str(), "Idle");
    EXPECT_STREQ(copy.StringFromID(9).c_str(), "") << "the table is cleared before it is read";
    EXPECT_NE(copy.GetControllerConstant(), nullptr) << "an empty constant is written and read";
}

TEST_F(AnimatorControllerTest, StoredFieldsSurviveAWriteAndARead)
{
    AnimationClip& clip = ClipWithMuscleClip("Run");
    AnimatorController& source = NewController();
    source.m_AnimationClips.push_back(PPtr<AnimationClip>(clip.GetInstanceID()));
    StateMachineBehaviourVectorDescription& description = source.m_StateMachineBehaviourVectorDescription;
    // Inserted with the higher state first, so finding state 10 at the front after the read shows
    // that the order comes from the key and not from insertion.
    description.m_StateMachineBehaviourRanges[{20, 1}] = {1, 1};
    description.m_StateMachineBehaviourRanges[{10, 0}] = {0, 1};
    description.m_StateMachineBehaviourIndices.push_back(0);
    description.m_StateMachineBehaviourIndices.push_back(0);

    AnimatorController& copy = NewController("Copy");
    ReadObject<StreamReadTransfer>(copy, WriteObject(source));
    ASSERT_EQ(copy.GetAnimationClips().size(), 1u);
    EXPECT_EQ(copy.GetAnimationClips()[0].GetInstanceID(), clip.GetInstanceID());
    const StateMachineBehaviourVectorDescription& read = copy.GetStateMachineBehaviourVectorDescription();
    ASSERT_EQ(read.m_StateMachineBehaviourRanges.size(), 2u);
    EXPECT_EQ(read.m_StateMachineBehaviourRanges.begin()->first.m_StateID, 10u) << "stored in key order";
    EXPECT_EQ(read.FindRange({20, 1}).m_StartIndex, 1u);
    // State 20 has a range only under the second key part 1. Asking for {20, 0} finds nothing and
    // gives a range with count 0.
    EXPECT_EQ(read.FindRange({20, 0}).m_Count, 0u);
    EXPECT_EQ(read.m_StateMachineBehaviourIndices.size(), 2u);
    EXPECT_TRUE(NewController("Empty").GetAnimationClipInstanceIDs().empty());
}

TEST_F(AnimatorControllerTest, TheSetIsBuiltOnceAfterLoadAndMissingClipsAreSkipped)
{
    AnimationClip& clip = ClipWithMuscleClip("Run");
    // The ID belonged to a real clip that is then destroyed, which leaves a reference that is set
    // but no longer resolves.
    const InstanceID gone = NewClip("Gone").GetInstanceID();
    DestroyObjectNow(Object::IDToPointer(gone));
    AnimatorController& controller = ControllerPlaying({gone, clip.GetInstanceID()});

    controller.OnAfterLoad(kAwakeFromFileLoad);
    const AnimationSetBindings* bindings = controller.GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    // The missing clip keeps its slot with a null pointer, so positions in the set still match
    // positions in the controller's clip list: slot 1 is the second clip.
    EXPECT_EQ(bindings->animationSet->clipCount, 2u);
    EXPECT_EQ(bindings->animationSet->clips[0].clip, nullptr);
    EXPECT_EQ(bindings->animationSet->clips[1].clip, &clip);
    EXPECT_EQ(controller.GetClipLinks().GetCount(), 1) << "the unresolved clip is not linked";
    EXPECT_EQ(controller.GetAnimationClipInstanceIDs().size(), 2u);

    // A second load must return the same bindings pointer and leave one link. A rebuild would
    // invalidate pointers already handed out, and a repeated link would notify the controller
    // twice.
    controller.OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_EQ(controller.GetAnimationSetBindings(), bindings);
    EXPECT_EQ(controller.GetClipLinks().GetCount(), 1);

    // Without a constant nothing is built.
    AnimatorController& empty = NewController("Empty");
    empty.OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_EQ(empty.GetAnimationSetBindings(), nullptr);
}

TEST_F(AnimatorControllerTest, UsersHearOfClipChangesAndOfTheControllerGoing)
{
    AnimationClip& clip = ClipWithMuscleClip("Run");
    AnimatorController& controller = ControllerPlaying({clip.GetInstanceID()});
    controller.OnAfterLoad(kAwakeFromFileLoad);
    MotionUserProbe& first = NewUser("first");
    MotionUserProbe& second = NewUser("second");
    // Users are notified starting with the latest link, so linking first and then second makes
    // second hear first.
    ObjectLinkList::Link(first.links, controller.GetUserLinks());
    ObjectLinkList::Link(second.links, controller.GetUserLinks());

    // The rename travels in two steps: from the clip to the controller through the link made in
    // OnAfterLoad, then from the controller to its users.
    clip.SetName("Sprint");
    EXPECT_EQ(MotionUserProbe::Received(),
        (std::vector<std::string> {"second:OnDidModifyAnimatorController", "first:OnDidModifyAnimatorController"}));
    MotionUserProbe::Received().clear();

    // Destruction sends the same message as a change, then leaves no links on either side: both
    // users' lists and the clip's dependents are empty.
    DestroyObjectNow(&controller);
    EXPECT_EQ(MotionUserProbe::Received(),
        (std::vector<std::string> {"second:OnDidModifyAnimatorController", "first:OnDidModifyAnimatorController"}));
    EXPECT_EQ(first.links.GetCount(), 0);
    EXPECT_EQ(second.links.GetCount(), 0);
    EXPECT_EQ(clip.GetDependents().GetCount(), 0);
}
