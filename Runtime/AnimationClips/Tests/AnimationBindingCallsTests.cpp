/*
 * Runs the managed Animation API against a native legacy Animation component holding two clips,
 * "Walk" and "Run", with "Run" as the default. Calls go through the component's managed wrapper,
 * and results are compared with the native states behind it. The tests follow the states from
 * their creation on first use, through the wrappers and events that refer to them, to what is left
 * once the component is destroyed.
 */
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/AnimationClips/Clip/AnimationEvent.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/AnimationClips/Legacy/AnimationState.h"
#include "Runtime/AnimationClips/ScriptBindings/AnimationManagedClasses.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Animation/AnimationEvent.h"

namespace
{
using ScriptAnimation = RadirEngine::Animation;
using ScriptAnimationState = RadirEngine::AnimationState;

// Scripts walking and playing the states of a legacy Animation with two clips.
class AnimationBindingCallsTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Root = &NewGameObject("Root");
        CoreString error;
        m_Animation = static_cast<Animation*>(AddComponent(*m_Root, Animation::kClassID, nullptr, &error));
        ASSERT_NE(m_Animation, nullptr) << error.c_str();
        for (const char* name : {"Walk", "Run"})
        {
            AnimationClip& clip = NewClip(name);
            clip.m_Legacy = true;
            // Called after the legacy flag is set, so that the load step already sees the clip as
            // a legacy one.
            clip.OnAfterLoad(kAwakeNewObject);
            m_Animation->m_Animations.push_back(PPtr<AnimationClip>(&clip));
        }
        // Index 1 is "Run", so a test can tell the default clip from the first one in the list.
        m_Animation->m_Animation = m_Animation->m_Animations[1];
        m_Script = reinterpret_cast<ScriptAnimation*>(GetManagedWrapper(m_Animation));
        ASSERT_NE(m_Script, nullptr);
    }

    void TearDown() override
    {
        // Tests that destroy the object themselves set this pointer to null, which keeps it from
        // being destroyed a second time.
        if (m_Root != nullptr)
            DestroyObjectWithChecks(m_Root, true);
        AnimationClipTest::TearDown();
    }

    Radir::GameObject* m_Root = nullptr;
    Animation* m_Animation = nullptr;
    ScriptAnimation* m_Script = nullptr;
};

TEST_F(AnimationBindingCallsTest, AnUnplayedComponentBuildsItsStatesToCountThem)
{
    ASSERT_TRUE(m_Animation->GetStates().empty());
    // The count is not just a read: no states exist before the call, and asking for it builds one
    // for each clip.
    EXPECT_EQ(m_Script->GetStateCount(), 2);
    std::vector<std::string> names;
    auto* states = m_Script->GetEnumerator();
    // The enumerator hands out managed wrappers; m_Ptr leads to the native state, whose name shows
    // that the states follow the order of the clip list.
    while (states->MoveNext())
        names.emplace_back(static_cast<AnimationState*>(states->get_Current()->m_Ptr)->GetName());
    EXPECT_EQ(names, (std::vector<std::string> {"Walk", "Run"}));
}

TEST_F(AnimationBindingCallsTest, IndicesOutsideTheStatesRaise)
{
    const std::string outOfBounds = "RadirEngine.RadirException: Animation State out of bounds!";
    EXPECT_EQ(Raised([&] { m_Script->GetStateAtIndex(-1); }), outOfBounds);
    // With two states 0 and 1 are the valid indices, so 2 is the first one past the end.
    EXPECT_EQ(Raised([&] { m_Script->GetStateAtIndex(2); }), outOfBounds);
    EXPECT_EQ(Raised([&] { m_Script->GetStateAtIndex(1); }), "");
}

TEST_F(AnimationBindingCallsTest, AStateKeepsItsWrapperUntilTheStateGoes)
{
    ScriptAnimationState* first = m_Script->GetStateAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Ptr, m_Animation->GetStates()[0]);
    // Asking twice must give the identical object, so scripts can compare states by reference.
    EXPECT_EQ(m_Script->GetStateAtIndex(0), first);
    EXPECT_NE(m_Script->GetStateAtIndex(1), first);

    // The component and its states go: the wrapper must not point at a freed state.
    DestroyObjectWithChecks(m_Root, true);
    m_Root = nullptr;
    EXPECT_EQ(first->m_Ptr, nullptr);
    // The conversion a script uses to test a state also turns false, so a script still holding the
    // wrapper can notice that its state is gone.
    EXPECT_FALSE(RadirEngine::TrackedReference::op_Implicit(first));
}

TEST_F(AnimationBindingCallsTest, AnEventFromAStateCarriesTheStatesWrapper)
{
    AnimationState& run = *m_Animation->GetStateAtIndex(1);
    AnimationEvent event;
    event.stateSender = &run;
    auto* fired
        = static_cast<RadirEngine::AnimationEvent*>(ScriptingObjectNew(GetAnimationManagedClasses().animationEvent));
    AnimationEvent::FillScriptEvent(event, *fired);
    // The event refers to the wrapper scripts already get from the component, not to a second one
    // for the same state.
    EXPECT_EQ(fired->m_StateSender, m_Script->GetStateAtIndex(1));
    EXPECT_EQ(fired->m_Source, RadirEngine::AnimationEvent::kFiredByAnimation);
}

TEST_F(AnimationBindingCallsTest, PlayStartsTheDefaultClipsState)
{
    EXPECT_TRUE(m_Script->Play());
    AnimationState* run = m_Animation->GetStates()[1];
    EXPECT_TRUE(run->IsEnabled());
    EXPECT_FALSE(m_Animation->GetStates()[0]->IsEnabled());
    // Without a default clip there is nothing to start, and Play answers false instead of raising.
    m_Animation->m_Animation = PPtr<AnimationClip>();
    EXPECT_FALSE(m_Script->Play(RadirEngine::PlayMode::StopSameLayer));
}

TEST_F(AnimationBindingCallsTest, NullOrDestroyedComponentsRaiseTheNullReferenceException)
{
    // The managed wrapper outlives the native component, so these calls reach it with no component
    // behind it.
    DestroyObjectWithChecks(m_Root, true);
    m_Root = nullptr;
    const std::vector<std::function<void()>> calls = {
        [&] { m_Script->Play(); },
        [&] { m_Script->GetStateAtIndex(0); },
        [&] { m_Script->GetStateCount(); },
        [&]
        {
            // Resolves the internal call and passes null itself, which exercises the null check of
            // the native entry apart from the wrapper's.
            reinterpret_cast<int32_t (*)(ScriptingObjectPtr)>(
                managed::InternalCalls::Resolve("RadirEngine.Animation::GetStateCount"))(nullptr);
        },
    };
    // A search from position 0 succeeds there only if the text begins with the exception's type,
    // so the message after it may vary.
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(Raised(calls[i]).rfind("System.NullReferenceException", 0), 0u) << i;
}
} // namespace
