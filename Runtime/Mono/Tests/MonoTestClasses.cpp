/*
 * Provides the managed side of the bridge's tests: small classes whose methods raise, count, log
 * or return known values, so that a test can tell what was called and with what. A registration
 * block for each class gives its managed name and base and lists the members exposed to the
 * runtime. The image definitions at the end then gather the classes into two assemblies. Several
 * results are kept in static state, so they carry over from one test to the next unless a test
 * resets them.
 */
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/Tests/ScriptComponentTestClasses.h"

#include <mutex>
#include <set>
#include <string>

namespace RadirEngine
{
// The test picks the outcome through s_text: null makes the call raise, and other text comes back
// as the trace.
managed::String* StackTraceUtilityDouble::ExtractStackTrace()
{
    if (s_text == nullptr)
        managed::RaiseInvalidOperation("no trace");
    return managed::String::NewFromUTF8(s_text);
}

// The prefix shows that a trace went through here and which value of full was passed. A null trace
// counts as empty, so the result is then the prefix alone.
managed::String* StackTraceUtilityDouble::PostprocessStacktrace(managed::String* trace, bool full)
{
    std::string text = full ? "processed:" : "partial:";
    return managed::String::NewFromUTF8(text + (trace != nullptr ? trace->ToUTF8() : std::string()));
}

// Hands back the exception's own message and a made-up trace. The cast is unchecked, so the
// argument must be a managed::Exception.
void StackTraceUtilityDouble::ExtractStringFromExceptionInternal(
    managed::Object* exception, managed::String*& message, managed::String*& stackTrace)
{
    message = static_cast<managed::Exception*>(exception)->message;
    // Named after the exception's class, so that a trace shows which exception it came from.
    stackTrace = managed::String::NewFromUTF8(std::string("  at ") + exception->GetClass()->GetName() + ".Throw ()");
}

RADIR_MANAGED_CLASS(StackTraceUtilityDouble, managed::Object, "RadirEngine", "StackTraceUtility")
{
    RADIR_METHOD(ExtractStackTrace);
    RADIR_METHOD(PostprocessStacktrace);
    RADIR_METHOD(ExtractStringFromExceptionInternal);
}

void UnhandledExceptionHandlerDouble::RegisterUECatcher()
{
    ++s_registrations;
}

RADIR_MANAGED_CLASS(UnhandledExceptionHandlerDouble, managed::Object, "RadirEngine", "UnhandledExceptionHandler")
{
    RADIR_METHOD(RegisterUECatcher);
}
} // namespace RadirEngine

namespace MonoTests
{
void Base::Fire() { }
int32_t Base::Shared()
{
    return 7;
}

RADIR_MANAGED_CLASS(Base, managed::Object, "MonoTests", "Base")
{
    RADIR_METHOD(Fire);
    RADIR_METHOD(Shared);
}

int32_t Derived::Overload(int32_t value)
{
    return value;
}
int32_t Derived::OverloadNone()
{
    return -1;
}
void Derived::Make() { }
void Derived::Empty() { }
int32_t Derived::CallAnswer()
{
    // The string has to match the signature under which the internal call is registered.
    return RADIR_INTERNAL_CALL(int32_t(*)(), "MonoTests.Derived::Answer()")();
}
void Derived::RaiseLong()
{
    // The text goes in as an argument to %s, so a test can see how much of a 6000-character
    // message reaches the exception.
    std::string text(6000, 'x');
    RaiseRadirException("%s", text.c_str());
}
void Derived::RaiseIfNull()
{
    RaiseNullReferenceIfNull(static_cast<int*>(nullptr));
}
void Derived::RaiseForObject()
{
    RaiseNullReferenceForObject(nullptr);
}

RADIR_MANAGED_CLASS(Derived, Base, "MonoTests", "Derived")
{
    // Registered as a generic definition although the body is an ordinary empty method, so that
    // lookups can meet one.
    RADIR_METHOD(Make).GenericDefinition();
    RADIR_METHOD(Overload);
    // Gives the class a second method named Overload, this one without parameters. It returns -1
    // while the other returns its argument, so the result shows which was called.
    RADIR_METHOD_AS("Overload", &Derived::OverloadNone);
    RADIR_METHOD(Empty);
    RADIR_METHOD(CallAnswer);
    RADIR_METHOD(RaiseLong);
    RADIR_METHOD(RaiseIfNull);
    RADIR_METHOD(RaiseForObject);
}

// Has the same managed name as TwinB in the other image. The field, a here and b there, tells
// which of the two a lookup found.
RADIR_MANAGED_CLASS(TwinA, managed::Object, "MonoTests", "Twin")
{
    RADIR_FIELD(a);
}

RADIR_MANAGED_CLASS(TwinB, managed::Object, "MonoTests", "Twin")
{
    RADIR_FIELD(b);
}

// Guards the payload set, as a finalizer may run on a different thread from the test that asks.
static std::mutex s_finalizedMutex;
static std::set<int32_t> s_finalizedPayloads;

// Records the number and not the object, which is about to go away.
void Tracked::Finalize()
{
    std::lock_guard lock(s_finalizedMutex);
    s_finalizedPayloads.insert(payload);
}

// Payloads should be unique to a test, since an earlier object with the same number would also
// give true; entries are not removed here.
bool Tracked::WasFinalized(int32_t payload)
{
    std::lock_guard lock(s_finalizedMutex);
    return s_finalizedPayloads.count(payload) != 0;
}

RADIR_MANAGED_CLASS(Tracked, managed::Object, "MonoTests", "Tracked")
{
    RADIR_FIELD(payload);
    RADIR_METHOD(Finalize).Override().Family();
}

// The three methods append to one log, so it shows order as well as calls: First and then Throws
// leaves "first;throws;".
void StartupMethods::First()
{
    s_log += "first;";
}
void StartupMethods::Second()
{
    s_log += "second;";
}
void StartupMethods::Throws()
{
    s_log += "throws;";
    managed::RaiseInvalidOperation("start-up failure");
}

RADIR_MANAGED_CLASS(StartupMethods, managed::Object, "MonoTests", "StartupMethods")
{
    RADIR_METHOD(First);
    RADIR_METHOD(Second);
    RADIR_METHOD(Throws);
}

// These classes register no members; what counts is the chain of bases, which separates component
// scripts, under MonoBehaviour, from assets, under ScriptableObject.
RADIR_MANAGED_CLASS(ComponentDouble, RadirEngine::Object, "RadirEngine", "Component") { }
RADIR_MANAGED_CLASS(BehaviourDouble, ComponentDouble, "RadirEngine", "Behaviour") { }
RADIR_MANAGED_CLASS(MonoBehaviourDouble, BehaviourDouble, "RadirEngine", "MonoBehaviour") { }
RADIR_MANAGED_CLASS(ScriptableObjectDouble, RadirEngine::Object, "RadirEngine", "ScriptableObject") { }
RADIR_MANAGED_CLASS(PlayerScript, MonoBehaviourDouble, "", "PlayerScript") { }
RADIR_MANAGED_CLASS(TransformScript, MonoBehaviourDouble, "", "Transform") { }
RADIR_MANAGED_CLASS(PlayerSettingsAsset, ScriptableObjectDouble, "", "PlayerSettingsAsset") { }

// Goes through the native object for the id, so a right answer proves the link from wrapper to
// native, which reading the wrapper's own instanceID would not.
int32_t EngineProbe::ReadInstanceID()
{
    return ScriptingObjectToNative<::Object>(this)->GetInstanceID();
}

RADIR_MANAGED_CLASS(EngineProbe, RadirEngine::Object, "MonoTests", "EngineProbe")
{
    RADIR_METHOD(ReadInstanceID);
}

// Has to run before Read and Dispose, as it sets up the native integer that both of them work on.
void NativeHandle::Init()
{
    ScriptingHandleInit<int32_t>(this);
    *static_cast<int32_t*>(native) = 77;
}

int32_t NativeHandle::Read()
{
    return *ScriptingHandleToNative<int32_t>(this);
}

void NativeHandle::Dispose()
{
    ScriptingHandleCleanup<int32_t>(this);
}

RADIR_MANAGED_CLASS(NativeHandle, managed::Object, "MonoTests", "NativeHandle")
{
    RADIR_FIELD(native);
    RADIR_METHOD(Init);
    RADIR_METHOD(Read);
    RADIR_METHOD(Dispose);
}

RADIR_MANAGED_CLASS(PinnedHolder, managed::Object, "MonoTests", "PinnedHolder")
{
    RADIR_FIELD(slot);
}

// Keeps the two arguments apart, so a test notices if they arrive in the wrong order.
void Invoked::Pair(int32_t a, int32_t b)
{
    ++s_calls;
    s_first = a;
    s_second = b;
}

// Counts before raising, so a test can tell a call that threw from one that never got here. No
// return follows because the raise does not come back.
bool Invoked::Throws()
{
    ++s_calls;
    managed::RaiseInvalidOperation("thrown on purpose");
}

void Invoked::Nothing()
{
    ++s_calls;
}

bool Invoked::Answer()
{
    return true;
}

// Folds three argument types into one number, so a wrong one shows: 5, 2.5 and true give 5 + 25 +
// 1000 = 1030.
int32_t Invoked::Mix(int32_t a, float b, bool c)
{
    return a + int32_t(b * 10.0f) + (c ? 1000 : 0);
}

// Reads the id from the wrapper itself and needs no native object; a null wrapper gives 0.
int32_t Invoked::Wrapped(RadirEngine::Object* wrapper)
{
    return wrapper != nullptr ? wrapper->instanceID : 0;
}

RADIR_MANAGED_CLASS(Invoked, managed::Object, "MonoTests", "Invoked")
{
    RADIR_METHOD(Pair);
    RADIR_METHOD(Throws);
    RADIR_METHOD(Nothing);
    RADIR_METHOD(Answer);
    RADIR_METHOD(Mix);
    RADIR_METHOD(Wrapped);
}

// Holds TwinA but not TwinB, so each image has just one class called MonoTests.Twin.
const managed::ImageDefinition kImageA
    = managed::MakeImageDefinition<RadirEngine::StackTraceUtilityDouble, RadirEngine::UnhandledExceptionHandlerDouble, Base,
        Derived, TwinA, Tracked, StartupMethods, ComponentDouble, BehaviourDouble, MonoBehaviourDouble,
        ScriptableObjectDouble, PlayerScript, TransformScript, PlayerSettingsAsset, EngineProbe, NativeHandle,
        PinnedHolder, Invoked, CoroutineHandleDouble, YieldInstructionDouble, WaitForSecondsDouble,
        WaitForFixedUpdateDouble, WaitForEndOfFrameDouble, ScriptedEnumerator, LifecycleScript, BadUpdateScript,
        ThrowingAwakeScript, CoroutineScript, ReceiverScript, MessageShapesScript, RenderHooksScript,
        SelfDisablingEffectScript, RPCBaseScript, RPCHidingScript, RADIR_SCRIPT_FIELD_TEST_CLASSES>(
        "MonoTestsA.dll");
// Its one class shares its name with a class of the first image, which is what the lookup-order
// test relies on.
const managed::ImageDefinition kImageB = managed::MakeImageDefinition<TwinB>("MonoTestsB.dll");
} // namespace MonoTests
