#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/Object.h"

#include <cstdint>
#include <string>

// Script classes of the bridge's tests: doubles, under the script library's managed names, of its
// stack-trace and exception hooks (so the tests choose what they answer), classes for method
// search, and a class two test images both define.
namespace RadirEngine
{
struct StackTraceUtilityDouble : managed::Object
{
    static managed::String* ExtractStackTrace();
    static managed::String* PostprocessStacktrace(managed::String* trace, bool full);
    static void ExtractStringFromExceptionInternal(
        managed::Object* exception, managed::String*& message, managed::String*& stackTrace);

    // What ExtractStackTrace answers ("" by default); a null text makes it throw.
    static inline const char* s_text = "";
};
RADIR_MANAGED_TYPE(StackTraceUtilityDouble);

struct UnhandledExceptionHandlerDouble : managed::Object
{
    static void RegisterUECatcher();
    static inline int s_registrations = 0;
};
RADIR_MANAGED_TYPE(UnhandledExceptionHandlerDouble);
} // namespace RadirEngine

namespace MonoTests
{
struct Base : managed::Object
{
    void Fire();
    static int32_t Shared();
};
RADIR_MANAGED_TYPE(Base);

struct Derived : Base
{
    int32_t Overload(int32_t value);
    int32_t OverloadNone();
    void Make();
    void Empty();
    int32_t CallAnswer();
    static void RaiseLong();
    static void RaiseIfNull();
    static void RaiseForObject();
};
RADIR_MANAGED_TYPE(Derived);

struct TwinA : managed::Object
{
    int32_t a;
};
RADIR_MANAGED_TYPE(TwinA);

struct TwinB : managed::Object
{
    int32_t b;
};
RADIR_MANAGED_TYPE(TwinB);

struct Tracked : managed::Object
{
    int32_t payload;
    void Finalize();
    static bool WasFinalized(int32_t payload);
};
RADIR_MANAGED_TYPE(Tracked);

// Start-up methods that record the order they ran in.
struct StartupMethods : managed::Object
{
    static void First();
    static void Second();
    static void Throws();
    static inline std::string s_log;
};
RADIR_MANAGED_TYPE(StartupMethods);

// Stand-ins for the script library's component bases, and script classes built on them.
struct ComponentDouble : RadirEngine::Object
{
};
RADIR_MANAGED_TYPE(ComponentDouble);

struct BehaviourDouble : ComponentDouble
{
};
RADIR_MANAGED_TYPE(BehaviourDouble);

struct MonoBehaviourDouble : BehaviourDouble
{
};
RADIR_MANAGED_TYPE(MonoBehaviourDouble);

struct ScriptableObjectDouble : RadirEngine::Object
{
};
RADIR_MANAGED_TYPE(ScriptableObjectDouble);

struct PlayerScript : MonoBehaviourDouble
{
};
RADIR_MANAGED_TYPE(PlayerScript);

// A script component that shares its name with the engine's Transform.
struct TransformScript : MonoBehaviourDouble
{
};
RADIR_MANAGED_TYPE(TransformScript);

struct PlayerSettingsAsset : ScriptableObjectDouble
{
};
RADIR_MANAGED_TYPE(PlayerSettingsAsset);

// Internal calls that follow the binding checks: an engine-object wrapper and a handle wrapper.
struct EngineProbe : RadirEngine::Object
{
    int32_t ReadInstanceID();
};
RADIR_MANAGED_TYPE(EngineProbe);

struct NativeHandle : managed::Object
{
    void* native;

    void Init();
    int32_t Read();
    void Dispose();
};
RADIR_MANAGED_TYPE(NativeHandle);

// An object a pinned handle keeps; its first field receives the handle slot's address.
struct PinnedHolder : managed::Object
{
    void* slot;
};
RADIR_MANAGED_TYPE(PinnedHolder);

// Targets of invocations: each records what it received.
struct Invoked : managed::Object
{
    static void Pair(int32_t a, int32_t b);
    static bool Throws();
    static void Nothing();
    static bool Answer();
    static int32_t Mix(int32_t a, float b, bool c);
    static int32_t Wrapped(RadirEngine::Object* wrapper);

    static inline int s_calls = 0;
    static inline int32_t s_first = 0;
    static inline int32_t s_second = 0;
};
RADIR_MANAGED_TYPE(Invoked);

extern const managed::ImageDefinition kImageA;
extern const managed::ImageDefinition kImageB;
} // namespace MonoTests
