#include "Game/Tests/SceneLoadProbe.h"

#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"

namespace GameTests
{
namespace
{
constexpr const char* kSceneLoadName = "RadirEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal";
constexpr const char* kSceneNameName = "RadirEngine.SceneManagement.Scene::GetNameInternal";

using SceneLoad = ScriptingObjectPtr (*)(ScriptingStringPtr, int32_t, bool, bool);
using SceneName = ScriptingStringPtr (*)(int32_t);
SceneLoad s_EngineLoad = nullptr;
SceneName s_EngineName = nullptr;
SceneLoadProbe* s_Probe = nullptr;

ScriptingObjectPtr ProbeLoad(ScriptingStringPtr name, int32_t buildIndex, bool additive, bool mustCompleteNextFrame)
{
    if (s_Probe == nullptr)
        return s_EngineLoad != nullptr ? s_EngineLoad(name, buildIndex, additive, mustCompleteNextFrame) : nullptr;
    const std::string text = name != nullptr ? ScriptingStringToUTF8(name).c_str() : "null";
    s_Probe->loads.push_back(
        text + (additive ? " additive" : " single") + (mustCompleteNextFrame ? " sync" : " async"));
    if (s_Probe->refuse)
        return nullptr;
    if (s_Probe->operation != nullptr)
        s_Probe->operation->Release();
    s_Probe->operation = new HeldSceneLoad;
    s_Probe->operation->Retain(); // the probe's own reference beside the script's
    ScriptingObjectPtr wrapper = ScriptingObjectNew(GetCoreScriptingClasses().asyncOperation);
    *ScriptingHandleSlot(wrapper) = static_cast<AsyncOperation*>(s_Probe->operation);
    return wrapper;
}

ScriptingStringPtr ProbeName(int32_t handle)
{
    if (s_Probe == nullptr)
        return s_EngineName != nullptr ? s_EngineName(handle) : nullptr;
    return ScriptingStringNew(s_Probe->activeSceneName.c_str());
}

// The extern methods keep the function they resolve first, so the probe's are put in place at
// each probe (the binding tests put the engine's back at each set-up) and pass through outside one.
void Install()
{
    if (s_EngineLoad == nullptr)
    {
        s_EngineLoad = reinterpret_cast<SceneLoad>(managed::InternalCalls::Resolve(kSceneLoadName));
        s_EngineName = reinterpret_cast<SceneName>(managed::InternalCalls::Resolve(kSceneNameName));
    }
    managed::InternalCalls::Replace(kSceneLoadName, reinterpret_cast<const void*>(&ProbeLoad));
    managed::InternalCalls::Replace(kSceneNameName, reinterpret_cast<const void*>(&ProbeName));
}
} // namespace

SceneLoadProbe::SceneLoadProbe()
{
    Install();
    s_Probe = this;
}

SceneLoadProbe::~SceneLoadProbe()
{
    s_Probe = nullptr;
    if (operation != nullptr)
        operation->Release();
}
} // namespace GameTests
