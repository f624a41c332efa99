/*
 * Checks which animation events fire for a playback step and how each one becomes a script call.
 * The fixture puts an EventReceiver on a game object and drives it in two ways: Fire gives the
 * clip a time step and lets it choose among its events, while Dispatch sends one event directly
 * and bypasses the time logic. Both return the calls noted since the last look and empty the log,
 * so each expectation covers a single action. Failed calls show up as logged messages instead.
 */
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "ScriptApi/Animation/AnimatorClipInfo.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"

namespace
{
using Events = std::vector<std::string>;

class AnimationEvents : public AnimationClipTest
{
protected:
    // The base set-up comes first, as the objects below are created through it. Recording the game
    // object before the clip means that TearDown destroys the clip first.
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Object = &NewGameObject("Animated");
        m_Receiver = &AddScript(*m_Object, "EventReceiver");
        m_Clip = &NewClip();
    }

    // The time doubles as the float parameter, so a noted OnFloat call tells which event fired.
    // The returned reference points into the clip's array and may dangle once another event is
    // added.
    AnimationEvent& AddEvent(float time, const char* function)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        event.floatParameter = time;
        event.intParameter = 7;
        event.data = "text";
        m_Clip->m_Events.push_back(event);
        return m_Clip->m_Events.back();
    }

    Events Fire(bool backwards, float from, float to)
    {
        // The two null pointers stand for the state and clip info, which are passed when an
        // Animator fires the events.
        m_Clip->FireAnimationEvents(*m_Receiver, nullptr, nullptr, backwards, from, to);
        return TakeEvents();
    }

    Events Dispatch(AnimationEvent& event)
    {
        AnimationEvent::Dispatch(event, *m_Receiver, nullptr, nullptr, nullptr);
        return TakeEvents();
    }

    Radir::GameObject* m_Object = nullptr;
    MonoBehaviour* m_Receiver = nullptr;
    AnimationClip* m_Clip = nullptr;
};

// Formats with the same std::to_string as the receiver, so the texts match exactly.
std::string FloatCall(float value)
{
    return "EventReceiver.OnFloat:" + std::to_string(value);
}

TEST_F(AnimationEvents, CrossedEventsFireIncludingTheEndOnlyWhenPlaybackDidNotWrap)
{
    AddEvent(0.5f, "OnFloat");
    AddEvent(1.0f, "OnFloat");
    struct Case
    {
        bool backwards;
        float from, to;
        Events fired;
    };
    // A step without a wrap leaves out its start and includes its end, so consecutive steps do not
    // fire an event twice: 0.4 to 0.5 fires the one at 0.5, and 0.5 to 1.0 then fires just the one
    // at 1.0. A step wraps when its end lies on the wrong side of its start for the direction.
    // Backwards from 0.6 to 0.5 is no wrap, so the event at 0.5 fires.
    const Case cases[] = {
        {false, 0.5f, 1.0f, {FloatCall(1.0f)}},
        {false, 0.4f, 1.2f, {FloatCall(0.5f), FloatCall(1.0f)}},
        {false, 0.5f, 0.5f, {}},
        {true, 1.0f, 0.5f, {FloatCall(0.5f)}},
        {true, 1.2f, 0.4f, {FloatCall(1.0f), FloatCall(0.5f)}},
        // Wrapped forward: after the start, then before the end; exclusive at both ends.
        {false, 0.9f, 0.2f, {FloatCall(1.0f)}},
        {false, 0.9f, 0.5f, {FloatCall(1.0f)}},
        {false, 1.0f, 0.6f, {FloatCall(0.5f)}},
        // Wrapped backward: before the start, then after the end.
        {true, 0.2f, 0.9f, {FloatCall(1.0f)}},
        {true, 0.6f, 0.5f, {FloatCall(0.5f)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fire(c.backwards, c.from, c.to), c.fired) << c.backwards << " " << c.from << " -> " << c.to;

    AddEvent(0.2f, "OnFloat"); // out of order only for this check: a wrapped step never fires at its end
    EXPECT_EQ(Fire(false, 0.9f, 0.2f), (Events {FloatCall(1.0f)}));
}

TEST_F(AnimationEvents, ArgumentsFollowTheParameterClass)
{
    struct Case
    {
        const char* function;
        const char* call;
    };
    // The event sent below carries a float, an int and a string at once; the type of the method's
    // parameter picks which one is passed. OnInt and OnColour both take the int, 7.
    const Case cases[] = {
        {"OnPlain", "EventReceiver.OnPlain:"},
        {"OnFloat", "EventReceiver.OnFloat:0.250000"},
        {"OnInt", "EventReceiver.OnInt:7"},
        {"OnColour", "EventReceiver.OnColour:7"},
        {"OnString", "EventReceiver.OnString:text"},
        // The managed event, fired by nobody: source 0, empty records.
        {"OnEvent", "EventReceiver.OnEvent:OnEvent,text,7,0,0,0.000000,0"},
        // A missing object reference passes null.
        {"OnBehaviour", "EventReceiver.OnBehaviour:null"},
    };
    for (const Case& c : cases)
    {
        AnimationEvent event;
        event.time = 0.25f;
        event.functionName = c.function;
        event.floatParameter = 0.25f;
        event.intParameter = 7;
        event.data = "text";
        EXPECT_EQ(Dispatch(event), (Events {c.call})) << c.function;
        EXPECT_EQ(event.animatorClipInfo, nullptr); // runtime pointers cleared after the call
    }
}

TEST_F(AnimationEvents, ObjectArgumentMustDeriveFromTheParameterClass)
{
    AnimationEvent event;
    event.functionName = "OnBehaviour";
    // The receiver refers to itself here: its class derives from MonoBehaviour, so it fits that
    // parameter but not OtherReceiver.
    event.objectReferenceParameter = PPtr<Object>(m_Receiver);
    EXPECT_EQ(Dispatch(event), (Events {"EventReceiver.OnBehaviour:object"}));

    // The referenced script is not an OtherReceiver: reported, not called.
    event.functionName = "OnOther";
    EXPECT_TRUE(Dispatch(event).empty());
    EXPECT_TRUE(Logged("Failed to call AnimationEvent OnOther of class EventReceiver.\nThe function must have either 0 "
                       "or 1 parameters and the parameter can only be: string, float, int, enum, Object and "
                       "AnimationEvent."));
}

TEST_F(AnimationEvents, UnsupportedSignaturesAreReportedPerComponent)
{
    // One method has too many parameters, the other a single parameter of a struct type that
    // events cannot supply.
    for (const char* function : {"OnTwo", "OnStruct"})
    {
        AnimationEvent event;
        event.functionName = function;
        EXPECT_TRUE(Dispatch(event).empty()) << function;
        EXPECT_TRUE(Logged(std::string("Failed to call AnimationEvent ") + function + " of class EventReceiver."))
            << function;
    }
    // A missing method is skipped silently.
    Messages().clear();
    AnimationEvent missing;
    missing.functionName = "NoSuchMethod";
    EXPECT_TRUE(Dispatch(missing).empty());
    // The failures from the loop were cleared above, so an empty list means that the missing
    // method logged nothing.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AnimationEvents, EveryScriptComponentWithTheMethodIsCalledInOrder)
{
    AddScript(*m_Object, "OtherReceiver");
    AnimationEvent event;
    event.functionName = "OnInt";
    event.intParameter = 3;
    // The components are called in the order in which they were added to the object.
    EXPECT_EQ(Dispatch(event), (Events {"EventReceiver.OnInt:3", "OtherReceiver.OnInt:3"}));

    m_Object->SetActive(false);
    // On an inactive game object no component is called, although both have the method.
    EXPECT_TRUE(Dispatch(event).empty());
    m_Object->SetActive(true);
}

TEST_F(AnimationEvents, AThrowingMethodIsLoggedAndTheNextComponentStillCalled)
{
    AddScript(*m_Object, "OtherReceiver");
    AnimationEvent event;
    event.functionName = "OnShared";
    // Both classes have OnShared. The first notes its call and then raises, and the second entry
    // shows that the exception did not end the walk over the components.
    EXPECT_EQ(Dispatch(event), (Events {"EventReceiver.OnShared:throws", "OtherReceiver.OnShared:"}));
    EXPECT_TRUE(Logged("event failed"));
}

TEST_F(AnimationEvents, ImmediateDestructionIsForbiddenOnlyDuringTheCall)
{
    const int before = IsImmediateDestroyForbidden();
    AnimationEvent event;
    event.functionName = "OnCheckDestroy";
    EXPECT_EQ(Dispatch(event), (Events {"EventReceiver.OnCheckDestroy:1"}));
    // Compared with the value from before the call, so the test does not depend on what that value
    // was.
    EXPECT_EQ(IsImmediateDestroyForbidden(), before);
}

TEST_F(AnimationEvents, EnumeratorResultStartsACoroutine)
{
    AnimationEvent event;
    event.functionName = "OnRoutine";
    // The first step already runs inside Dispatch, because the log is taken right after it. With
    // one step set, that MoveNext returns true, and the second is not reached here.
    EXPECT_EQ(Dispatch(event), (Events {"EventReceiver.OnRoutine:", "routine:step"}));
}

TEST_F(AnimationEvents, AnimatorFiringFillsStateAndClipInfo)
{
    // The reference stays valid because no further event is added in this test.
    AnimationEvent& event = AddEvent(0.5f, "OnEvent");
    event.objectReferenceParameter = PPtr<Object>(m_Receiver);
    RadirEngine::AnimatorStateInfo state {};
    state.m_FullPath = 1234;
    RadirEngine::AnimatorClipInfo clip {int32_t(m_Clip->GetInstanceID()), 0.75f};
    m_Clip->FireAnimationEvents(*m_Receiver, &state, &clip, false, 0.0f, 1.0f);
    // The path 1234 and the weight 0.75 come from the two records passed in, and the last 1 from
    // the object reference. The source is 2, where an event dispatched without an Animator reports
    // 0.
    EXPECT_EQ(TakeEvents(), (Events {"EventReceiver.OnEvent:OnEvent,text,7,2,1234,0.750000,1"}));
}
} // namespace
