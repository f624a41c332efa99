/*
 * Implements script components whose methods do little more than write their name and argument to
 * one shared log, and registers them with the scripting runtime. A test sends an event, the
 * runtime calls the method it names, and the test compares the log with the expected strings. The
 * entry texts are therefore part of the tests' contract, down to the number format. The
 * registration blocks at the end expose the C++ members to the runtime, and the image definition
 * gathers the types.
 */
#include "Runtime/AnimationClips/Tests/AnimationEventTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Runtime/ObjectModel/Object.h"

namespace AnimationEventTests
{
namespace
{
// Joins both parts with a colon even when the value is empty, so a call without an argument reads
// "EventReceiver.OnPlain:".
void Note(const char* entry, const std::string& value)
{
    EventLog().push_back(std::string(entry) + ":" + value);
}

// A null string is written as "null", which keeps it apart from an empty one.
std::string Text(managed::String* value)
{
    return value != nullptr ? value->ToUTF8() : "null";
}
} // namespace

std::vector<std::string>& EventLog()
{
    // Created on first use and shared by all tests. It is returned by reference so that the
    // fixture can swap it out or clear it.
    static std::vector<std::string> log;
    return log;
}

bool EventRoutine::MoveNext()
{
    Note("routine", "step");
    // The old value is tested before the decrement. With steps = 1, the first call returns true
    // and leaves 0, the second returns false and leaves -1. Both calls note a step.
    return steps-- > 0;
}

void EventReceiver::OnPlain()
{
    Note("EventReceiver.OnPlain", "");
}

void EventReceiver::OnFloat(float value)
{
    // std::to_string writes six decimals, so 0.25 is noted as "0.250000".
    Note("EventReceiver.OnFloat", std::to_string(value));
}

void EventReceiver::OnInt(int32_t value)
{
    Note("EventReceiver.OnInt", std::to_string(value));
}

void EventReceiver::OnString(managed::String* value)
{
    Note("EventReceiver.OnString", Text(value));
}

void EventReceiver::OnColour(Colour value)
{
    // The number is noted instead of a name, so a value without an enumerator, such as 7, is still
    // readable.
    Note("EventReceiver.OnColour", std::to_string(int(value)));
}

void EventReceiver::OnEvent(RadirEngine::AnimationEvent* value)
{
    // The order is function name, string, int, source, state path, clip weight, and 1 or 0 for
    // whether an object reference is present, as in "OnEvent,text,7,2,1234,0.750000,1".
    Note("EventReceiver.OnEvent",
        Text(value->m_FunctionName) + "," + Text(value->m_StringParameter) + "," + std::to_string(value->m_IntParameter)
            + "," + std::to_string(value->m_Source) + "," + std::to_string(value->m_AnimatorStateInfo.m_FullPath) + ","
            + std::to_string(value->m_AnimatorClipInfo.m_Weight) + ","
            + std::to_string(value->m_ObjectReferenceParameter != nullptr));
}

void EventReceiver::OnBehaviour(RadirEngine::MonoBehaviour* value)
{
    Note("EventReceiver.OnBehaviour", value != nullptr ? "object" : "null");
}

void EventReceiver::OnOther(OtherReceiver* value)
{
    Note("EventReceiver.OnOther", value != nullptr ? "object" : "null");
}

void EventReceiver::OnTwo(int32_t a, int32_t b)
{
    Note("EventReceiver.OnTwo", std::to_string(a + b));
}

void EventReceiver::OnStruct(RadirEngine::AnimatorClipInfo)
{
    Note("EventReceiver.OnStruct", "");
}

managed::IEnumerator* EventReceiver::OnRoutine()
{
    Note("EventReceiver.OnRoutine", "");
    auto* routine = static_cast<EventRoutine*>(managed::NewObject(managed::ClassOf<EventRoutine>()));
    routine->steps = 1;
    // In C++ EventRoutine derives from managed::Object alone; the interface is added at
    // registration. The two pointer types are unrelated to the compiler, hence the
    // reinterpret_cast.
    return reinterpret_cast<managed::IEnumerator*>(routine);
}

void EventReceiver::OnShared()
{
    // Noted before raising, since nothing after the raise would run and the log must still show
    // the call.
    Note("EventReceiver.OnShared", "throws");
    managed::RaiseInvalidOperation("event failed");
}

void EventReceiver::OnCheckDestroy()
{
    Note("EventReceiver.OnCheckDestroy", std::to_string(IsImmediateDestroyForbidden()));
}

void OtherReceiver::OnShared()
{
    Note("OtherReceiver.OnShared", "");
}

void RootMover::OnAnimatorMove()
{
    Note("RootMover.OnAnimatorMove", "");
}

void RootMover::OnAnimatorIK(int32_t layer)
{
    Note("RootMover.OnAnimatorIK", std::to_string(layer));
    // An empty std::function converts to false; calling it would throw std::bad_function_call.
    if (IKAction())
        IKAction()();
}

std::function<void()>& RootMover::IKAction()
{
    // The action outlives a test and AnimationClipTest::TearDown does not touch it, so whoever
    // sets it must also reset it.
    static std::function<void()> action;
    return action;
}

void OtherReceiver::OnInt(int32_t value)
{
    Note("OtherReceiver.OnInt", std::to_string(value));
}

RADIR_MANAGED_ENUM(Colour, "AnimationEventTests", "Colour")

RADIR_MANAGED_CLASS(EventRoutine, managed::Object, "AnimationEventTests", "EventRoutine")
{
    RADIR_FIELD(steps);
    // Makes the runtime see the class as an enumerator, which the result of OnRoutine has to be
    // for a coroutine to start.
    builder.AddInterface<managed::IEnumerator>();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
}

RADIR_MANAGED_CLASS(EventReceiver, RadirEngine::MonoBehaviour, "AnimationEventTests", "EventReceiver")
{
    RADIR_METHOD(OnPlain);
    RADIR_METHOD(OnFloat);
    RADIR_METHOD(OnInt);
    RADIR_METHOD(OnString);
    RADIR_METHOD(OnColour);
    RADIR_METHOD(OnEvent);
    RADIR_METHOD(OnBehaviour);
    RADIR_METHOD(OnOther);
    RADIR_METHOD(OnTwo);
    RADIR_METHOD(OnStruct);
    RADIR_METHOD(OnRoutine);
    RADIR_METHOD(OnShared);
    RADIR_METHOD(OnCheckDestroy);
}

RADIR_MANAGED_CLASS(RootMover, RadirEngine::MonoBehaviour, "AnimationEventTests", "RootMover")
{
    RADIR_METHOD(OnAnimatorMove);
    RADIR_METHOD(OnAnimatorIK);
}

RADIR_MANAGED_CLASS(OtherReceiver, RadirEngine::MonoBehaviour, "AnimationEventTests", "OtherReceiver")
{
    RADIR_METHOD(OnInt);
    RADIR_METHOD(OnShared);
}

// The fields cover four kinds of value: float, bool, object reference and integer.
RADIR_MANAGED_CLASS(AnimatedScript, RadirEngine::MonoBehaviour, "AnimationEventTests", "AnimatedScript")
{
    RADIR_FIELD(speed);
    RADIR_FIELD(visible);
    RADIR_FIELD(target);
    RADIR_FIELD(count);
}

// A type registered above belongs to this image only if it is also listed here.
const managed::ImageDefinition kAnimationEventTestImage
    = managed::MakeImageDefinition<Colour, EventRoutine, EventReceiver, RootMover, OtherReceiver, AnimatedScript>(
        "AnimationEventTests.dll");
} // namespace AnimationEventTests
