// MonoBehaviour's side of the modules that call scripts on their own schedule: the render
// manager's OnRenderObject receivers, the cameras' image effects and the immediate-mode GUI.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"

namespace
{
// The camera component's class id: image effects go only to a camera of exactly this class.
constexpr int kCameraClassID = 20;

bool ModuleCallTargetActive(const MonoBehaviour& behaviour)
{
    const Radir::GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

Radir::Component* BehaviourCamera(const MonoBehaviour& behaviour)
{
    const Radir::GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetComponentExactClass(kCameraClassID) : nullptr;
}

bool MethodHasCoreAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute)
{
    return attribute != nullptr && ScriptingMethodHasAttribute(method, attribute);
}
} // namespace

void MonoBehaviour::RegisterRenderAndGUIHooks()
{
    const MonoBehaviourModuleHooks& hooks = GetMonoBehaviourModuleHooks();
    if (GetMethod(kScriptOnRenderObject) != nullptr && hooks.renderObjectReceivers != nullptr)
    {
        if (List<MonoBehaviour>* receivers = hooks.renderObjectReceivers())
        {
            m_RenderObjectNode.RemoveFromList();
            receivers->push_front(m_RenderObjectNode);
        }
    }
    if (GetMethod(kScriptOnGUI) == nullptr)
        return;
    if (hooks.getOnGUIDisplayMask == nullptr || hooks.registerOnGUIBehaviour == nullptr)
    {
        PrintToConsole("OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped.\n");
        return;
    }
    m_OnGUIDisplayMask = hooks.getOnGUIDisplayMask(GetClass());
    hooks.registerOnGUIBehaviour(m_GUINode);
}

ImageFilter MonoBehaviour::MakeImageFilter()
{
    ImageFilter filter;
    filter.behaviour = this;
    filter.callback = &MonoBehaviour::RenderImageFilter;
    return filter;
}

void MonoBehaviour::AddImageEffect()
{
    const MonoBehaviourModuleHooks& hooks = GetMonoBehaviourModuleHooks();
    ScriptingMethodPtr method = GetMethod(kScriptOnRenderImage);
    if (method == nullptr || hooks.addImageFilter == nullptr)
        return;
    Radir::Component* camera = BehaviourCamera(*this);
    if (camera == nullptr)
        return;
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ImageFilter filter = MakeImageFilter();
    filter.transformsToLDR = MethodHasCoreAttribute(method, core.imageEffectTransformsToLDR);
    filter.opaque = MethodHasCoreAttribute(method, core.imageEffectOpaque);
    hooks.addImageFilter(*camera, filter);
}

void MonoBehaviour::RemoveImageEffect()
{
    const MonoBehaviourModuleHooks& hooks = GetMonoBehaviourModuleHooks();
    if (GetMethod(kScriptOnRenderImage) == nullptr || hooks.removeImageFilter == nullptr)
        return;
    if (Radir::Component* camera = BehaviourCamera(*this))
        hooks.removeImageFilter(*camera, MakeImageFilter());
}

void MonoBehaviour::RenderObject()
{
    if (GetInstance() == nullptr)
        return;
    CallStart();
    ScriptingMethodPtr method = GetMethod(kScriptOnRenderObject);
    ScriptingObjectPtr instance = GetInstance();
    if (method == nullptr || instance == nullptr || !ModuleCallTargetActive(*this))
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = int32_t(GetInstanceID());
    InvokeIgnoringException(invocation);
}

void MonoBehaviour::RenderImageFilter(Object* target, Object* source, Object* destination)
{
    auto* behaviour = static_cast<MonoBehaviour*>(target);
    if (behaviour->IsStateMachineAsset() || behaviour->GetInstance() == nullptr)
        return;
    behaviour->CallStart();
    ScriptingMethodPtr method = behaviour->GetMethod(kScriptOnRenderImage);
    ScriptingObjectPtr instance = behaviour->GetInstance();
    if (method == nullptr || instance == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = int32_t(behaviour->GetInstanceID());
    invocation.arguments.AddObject(::GetManagedWrapper(source));
    invocation.arguments.AddObject(::GetManagedWrapper(destination));
    InvokeIgnoringException(invocation);
}

BehaviourControlIds* MonoBehaviour::GetOrCreateGUIState()
{
    const MonoBehaviourModuleHooks& hooks = GetMonoBehaviourModuleHooks();
    if (m_ControlIds == nullptr && hooks.createControlIds != nullptr)
        m_ControlIds = hooks.createControlIds();
    return m_ControlIds;
}

bool MonoBehaviour::DoGUI(int layout, int displayIndex)
{
    const MonoBehaviourModuleHooks& hooks = GetMonoBehaviourModuleHooks();
    if (GetInstance() == nullptr || GetMethod(kScriptOnGUI) == nullptr || hooks.doGUI == nullptr)
        return false;
    CallStart();
    ScriptingMethodPtr method = GetMethod(kScriptOnGUI);
    BehaviourControlIds* ids = GetOrCreateGUIState();
    if (GetInstance() == nullptr || method == nullptr || ids == nullptr)
        return false;
    return hooks.doGUI(displayIndex, *ids, layout, 0, method, GetClass(), int(GetInstanceID()));
}

void MonoBehaviour::ReleaseControlIds()
{
    if (m_ControlIds == nullptr)
        return;
    if (GetMonoBehaviourModuleHooks().destroyControlIds != nullptr)
        GetMonoBehaviourModuleHooks().destroyControlIds(m_ControlIds);
    m_ControlIds = nullptr;
}
