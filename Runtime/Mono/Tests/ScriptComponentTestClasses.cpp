/*
 * Implements and registers the managed classes that the script-component tests run. Most script
 * methods only append "<object name>.<method>" to one shared log, which the tests read back to
 * check which calls came and in what order. A method has to be listed in its class's registration
 * block as well as defined, because the engine finds it by its registered name. Some classes are
 * shaped wrongly or raise on purpose, and two static hooks let a test choose a yielded value or
 * act in the middle of a message.
 */
#include "Runtime/Mono/Tests/ScriptComponentTestClasses.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Runtime/Mono/DelayedInvokes.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "ScriptApi/Networking/RPC.h"

namespace MonoTests
{
// Returns the list itself and not a copy, so a test can clear it or swap it out in place.
std::vector<std::string>& ScriptLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace
{
// Builds an entry such as "hero.Awake" from the name of the native object behind the script. A
// managed object without a native one is noted as "?.Awake".
void Note(const MonoBehaviourDouble* self, const char* what)
{
    const ::Object* native = ScriptingObjectGetCachedPtr(const_cast<MonoBehaviourDouble*>(self));
    ScriptLog().push_back(std::string(native != nullptr ? native->GetName() : "?") + "." + what);
}
} // namespace

// Registered under the engine's name and not the C++ one, so a lookup of "Coroutine" in
// "RadirEngine" finds this class. The yield instructions below work the same way.
RADIR_MANAGED_CLASS(CoroutineHandleDouble, managed::Object, "RadirEngine", "Coroutine")
{
    RADIR_FIELD(ptr);
}
RADIR_MANAGED_CLASS(YieldInstructionDouble, managed::Object, "RadirEngine", "YieldInstruction") { }
RADIR_MANAGED_CLASS(WaitForSecondsDouble, YieldInstructionDouble, "RadirEngine", "WaitForSeconds")
{
    RADIR_FIELD(seconds);
}
RADIR_MANAGED_CLASS(WaitForFixedUpdateDouble, YieldInstructionDouble, "RadirEngine", "WaitForFixedUpdate") { }
RADIR_MANAGED_CLASS(WaitForEndOfFrameDouble, YieldInstructionDouble, "RadirEngine", "WaitForEndOfFrame") { }

// The position is not set here, so a first step numbered 0 relies on the heap handing out zeroed
// objects.
ScriptedEnumerator* ScriptedEnumerator::New(int32_t tag, int32_t steps, managed::Object* value)
{
    auto* enumerator = static_cast<ScriptedEnumerator*>(managed::Heap::AllocateObject(managed::ClassOf<ScriptedEnumerator>()));
    enumerator->tag = tag;
    enumerator->steps = steps;
    enumerator->value = value;
    return enumerator;
}

// Notes the step before testing for the end, so the finishing call is logged too. With tag 1 and 2
// steps the log reads "step1:0", "step1:1", "step1:2", and the third call returns false. The
// position then stays at 2, so a further call would log "step1:2" again.
bool ScriptedEnumerator::MoveNext()
{
    ScriptLog().push_back("step" + std::to_string(tag) + ":" + std::to_string(position));
    if (position >= steps)
        return false;
    ++position;
    return true;
}

managed::Object* ScriptedEnumerator::get_Current()
{
    return value;
}

void ScriptedEnumerator::Reset()
{
    position = 0;
}

RADIR_MANAGED_CLASS(ScriptedEnumerator, managed::Object, "MonoTests", "ScriptedEnumerator")
{
    RADIR_FIELD(tag);
    RADIR_FIELD(steps);
    RADIR_FIELD(position);
    RADIR_FIELD(value);
    // The C++ struct derives only from managed::Object; this line is what makes the managed class
    // an IEnumerator, as the cast in CoroutineScript::Start assumes.
    builder.AddInterface<managed::IEnumerator>();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
}

void LifecycleScript::Awake()
{
    Note(this, "Awake");
}
void LifecycleScript::OnEnable()
{
    Note(this, "OnEnable");
}
void LifecycleScript::Start()
{
    Note(this, "Start");
}
void LifecycleScript::Update()
{
    Note(this, "Update");
}
void LifecycleScript::FixedUpdate()
{
    Note(this, "FixedUpdate");
}
void LifecycleScript::LateUpdate()
{
    Note(this, "LateUpdate");
}
void LifecycleScript::OnDisable()
{
    Note(this, "OnDisable");
}
void LifecycleScript::OnDestroy()
{
    Note(this, "OnDestroy");
}

void RenderHooksScript::Start()
{
    Note(this, "Start");
}
void RenderHooksScript::OnRenderObject()
{
    Note(this, "OnRenderObject");
}
void RenderHooksScript::OnRenderImage(managed::Object* source, managed::Object* destination)
{
    // Only a call with a source and a null destination gets the longer entry, which lets a test
    // tell that combination from the others.
    Note(this, source != nullptr && destination == nullptr ? "OnRenderImage source" : "OnRenderImage");
}
void RenderHooksScript::OnGUI()
{
    Note(this, "OnGUI");
}

RADIR_MANAGED_CLASS(RenderHooksScript, MonoBehaviourDouble, "", "RenderHooksScript")
{
    RADIR_METHOD(Start);
    RADIR_METHOD(OnRenderObject);
    RADIR_METHOD(OnRenderImage);
    RADIR_METHOD(OnGUI);
}

void SelfDisablingEffectScript::OnEnable()
{
    Note(this, "OnEnable");
    // Switches the native component off while its enabling is still being delivered. The note
    // comes first, so the log shows OnEnable even though the script ends up disabled.
    static_cast<Behaviour*>(ScriptingObjectGetCachedPtr(this))->SetEnabled(false);
}
void SelfDisablingEffectScript::OnRenderImage(managed::Object*, managed::Object*)
{
    Note(this, "OnRenderImage");
}

RADIR_MANAGED_CLASS(SelfDisablingEffectScript, MonoBehaviourDouble, "", "SelfDisablingEffectScript")
{
    RADIR_METHOD(OnEnable);
    RADIR_METHOD(OnRenderImage);
}

RADIR_MANAGED_CLASS(LifecycleScript, MonoBehaviourDouble, "", "LifecycleScript")
{
    RADIR_METHOD(Awake);
    RADIR_METHOD(OnEnable);
    RADIR_METHOD(Start);
    RADIR_METHOD(Update);
    RADIR_METHOD(FixedUpdate);
    RADIR_METHOD(LateUpdate);
    RADIR_METHOD(OnDisable);
    RADIR_METHOD(OnDestroy);
}

void BadUpdateScript::Start()
{
    Note(this, "Start");
}
// Registered as "Update" despite its parameter, so the script cache meets it and has to refuse it.
// The note would give away a call that should not happen.
void BadUpdateScript::Update(int32_t)
{
    Note(this, "Update");
}

RADIR_MANAGED_CLASS(BadUpdateScript, MonoBehaviourDouble, "", "BadUpdateScript")
{
    RADIR_METHOD(Start);
    RADIR_METHOD(Update);
}

void ThrowingAwakeScript::Awake()
{
    Note(this, "Awake");
    // Raised after the note, so the log proves that Awake was entered. The other methods of this
    // class note themselves only to show whether they ran after the failure.
    managed::RaiseInvalidOperation("awake failed");
}
void ThrowingAwakeScript::OnEnable()
{
    Note(this, "OnEnable");
}
void ThrowingAwakeScript::Start()
{
    Note(this, "Start");
}
void ThrowingAwakeScript::Update()
{
    Note(this, "Update");
}

RADIR_MANAGED_CLASS(ThrowingAwakeScript, MonoBehaviourDouble, "", "ThrowingAwakeScript")
{
    RADIR_METHOD(Awake);
    RADIR_METHOD(OnEnable);
    RADIR_METHOD(Start);
    RADIR_METHOD(Update);
}

// Makes a new enumerator at each call, with tag 0 and one step: the log gets "step0:0" when it
// starts and "step0:1" when it is resumed. Without a hook it yields null.
managed::IEnumerator* CoroutineScript::Start()
{
    // The enumerator implements IEnumerator; the managed signature says so.
    return reinterpret_cast<managed::IEnumerator*>(
        ScriptedEnumerator::New(0, 1, s_makeYield != nullptr ? s_makeYield() : nullptr));
}
void CoroutineScript::Update()
{
    Note(this, "Update");
}
void CoroutineScript::FixedUpdate()
{
    Note(this, "FixedUpdate");
}
void CoroutineScript::LateUpdate()
{
    Note(this, "LateUpdate");
}

RADIR_MANAGED_CLASS(CoroutineScript, MonoBehaviourDouble, "", "CoroutineScript")
{
    builder.AddMethod<&CoroutineScript::Start>("Start");
    RADIR_METHOD(Update);
    RADIR_METHOD(FixedUpdate);
    RADIR_METHOD(LateUpdate);
}

void ReceiverScript::Hear(int32_t value)
{
    // Noted before the hook runs, so whatever the hook causes appears later in the log.
    Note(this, ("Hear:" + std::to_string(value)).c_str());
    if (s_onHear != nullptr)
        s_onHear(this);
}

void ReceiverScript::Tick()
{
    Note(this, "Tick");
}

// Schedules Tick with no initial delay and `rate` as the interval. The returned true lets a caller
// tell a completed call from one where InvokeDelayed raised and this return was never reached.
bool ReceiverScript::InvokeWithRate(float rate)
{
    InvokeDelayed(*ScriptingObjectToNative<MonoBehaviour>(this), "Tick", 0.0f, rate);
    return true;
}

RADIR_MANAGED_CLASS(ReceiverScript, MonoBehaviourDouble, "", "ReceiverScript")
{
    RADIR_METHOD(Hear);
    RADIR_METHOD(Tick);
    RADIR_METHOD(InvokeWithRate);
}
// For this class only the signatures count, so the bodies are empty. This one is refused because
// it returns an enumerator.
managed::IEnumerator* MessageShapesScript::Update()
{
    return nullptr;
}
void MessageShapesScript::OnCollisionEnter2D(int32_t) { }
// The one shape here that is accepted: a managed object parameter passes where the int32_t of
// OnCollisionEnter2D does not.
void MessageShapesScript::OnCollisionExit2D(managed::Object*) { }
void MessageShapesScript::OnTriggerEnter2D(int32_t, int32_t) { }
void MessageShapesScript::OnBecameVisible(int32_t) { }

RADIR_MANAGED_CLASS(MessageShapesScript, MonoBehaviourDouble, "", "MessageShapesScript")
{
    RADIR_METHOD(Update);
    RADIR_METHOD(OnCollisionEnter2D);
    RADIR_METHOD(OnCollisionExit2D);
    RADIR_METHOD(OnTriggerEnter2D);
    RADIR_METHOD(OnBecameVisible);
}
void RPCBaseScript::Ping() { }
void RPCBaseScript::Pong() { }
void RPCHidingScript::Ping() { }

RADIR_MANAGED_CLASS(RPCBaseScript, MonoBehaviourDouble, "", "RPCBaseScript")
{
    RADIR_METHOD(Ping).Attribute<RadirEngine::RPC>();
    RADIR_METHOD(Pong).Attribute<RadirEngine::RPC>();
}
RADIR_MANAGED_CLASS(RPCHidingScript, RPCBaseScript, "", "RPCHidingScript")
{
    // Registered without the RPC attribute, unlike the base method it hides.
    RADIR_METHOD(Ping);
}
} // namespace MonoTests
