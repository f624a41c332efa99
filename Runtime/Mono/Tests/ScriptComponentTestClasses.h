#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"

#include <cstdint>
#include <string>
#include <vector>

// Script classes of the script-component tests: the yield instructions and coroutine handle the
// engine recognises by name, and scripts that note every call they get in one shared log.
namespace MonoTests
{
struct CoroutineHandleDouble : managed::Object
{
    void* ptr;
};
RADIR_MANAGED_TYPE(CoroutineHandleDouble);

struct YieldInstructionDouble : managed::Object
{
};
RADIR_MANAGED_TYPE(YieldInstructionDouble);

struct WaitForSecondsDouble : YieldInstructionDouble
{
    float seconds;
};
RADIR_MANAGED_TYPE(WaitForSecondsDouble);

struct WaitForFixedUpdateDouble : YieldInstructionDouble
{
};
RADIR_MANAGED_TYPE(WaitForFixedUpdateDouble);

struct WaitForEndOfFrameDouble : YieldInstructionDouble
{
};
RADIR_MANAGED_TYPE(WaitForEndOfFrameDouble);

// What every script of these tests writes to.
std::vector<std::string>& ScriptLog();

// An enumerator that notes "<tag>:<position>" at each MoveNext, finishes after `steps` steps and
// yields `value` every time.
struct ScriptedEnumerator : managed::Object
{
    int32_t tag;
    int32_t steps;
    int32_t position;
    managed::Object* value;

    static ScriptedEnumerator* New(int32_t tag, int32_t steps, managed::Object* value);
    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(ScriptedEnumerator);

// Every life-cycle method, each noting its name.
struct LifecycleScript : MonoBehaviourDouble
{
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnDisable();
    void OnDestroy();
};
RADIR_MANAGED_TYPE(LifecycleScript);

// An Update that takes a parameter is ignored; Start notes that it ran.
struct BadUpdateScript : MonoBehaviourDouble
{
    void Start();
    void Update(int32_t value);
};
RADIR_MANAGED_TYPE(BadUpdateScript);

struct ThrowingAwakeScript : MonoBehaviourDouble
{
    void Awake();
    void OnEnable();
    void Start();
    void Update();
};
RADIR_MANAGED_TYPE(ThrowingAwakeScript);

// A Start that runs as a coroutine yielding `s_yield` (made by s_makeYield) once, then finishes.
struct CoroutineScript : MonoBehaviourDouble
{
    managed::IEnumerator* Start();
    void Update();
    void FixedUpdate();
    void LateUpdate();

    static inline managed::Object* (*s_makeYield)() = nullptr;
};
RADIR_MANAGED_TYPE(CoroutineScript);

// Receives messages by name and delayed invokes.
struct ReceiverScript : MonoBehaviourDouble
{
    void Hear(int32_t value);
    void Tick();
    bool InvokeWithRate(float rate);

    static inline void (*s_onHear)(ReceiverScript* self) = nullptr;
};
RADIR_MANAGED_TYPE(ReceiverScript);

// Methods the script cache must reject or accept, each for its own reason.
struct MessageShapesScript : MonoBehaviourDouble
{
    managed::IEnumerator* Update();
    void OnCollisionEnter2D(int32_t value);
    void OnCollisionExit2D(managed::Object* any);
    void OnTriggerEnter2D(int32_t a, int32_t b);
    void OnBecameVisible(int32_t value);
};
RADIR_MANAGED_TYPE(MessageShapesScript);
// The methods the render manager, the cameras and the GUI module call.
struct RenderHooksScript : MonoBehaviourDouble
{
    void Start();
    void OnRenderObject();
    void OnRenderImage(managed::Object* source, managed::Object* destination);
    void OnGUI();
};
RADIR_MANAGED_TYPE(RenderHooksScript);

// An image effect that turns itself off as soon as it is enabled.
struct SelfDisablingEffectScript : MonoBehaviourDouble
{
    void OnEnable();
    void OnRenderImage(managed::Object* source, managed::Object* destination);
};
RADIR_MANAGED_TYPE(SelfDisablingEffectScript);

// Two RPC methods, one of which the derived class hides with a plain method of the same name.
struct RPCBaseScript : MonoBehaviourDouble
{
    void Ping();
    void Pong();
};
RADIR_MANAGED_TYPE(RPCBaseScript);
struct RPCHidingScript : RPCBaseScript
{
    void Ping();
};
RADIR_MANAGED_TYPE(RPCHidingScript);
} // namespace MonoTests
